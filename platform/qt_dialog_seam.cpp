/*
 * Passes each request on to the Qt file or font dialog, the three file requests differing only in
 * their mode. Without an application object no dialog is opened and the result is 0.
 */
#include "qt_dialog_seam.h"

#include <QApplication>

#include "qt_file_dialog.h"
#include "qt_font_dialog.h"

namespace platform {

int QtDialogSeam::getOpenFileName(OpenFileName& record) {
    return QApplication::instance() ? runFileDialog(FileDialogMode::Open, record) : 0;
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

} // namespace platform
