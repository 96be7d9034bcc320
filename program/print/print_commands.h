// The commands around printing that the "&Datei" menu adds to "Dr&ucken
// ...": calibrating a printer, the proof print and the PDF of the filled
// form. The main window hands their numbers here and asks here whether
// their items are enabled.
#pragma once

#include <optional>

#include "menu_commands.h"

class QWidget;

namespace zorvan {

// Carries out `command` with `window` as the owner of its dialogs; false
// when it is none of these commands.
bool runPrintCommand(QWidget* window, int command);

// Whether the menu item of `command` can work now: the proof print and the
// export need a page with fields or a scan, the calibration a printer of
// the printing service. Nothing when it is none of these commands.
std::optional<bool> printCommandEnabled(int command);

} // namespace zorvan
