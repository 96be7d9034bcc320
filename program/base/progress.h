// What long work reports its progress to. The meter window is one such
// receiver; code without a window (the image code, tests, benchmarks) takes
// this interface so that it needs no widgets.
#pragma once

namespace zorvan {

class Progress {
public:
    virtual ~Progress() = default;
    // Starts a new phase of `total` steps (0: open length). A null `text`
    // leaves the caption as it is.
    virtual void setup(const char* text, unsigned short total) = 0;
    // Counts one step; 1 while the work may go on, 0 once it must stop.
    virtual int step() = 0;
};

// Progress that is never shown and never cancelled.
class SilentProgress final : public Progress {
public:
    void setup(const char*, unsigned short) override {}
    int step() override { return 1; }
};

} // namespace zorvan
