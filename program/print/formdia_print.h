// The print dialog of the form and the hook of its printer-setup dialog.
#pragma once

#include <cstdint>
#include <vector>

#include "formular.h"

#include "menu_commands.h"

class QWidget;

namespace zorvan {

// Help contexts while the print command's dialogs are open: the print
// dialog's is the command's own number.
enum PrintHelpContext : unsigned short {
    kContextPrintDialog = kCmdPrint,
    kContextPrinterSetup = 106,
};

// The print dialog owned by `hwnd`: 1 when the user confirmed it, with the
// chosen printer's names block, the copies and the first and last page (1 to
// 10); `form` takes the chosen setup as its own when it differs from the
// default printer's. 0 when the user cancelled or the dialog failed, 2 when
// the printer gives no setup (after kMsgOldPrinterDriver): the outputs and
// the form are then unchanged.
int printDialog(Formular& form, QWidget* hwnd, std::vector<std::uint8_t>& hDevNames, int& copies,
                int& from, int& to);

// The hook of the printer-setup dialog: its help context while it is open.
int PRNDLGFUNC(QWidget* hDlg, unsigned message, std::uintptr_t wParam, const void* lParam);

} // namespace zorvan
