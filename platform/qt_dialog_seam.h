// The dialog seam realised with Qt's own file dialog and our font dialog.
#pragma once

#include "dialog_seam.h"

namespace platform {

class QtDialogSeam final : public DialogSeam {
public:
    int getOpenFileName(OpenFileName& record) override;
    int getSaveFileName(OpenFileName& record) override;
    int chooseDirectory(OpenFileName& record) override;
    int chooseFont(ChooseFontRecord& record) override;
};

} // namespace platform
