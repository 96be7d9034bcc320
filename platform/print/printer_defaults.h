// A printer's settings as a printer setup record, the way the print dialog
// hands them back, and the setup a printer of the printing service starts
// with, read the same way, so that a setup the user leaves as it was
// compares equal.
#pragma once

#include <optional>

#include "devmode.h"

class QPrinter;
class QPrinterInfo;

namespace platform {

// The setup of `printer`'s present settings. It names one copy: the print
// job makes the copies the dialog asks for itself. Printing into a PDF file
// is named by kPdfDevice.
DevMode printerSetupOf(const QPrinter& printer);

// The setup the printer starts with; nothing when the printer gives none:
// it is unknown, or its driver description cannot be read.
std::optional<DevMode> printerDefaultSetup(const QPrinterInfo& info);

} // namespace platform
