#include "printer_defaults.h"

#include <QPrinter>
#include <QPrinterInfo>

#include "print_dialog_record.h"
#include "printer_setup.h"

namespace platform {

DevMode printerSetupOf(const QPrinter& printer) {
    DevMode setup = devModeOf(printer);
    setup.dmCopies = 1;
    if (printer.outputFormat() == QPrinter::PdfFormat)
        setup.setDeviceName(kPdfDevice);
    return setup;
}

std::optional<DevMode> printerDefaultSetup(const QPrinterInfo& info) {
    if (info.isNull())
        return std::nullopt;
    QPrinter printer(info, QPrinter::HighResolution);
    if (!printer.isValid())
        return std::nullopt;
    // A printer made for a queue keeps Qt's own paper size; the print
    // dialog gives the queue's default paper.
    if (const QPageSize paper = info.defaultPageSize(); paper.isValid())
        printer.setPageSize(paper);
    return printerSetupOf(printer);
}

} // namespace platform
