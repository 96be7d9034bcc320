// The system's default printer and its setup, taken without showing
// anything (PrintDlg with PD_RETURNDEFAULT).
#pragma once

#include <optional>
#include <string>

#include "devmode.h"

namespace platform {

struct DefaultPrinter {
    std::string name;             // empty: no printer is installed at all
    std::optional<DevMode> setup; // nothing: the printer gives no setup
};

// The default printer of the printing system (CUPS). Its setup is what a
// printer made for it in high resolution starts with, read as the print
// dialog reads a setup back (devModeOf), so that a setup the user leaves
// as it was compares equal. A printer Qt names but cannot open (a queue
// removed meanwhile) gives no setup.
DefaultPrinter defaultPrinter();

} // namespace platform
