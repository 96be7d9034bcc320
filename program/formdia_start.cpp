// What the dialogs need from start-up: the file-dialog record and the
// default printer's setup.
#include <array>

#include "devnames.h"
#include "formdia.h"
#include "formular.h"
#include "util.h"

namespace {

platform::DevMode zeroDevMode() {
    return platform::DevMode::fromBytes(std::array<std::uint8_t, platform::kDevModeSize>{});
}

} // namespace

// Stays zero until initDialog runs, the same value as when no printer exists.
platform::DevMode defaultDevMode = zeroDevMode();

void takeDefaultPrinterSetup(const platform::DefaultPrinter& printer) {
    if (printer.setup) {
        defaultDevMode = *printer.setup;
        return;
    }
    // Clears what an earlier call may have stored, so no old setup outlives its printer.
    defaultDevMode = zeroDevMode();
    // An empty name is how a missing printer shows here.
    if (!printer.name.empty())
        reportOldDriver(platform::makeDevNames("CUPS", printer.name, ""));
}

void Formular::initDialog(QWidget* main) {
    // Resets every member, so the owner must be set after it.
    fileDialogRecord = platform::OpenFileName{};
    fileDialogRecord.owner = main;
    takeDefaultPrinterSetup(platform::defaultPrinter());
}
