// The print dialog goes through this seam, as every common dialog does: the
// program installs the Qt implementation at start, tests a scripted one
// that records each request and answers from a script, so no test blocks on
// a real dialog.
#pragma once

#include <cstdint>

#include "print_dialog_record.h"

namespace platform {

class PrintDialogSeam {
public:
    virtual ~PrintDialogSeam() = default;
    // PrintDlg: 1 when the user confirmed the dialog, the record then
    // holding the choice; 0 when the user cancelled or the dialog failed,
    // the record left as it was.
    virtual int printDlg(PrintDlg& record) = 0;
    // CommDlgExtendedError: the error of the last dialog, 0 for none.
    virtual std::uint32_t commDlgExtendedError() const = 0;
};

// The seam in force. Until one is installed every print dialog counts as
// cancelled.
PrintDialogSeam& printDialogSeam();

// Installs `seam` (not owned); null restores the fallback. Returns the
// previous one.
PrintDialogSeam* installPrintDialogSeam(PrintDialogSeam* seam);

} // namespace platform
