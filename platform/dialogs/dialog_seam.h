// Every common dialog of the system (file open, file save, directory
// chooser, font, print) goes through this seam. The program installs the Qt
// implementation at start; tests install a scripted one that records each
// request and answers from a script, so no test ever blocks on a real
// dialog.
#pragma once

#include <cstdint>
#include <functional>

#include "file_dialog_record.h"
#include "font_dialog_record.h"
#include "print_dialog_record.h"

namespace platform {

class DialogSeam {
public:
    virtual ~DialogSeam() = default;
    // Each returns 1 when the user confirmed the dialog and then updates the
    // record as it says; 0 when the user cancelled (the record is left as it
    // was).
    virtual int getOpenFileName(OpenFileName& record) = 0; // out: file, filterIndex
    virtual int getSaveFileName(OpenFileName& record) = 0; // out: file, filterIndex
    // A directory: starts at `record.file` (or `initialDir` when that is
    // empty); out: `file` is the chosen directory.
    virtual int chooseDirectory(OpenFileName& record) = 0;
    virtual int chooseFont(ChooseFontRecord& record) = 0; // out: logFont, color
    // PrintDlg: 1 when the user confirmed the dialog, the record then
    // holding the choice; 0 when the user cancelled or the dialog failed,
    // the record left as it was.
    virtual int printDlg(PrintDlg& record) = 0;
    // CommDlgExtendedError: the error of the last print dialog, 0 for none.
    virtual std::uint32_t commDlgExtendedError() const = 0;
};

// The seam in force. Until one is installed every dialog is cancelled.
DialogSeam& dialogSeam();

// Installs `seam` (not owned); null restores the fallback. Returns the
// previous one.
DialogSeam* installDialogSeam(DialogSeam* seam);

// The "&Hilfe" button of a dialog asks for the help topic of what is being
// done; `owner` is the dialog's owner. The program installs who shows it.
// Every request is counted, also without a handler.
using DialogHelpHandler = std::function<void(QWidget* owner)>;
DialogHelpHandler installDialogHelpHandler(DialogHelpHandler handler);
void requestDialogHelp(QWidget* owner);
int dialogHelpRequests();

} // namespace platform
