// "Felder &erkennen": the fields found on the current page's picture become
// fields of the page, and a box says how many of which kind.
#include "formular.h"
#include "formwin.h"
#include "page_detect.h"

namespace zorvan {

void FormWindow::detectFieldsCommand() {
    // What is being typed belongs to its field before the page gains others.
    storeEditedText();
    const PageDetection detection = detectPageFields(theForm, theForm.curPage, pageArea());
    if (detection.added > 0) {
        noteMark(*this, MarkEvent::FieldChanged);
        pageArea()->update();
    }
    reportDetection(detection);
}

} // namespace zorvan
