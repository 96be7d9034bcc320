#include "print_dialog_seam.h"

#include <utility>

namespace platform {
namespace {

// Without a seam nobody can answer: every dialog counts as cancelled.
class CancellingSeam final : public PrintDialogSeam {
public:
    int printDlg(PrintDlg&) override { return 0; }
    std::uint32_t commDlgExtendedError() const override { return 0; }
};

CancellingSeam theFallback;
PrintDialogSeam* theSeam = nullptr;

} // namespace

PrintDialogSeam& printDialogSeam() {
    return theSeam ? *theSeam : theFallback;
}

PrintDialogSeam* installPrintDialogSeam(PrintDialogSeam* seam) {
    return std::exchange(theSeam, seam);
}

} // namespace platform
