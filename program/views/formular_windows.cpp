#include "formular_windows.h"

#include <memory>

#include "display_description.h"
#include "fieldsto.h"
#include "fieldwin.h"
#include "imageview.h"
#include "meter.h"
#include "module_names.h"
#include "string_ids.h"
#include "util.h"

namespace zorvan {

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

int write(Formular& form) {
    MeterWhenWorking meter;
    return write(form, meter);
}

int write(Formular& form, Progress& meter) {
    return form.write(platform::displayDescription(), meter);
}

int read(Formular& form, QWidget* pageArea) {
    MeterWhenWorking meter;
    return read(form, pageArea, meter);
}

int read(Formular& form, QWidget* pageArea, Progress& meter) {
    if (!pageArea) {
        printInternError(kMsgInternalError, kModuleFormular, kReadWithoutPageArea);
        return -1;
    }
    PageAreaWindows windows(*pageArea);
    return form.read(windows, screenDevice(*pageArea), platform::displayDescription(), meter);
}

} // namespace zorvan
