// The print dialog realised with Qt's QPrintDialog. An object installs
// itself as the print dialog seam for its lifetime.
#pragma once

#include "print_dialog_seam.h"

namespace platform {

class QtPrintDialogSeam final : public PrintDialogSeam {
public:
    QtPrintDialogSeam() { previous_ = installPrintDialogSeam(this); }
    ~QtPrintDialogSeam() override { installPrintDialogSeam(previous_); }
    QtPrintDialogSeam(const QtPrintDialogSeam&) = delete;
    QtPrintDialogSeam& operator=(const QtPrintDialogSeam&) = delete;

    int printDlg(PrintDlg& record) override;
    std::uint32_t commDlgExtendedError() const override { return error_; }

private:
    std::uint32_t error_ = 0;
    PrintDialogSeam* previous_ = nullptr;
};

} // namespace platform
