// The dialog seam realised with Qt's own file and print dialogs and our font
// dialog.
#pragma once

#include <cstdint>

#include "dialog_seam.h"

namespace platform {

class QtDialogSeam final : public DialogSeam {
public:
    int getOpenFileName(OpenFileName& record) override;
    int getSaveFileName(OpenFileName& record) override;
    int chooseDirectory(OpenFileName& record) override;
    int chooseFont(ChooseFontRecord& record) override;
    int printDlg(PrintDlg& record) override;
    std::uint32_t commDlgExtendedError() const override { return printError_; }

private:
    std::uint32_t printError_ = 0;
};

// The Qt dialogs installed as the seam for the lifetime of this object; the
// seam in force before comes back after it.
class InstalledQtDialogs {
public:
    InstalledQtDialogs() : previous_(installDialogSeam(&seam_)) {}
    ~InstalledQtDialogs() { installDialogSeam(previous_); }
    InstalledQtDialogs(const InstalledQtDialogs&) = delete;
    InstalledQtDialogs& operator=(const InstalledQtDialogs&) = delete;

private:
    QtDialogSeam seam_;
    DialogSeam* previous_;
};

} // namespace platform
