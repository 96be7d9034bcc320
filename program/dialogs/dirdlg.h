// The directories dialog "Verzeichnisse" (menu command 10): the forms, data
// and bitmap directories and the measures file, each with a search for the
// field last left, checked and taken on OK (dirdlg_check.h). It runs
// modally through dirDialog.
#pragma once

#include <cstdint>

#include "window_messages.h"

class QWidget;

namespace zorvan {

// The registered message "commdlg_help", which the help button of a nested
// file dialog sends to its owner, this dialog.
constexpr unsigned kHelpMessage = 0xC000;

// The directories dialog: 2 when it ended with its cancel button, else 1.
int dirDialog(QWidget* owner);

// The dialog procedure. WM_INITDIALOG fills the fields from the settings;
// WM_COMMAND carries the buttons (1 OK, 2 "Abbruch", 400 "&Hilfe", 401
// "&Suchen") and the fields' EN_KILLFOCUS; kHelpMessage goes on to the main
// window, the dialog's owner. The dialog ends with 1 after an OK whose
// checks all passed, with 2 on "Abbruch". Nonzero when the message was
// handled.
int DIRDLGPROC(QWidget* hDlg, unsigned message, std::uintptr_t wParam, const void* lParam);

} // namespace zorvan
