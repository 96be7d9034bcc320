#include "meter_count.h"

namespace zorvan {

MeterCount::Redraw MeterCount::count() {
    ++count_;
    // A phase of open length shows 100 % from its first step. The count wraps
    // after 65,535 steps; the bar then stays full rather than dividing by 0.
    const unsigned divisor = total_ != 0 ? total_ : count_;
    const unsigned long newPercent =
        divisor != 0 ? static_cast<unsigned long>(count_) * 100 / divisor : 100;
    if (newPercent == percent_)
        return Redraw::none;
    percent_ = static_cast<unsigned short>(newPercent > 100 ? 100 : newPercent);
    return count_ == 1 ? Redraw::window : Redraw::bar;
}

} // namespace zorvan
