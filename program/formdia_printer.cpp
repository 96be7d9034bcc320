/*
 * Fetches the default printer's setup into one global record, which is zeroed when the printer
 * gives none.
 */
#include "formdia_printer.h"

#include <QPrinterInfo>
#include <array>

#include "devnames.h"
#include "print_dialog_record.h"
#include "printer_defaults.h"
#include "qt_text.h"
#include "util.h"

namespace {

platform::DevMode zeroDevMode() {
    return platform::DevMode::fromBytes(std::array<std::uint8_t, platform::kDevModeSize>{});
}

} // namespace

platform::DevMode defaultDevMode = zeroDevMode();

void takeDefaultDevMode() {
    const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
    if (const auto setup = platform::printerDefaultSetup(printer)) {
        defaultDevMode = *setup;
        return;
    }
    // Clearing comes before the report, so a repeated call leaves no setup of an earlier printer
    // behind; a null printer ends here without a message.
    defaultDevMode = zeroDevMode();
    if (!printer.isNull())
        reportOldDriver(
            platform::makeDevNames(platform::kQueueDriver,
                                   platform::fromQString(printer.printerName())
                                       .value_or(printer.printerName().toLatin1().toStdString()),
                                   ""));
}
