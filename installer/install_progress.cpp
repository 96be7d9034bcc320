// The progress bar of a group: bytes copied or unpacked against the group's
// size.
#include "ar.h"
#include "install_run.h"
#include "instspec.h"

namespace install {
namespace {

ProgressView* theView = nullptr;
int theHwnd = 0; // the directory field that shows the progress; 0: none
std::uint32_t theBytesMax = 0;
std::uint32_t theBytesWorked = 0;
unsigned thePercent = 0;

} // namespace

void setProgressView(ProgressView* view) {
    theView = view;
}

void meterSetup(int edit) {
    if (edit == theHwnd)
        return;
    const NeccRow* row = neccRowOf(edit);
    theBytesMax = row != nullptr ? static_cast<std::uint32_t>(row->kb * 1000) : 0;
    theBytesWorked = 0;
    // The new group's bar starts empty, and the field before shows itself
    // again.
    thePercent = 0;
    const int before = theHwnd;
    theHwnd = edit;
    if (theView != nullptr) {
        theView->invalidate(before);
        theView->invalidate(edit);
    }
}

int progressEdit() {
    return theHwnd;
}

unsigned thePercentNow() {
    return thePercent;
}

void resetProgress() {
    theHwnd = 0;
    theBytesMax = 0;
    theBytesWorked = 0;
    thePercent = 0;
}

} // namespace install

void archive::theStepFunction(std::uint32_t bytes) {
    using namespace install;
    if (theBytesMax == 0)
        return;
    theBytesWorked += bytes;
    // In 64 bits: a group of more than 42 MB would overflow the product.
    const auto percent =
        static_cast<unsigned>(static_cast<std::uint64_t>(theBytesWorked) * 100 / theBytesMax);
    if (percent != thePercent) {
        thePercent = percent;
        if (theView != nullptr)
            theView->invalidate(theHwnd);
    }
    if (theView != nullptr)
        theView->pump();
}
