// The progress meter: a small window of its own with a caption, a red bar and
// the button "Abbruch", shown for the span of a long piece of work. Each step
// keeps the whole application's events flowing.
#pragma once

#include <QElapsedTimer>
#include <QPointer>

#include "meter_count.h"
#include "progress.h"

class QWidget;

namespace zorvan {

class MeterWindow;

class Meter final : public Progress {
public:
    // Shows the meter window; a null `text` leaves the caption "METER".
    // Without a running widget application no window can be made, and the
    // work then stops at its first step.
    Meter(const char* text, unsigned short total);
    ~Meter() override;
    Meter(const Meter&) = delete;
    Meter& operator=(const Meter&) = delete;

    void setup(const char* text, unsigned short total) override;
    // 1 while the work may go on; 0 from the step after a cancel on, and
    // always when there is no meter window.
    int step() override;

    // The meter window (a top-level window owned by no other), or null.
    QWidget* window() const;
    bool cancelled() const { return cancelled_; }
    unsigned short percent() const { return count_.percent(); }
    void cancel() { cancelled_ = true; }

private:
    MeterCount count_;
    QPointer<MeterWindow> hwnd_;
    bool cancelled_ = false;
    bool pumped_ = false;
    QElapsedTimer sincePump_;
};

} // namespace zorvan
