// What the dialogs need from start-up: the file-dialog record; and the
// default printer's setup, fetched when first needed.
#include <array>
#include <utility>

#include "devnames.h"
#include "formdia.h"
#include "util.h"

namespace zorvan {

namespace {

platform::DevMode zeroDevMode() {
    return platform::DevMode::fromBytes(std::array<std::uint8_t, platform::kDevModeSize>{});
}

DefaultPrinterSetup::Source& source() {
    static DefaultPrinterSetup::Source asking = platform::defaultPrinter;
    return asking;
}

} // namespace

DialogState& dialogState() {
    static DialogState state;
    return state;
}

const platform::DevMode& DefaultPrinterSetup::get() const {
    if (!known_) {
        // Known from here on, also when the message below is shown: the
        // printer is not asked twice.
        setup_ = zeroDevMode();
        known_ = true;
        takeDefaultPrinterSetup(source()());
    }
    return setup_;
}

DefaultPrinterSetup& DefaultPrinterSetup::operator=(const platform::DevMode& setup) {
    setup_ = setup;
    known_ = true;
    return *this;
}

DefaultPrinterSetup::Source DefaultPrinterSetup::replaceSource(Source replacement) {
    return std::exchange(source(), std::move(replacement));
}

void takeDefaultPrinterSetup(const platform::DefaultPrinter& printer) {
    if (printer.setup) {
        dialogState().defaultDevMode = *printer.setup;
        return;
    }
    dialogState().defaultDevMode = zeroDevMode();
    if (!printer.name.empty())
        reportOldDriver(platform::makeDevNames("CUPS", printer.name, ""));
}

void initDialog(QWidget* main) {
    dialogState().fileDialogRecord = platform::OpenFileName{};
    dialogState().fileDialogRecord.owner = main;
    // The default printer is asked for when the print dialog first needs it.
    dialogState().defaultDevMode.forget();
}

} // namespace zorvan
