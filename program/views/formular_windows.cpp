// Reading and writing the form from the windows: the field windows are
// children of the page area, the page images fitted to its screen, and the
// meter window shows the progress unless the caller brings its own meter.
#include <memory>

#include "display_description.h"
#include "fieldsto.h"
#include "fieldwin.h"
#include "formular.h"
#include "imageview.h"
#include "meter.h"
#include "string_ids.h"
#include "util.h"

namespace {

// Place of the internal check of reading a form (module FORMULAR).
constexpr int kReadWithoutPageArea = 3;

// The field windows of the page area, each in its field's screen font.
class PageAreaWindows final : public FieldWindowMaker {
public:
    explicit PageAreaWindows(QWidget& pageArea) : pageArea_(pageArea) {}

    int make(Field* field, QWidget*& window) override {
        window = createFieldWindow(&pageArea_, field);
        if (!window)
            return -1;
        if (TextField* text = asTextField(field))
            window->setFont(fieldScreenFont(text, &pageArea_));
        return 0;
    }

private:
    QWidget& pageArea_;
};

// The meter window, shown once the work sets up its first phase: a file
// that cannot be opened gets its message without a meter behind it.
class MeterWhenWorking final : public Progress {
public:
    void setup(const char* text, unsigned short total) override {
        if (meter_)
            meter_->setup(text, total);
        else
            meter_ = std::make_unique<Meter>(text, total);
    }
    int step() override { return meter_ ? meter_->step() : 1; }

private:
    std::unique_ptr<Meter> meter_;
};

} // namespace

int Formular::write() {
    MeterWhenWorking meter;
    return write(meter);
}

int Formular::write(Progress& meter) {
    return write(platform::displayDescription(), meter);
}

int Formular::read(QWidget* pageArea) {
    MeterWhenWorking meter;
    return read(pageArea, meter);
}

int Formular::read(QWidget* pageArea, Progress& meter) {
    if (!pageArea) {
        printInternError(kMsgInternalError, "FORMULAR", kReadWithoutPageArea);
        return -1;
    }
    PageAreaWindows windows(*pageArea);
    return read(windows, screenDevice(*pageArea), platform::displayDescription(), meter);
}
