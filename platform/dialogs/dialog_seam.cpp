/*
 * Hands out the dialog implementation in force and passes help requests to the installed handler.
 * This state is shared by the whole process and not locked, so use it from one thread.
 */
#include "dialog_seam.h"

#include <utility>

namespace platform {
namespace {

// Without a seam, nobody can answer: every dialog counts as cancelled.
class CancellingSeam final : public DialogSeam {
public:
    int getOpenFileName(OpenFileName&) override { return 0; }
    int getSaveFileName(OpenFileName&) override { return 0; }
    int chooseDirectory(OpenFileName&) override { return 0; }
    int chooseFont(ChooseFontRecord&) override { return 0; }
    int printDlg(PrintDlg&) override { return 0; }
    std::uint32_t commDlgExtendedError() const override { return 0; }
};

CancellingSeam theFallback;
DialogSeam* theSeam = nullptr;
DialogHelpHandler theHelpHandler;
int theHelpRequests = 0;

} // namespace

DialogSeam& dialogSeam() {
    return theSeam ? *theSeam : theFallback;
}

// The caller keeps `seam` alive while it is installed. The returned pointer is null if the
// fallback was in force; passing it back in restores that state.
DialogSeam* installDialogSeam(DialogSeam* seam) {
    return std::exchange(theSeam, seam);
}

DialogHelpHandler installDialogHelpHandler(DialogHelpHandler handler) {
    return std::exchange(theHelpHandler, std::move(handler));
}

void requestDialogHelp(QWidget* owner) {
    ++theHelpRequests;
    if (theHelpHandler)
        theHelpHandler(owner);
}

int dialogHelpRequests() {
    return theHelpRequests;
}

} // namespace platform
