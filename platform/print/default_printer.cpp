#include "default_printer.h"

#include <QPrinter>
#include <QPrinterInfo>

#include "printer_defaults.h"
#include "qt_text.h"

namespace platform {

DefaultPrinter defaultPrinter() {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return {};
    DefaultPrinter printer;
    // Queue names are plain ASCII in practice; a character Windows-1252
    // cannot hold becomes "?".
    printer.name =
        fromQString(info.printerName()).value_or(info.printerName().toLatin1().toStdString());
    printer.setup = printerDefaultSetup(info);
    return printer;
}

} // namespace platform
