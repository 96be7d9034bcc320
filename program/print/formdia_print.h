// The print dialog of the form (Formular::printDialog, formular.h) and the
// hook of its printer-setup dialog.
#pragma once

#include <cstdint>

#include "menu_commands.h"

class QWidget;

// Help contexts while the print command's dialogs are open: the print
// dialog's is the command's own number.
enum PrintHelpContext : unsigned short {
    kContextPrintDialog = kCmdPrint,
    kContextPrinterSetup = 106,
};

// The hook of the printer-setup dialog: its help context while it is open.
int PRNDLGFUNC(QWidget* hDlg, unsigned message, std::uintptr_t wParam, const void* lParam);
