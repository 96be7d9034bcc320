// Laying out fields on the page: the current field, a new field by double
// click, moving the field being edited with the right mouse button, resizing
// it through the edit window's frame, jumping to the nearest field in a
// direction, and the commands of "&Bearbeiten" on the current field.
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextCursor>

#include "field.h"
#include "field_geometry.h"
#include "fieldsto.h"
#include "fieldwin.h"
#include "form_events.h"
#include "formdia_font.h"
#include "formular.h"
#include "formular_nextfield.h"
#include "formwin.h"
#include "menu_commands.h"
#include "module_names.h"
#include "qt_font.h"
#include "string_ids.h"
#include "twips_painter.h"
#include "util.h"
#include "view_zoom.h"
#include "zoomed_fields.h"

namespace zorvan {

using platform::DevicePoint;
using platform::DeviceRect;

namespace {

// Places of the internal checks of this module.
constexpr int kNegativeFieldExtent = 1270;
constexpr int kNoFieldWindow = 1288;
constexpr int kFontWithoutField = 1037;

// "nicht mehr als %d Felder auf einer Seite": a page's field store is full.

FrameSize editFrame() {
    return {frameSizes().theWidthOfFrame, frameSizes().theHeightOfFrame};
}

// One line of ten average characters of the default font: the font made
// for the page's context, which works in twips, with its text metrics in
// twips.
FieldSize fieldSizeFromFont(const platform::LogFont& points, const QWidget& pageArea) {
    // At true size, whatever the zoom: a new field is the same at every zoom.
    const platform::TwipsMapping mapping = platform::trueSizeMappingOf(pageArea);
    platform::LogFont onDevice = points;
    onDevice.lfHeight = static_cast<std::int16_t>(
        platform::twipsToPixels(points.lfHeight * 20, mapping.logPixelsY));
    const QFontMetrics metrics(platform::qFontOf(onDevice));
    return fieldSizeFromMetrics(platform::textMetricHeight(metrics), metrics.averageCharWidth(),
                                mapping);
}

// The font and colour of the field that becomes current are those of the
// next new field.
void takeFieldStyle(Field* field) {
    if (const TextField* text = asTextField(field)) {
        theFormEnv.logFont = textFieldGetLogFont(text);
        theFormEnv.color = textFieldGetColor(text);
    }
}

} // namespace

void resetFocus() {
    theFormEnv.edit = nullptr;
    theFormEnv.field = nullptr;
}

void FormWindow::becomeCurrent(QWidget* editWindow, Field* field) {
    // The notice may come after the edit window went, or let go of the
    // field (it was deleted).
    if (!editWindow || textFieldGetPointer(editWindow) != field)
        return;
    theFormEnv.edit = editWindow;
    theFormEnv.field = field;
    takeFieldStyle(field);
}

void FormWindow::createFieldAt(QPoint at) {
    const platform::TwipsMapping mapping = platform::trueSizeMappingOf(*pageArea());
    const DevicePoint click = zoom::pointTwips(DevicePoint{at.x(), at.y()},
                                               platform::twipsMappingOf(*pageArea()), mapping);
    // The field worked on last gives its size, in whole pixels.
    const FieldSize size = theFormEnv.field
                               ? wholePixelSize(fieldGetRect(theFormEnv.field), mapping)
                               : fieldSizeFromFont(theFormEnv.logFont, *pageArea());
    const std::optional<Rect> rect = newFieldRect(click, size);
    if (!rect) {
        printInternError(kMsgInternalError, kModuleFormWindow, kNegativeFieldExtent);
        return;
    }
    Field* field = mkField(textFieldType);
    if (!field)
        return; // the pool is full: kMsgTooManyFields was shown
    textFieldBuild(field, offsetRect(*rect, scrollPosition()), theFormEnv.logFont,
                   theFormEnv.color);
    QWidget* window = createFieldWindow(pageArea(), field);
    if (!window) {
        fieldDestroy(field);
        printInternError(kMsgInternalError, kModuleFormWindow, kNoFieldWindow);
        return;
    }
    // A page holds 132 fields: a field it has no place for is not kept.
    if (!putField(theForm.currentStore(), window, field, 0)) {
        delete window;
        fieldDestroy(field);
        printError(kMsgTooManyFieldsOnPage, static_cast<int>(fieldStoreSlots));
        return;
    }
    window->setFont(fieldScreenFont(asTextField(field), pageArea()));
    // The repaint places the new window; then its editing begins, and it
    // becomes the current field.
    pageArea()->repaint();
    window->setFocus(Qt::OtherFocusReason);
    noteMark(*this, MarkEvent::FieldChanged);
}

void FormWindow::beginMove(const FormEvent& event) {
    if (!theFormEnv.edit)
        return;
    // The main window follows the mouse until the button is released,
    // wherever it goes.
    pageArea()->grabMouse();
    moveOrigin = event.window ? event.window->mapTo(pageArea(), event.position) : event.position;
}

void FormWindow::followDrag(QPoint mouse) {
    Field* field = theFormEnv.field;
    QWidget* edit = theFormEnv.edit;
    if (!edit || !field || !(field->flags & CoreField::dragging))
        return;
    // Moved is moved, even if the mouse comes back to where it started.
    noteMark(*this, MarkEvent::FieldChanged);
    const DevicePoint moved{mouse.x() - moveOrigin.x(), mouse.y() - moveOrigin.y()};
    moveOrigin = mouse;
    const DragStep step = dragStep(fieldGetRect(field), scrollPosition(), moved,
                                   platform::twipsMappingOf(*pageArea()), editFrame());
    pageArea()->update(platform::qRectOf(step.from));
    pageArea()->update(platform::qRectOf(step.to));
    fieldSetRect(field, &step.field);
    edit->setGeometry(platform::qRectOf(step.to));
    pageArea()->repaint();
}

void FormWindow::endDrag() {
    if (QWidget::mouseGrabber() == pageArea())
        pageArea()->releaseMouse();
    if (theFormEnv.edit && theFormEnv.field) {
        theFormEnv.field->flags &= static_cast<std::uint8_t>(~CoreField::dragging);
        placeOnTrueSizeGrid(theFormEnv.field, scrollPosition(), *pageArea());
    }
}

void FormWindow::fieldRectFromWindow(QWidget* editWindow, Field* field) {
    // The notice may come after the edit window moved on to another field.
    if (!editWindow || !field || textFieldGetPointer(editWindow) != field)
        return;
    const Rect rect =
        zoomed(*pageArea())
            ? fieldRectInFrame(platform::deviceRectOf(editWindow->geometry()), scrollPosition(),
                               *pageArea(), editFrame(), fieldGetRect(field))
            : fieldRectFromFrame(platform::deviceRectOf(editWindow->geometry()), scrollPosition(),
                                 platform::twipsMappingOf(*pageArea()), editFrame());
    fieldSetRect(field, &rect);
    // Only the current field's frame was dragged by the user; a field that
    // editing merely moved to took the edit window's whole pixels.
    if (!formModified && field == theFormEnv.field)
        noteMark(*this, MarkEvent::FieldChanged);
}

void FormWindow::editCommand(int command) {
    // The accelerators of these commands never reach the edit window; the
    // commands hand them on. A field window takes none of them.
    QPlainTextEdit* control = fieldEditControl();
    if (!theFormEnv.edit || !control || theFormEnv.edit != fieldGetEdit(nullptr))
        return;
    switch (command) {
    case kCmdUndo:
        control->undo();
        break;
    case kCmdCut:
        control->cut();
        break;
    case kCmdCopy:
        control->copy();
        break;
    case kCmdPaste:
        control->paste();
        break;
    case kCmdDelete: {
        // The selection, or with none the character after the caret, as
        // the Delete key would. A key event handed on would come back here
        // as the accelerator.
        QTextCursor cursor = control->textCursor();
        cursor.deleteChar();
        control->setTextCursor(cursor);
        break;
    }
    default:
        break;
    }
}

void FormWindow::deleteField() {
    if (!theFormEnv.edit)
        return;
    QWidget* fieldWindow = textFieldGetWnd(theFormEnv.edit);
    // Nothing of the field survives, not even what was typed into it.
    textFieldEditDetach();
    remWindow(theForm.currentStore(), fieldWindow);
    resetFocus();
    noteMark(*this, MarkEvent::FieldChanged);
}

void FormWindow::fontCommand() {
    if (fontDialog(this, &theFormEnv.logFont, theFormEnv.color) != 1)
        return;
    if (!theFormEnv.edit)
        return; // only the font of new fields changed
    if (!theFormEnv.field) {
        printInternError(kMsgInternalError, kModuleFormWindow, kFontWithoutField);
        return;
    }
    TextField* field = asTextField(theFormEnv.field);
    if (!field)
        return;
    const platform::FontHandle old = field->pixFont;
    textFieldSetColor(field, theFormEnv.color);
    textFieldSetLogFont(field, theFormEnv.logFont);
    textFieldGetPixFont(field, platform::twipsMappingOf(*pageArea()));
    textFieldEditRestyle();
    if (QWidget* fieldWindow = textFieldGetWnd(theFormEnv.edit))
        fieldWindow->update();
    platform::deleteFont(old);
    noteMark(*this, MarkEvent::FieldChanged);
}

void FormWindow::jumpToField(int direction) {
    // The focus step after the command starts editing the field found, or
    // forgets it when it lies outside the view.
    if (theFormEnv.edit)
        theFormEnv.edit = nextField(theForm, theFormEnv.edit, static_cast<unsigned>(direction));
}

} // namespace zorvan
