/*
 * Passes each dialog record on to the function that runs the matching Qt dialog. The file and font
 * calls first check that an application object exists, as widgets cannot be made without one, and
 * return 0 otherwise.
 */
#include "qt_dialog_seam.h"

#include <QApplication>

#include "qt_file_dialog.h"
#include "qt_font_dialog.h"
#include "qt_print_dialog.h"
#include "template_file_dialog.h"

namespace platform {

int QtDialogSeam::getOpenFileName(OpenFileName& record) {
    if (!QApplication::instance())
        return 0;
    // A dialog of the program's own template, with the file part among
    // its controls.
    if ((record.flags & OFN_ENABLETEMPLATE) && record.dialogTemplate != nullptr)
        return runTemplateFileDialog(record);
    return runFileDialog(FileDialogMode::Open, record);
}

int QtDialogSeam::getSaveFileName(OpenFileName& record) {
    return QApplication::instance() ? runFileDialog(FileDialogMode::Save, record) : 0;
}

int QtDialogSeam::chooseDirectory(OpenFileName& record) {
    return QApplication::instance() ? runFileDialog(FileDialogMode::Directory, record) : 0;
}

int QtDialogSeam::chooseFont(ChooseFontRecord& record) {
    return QApplication::instance() ? runFontDialog(record) : 0;
}

// runPrintDialog() checks for the application itself and sets printError_ on every call, to 0 when
// there is no error.
int QtDialogSeam::printDlg(PrintDlg& record) {
    return runPrintDialog(record, printError_);
}

} // namespace platform
