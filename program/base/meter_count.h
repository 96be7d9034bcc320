// The counting of the progress meter, without its window: steps of a phase,
// the percentage the bar shows and what must be redrawn after a step.
#pragma once

namespace zorvan {

class MeterCount {
public:
    enum class Redraw {
        none,  // the percentage did not change
        bar,   // the bar grew
        window // first step of a phase: wipe the whole window, then the bar
    };

    explicit MeterCount(unsigned short total = 0) : total_(total) {}

    // A new phase: `total` steps expected (0: open length); the percentage
    // stays until the next step works out a new one.
    void setup(unsigned short total) {
        total_ = total;
        count_ = 0;
    }

    // Counts one step and works out the percentage.
    Redraw count();

    unsigned short total() const { return total_; }
    unsigned short steps() const { return count_; }
    unsigned short percent() const { return percent_; }

private:
    unsigned short total_ = 0;
    unsigned short count_ = 0;
    unsigned short percent_ = 0;
};

} // namespace zorvan
