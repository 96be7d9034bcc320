// The windows of text fields: one small window per field that shows its text
// in the field's font and colour on white ("ZV_TEXTFIELD", fieldwin.cpp), and
// the one shared edit window laid over the field being edited
// ("ZV_EDITTEXTFIELD", edit_window.cpp).
#pragma once

#include <QWidget>
#include <string>
#include <string_view>

#include "field.h"
#include "twips_mapping.h"

class QPainter;
class QPlainTextEdit;

namespace zorvan {

inline const char* textFieldClassName() {
    return "ZV_TEXTFIELD";
}
inline const char* editTextFieldClassName() {
    return "ZV_EDITTEXTFIELD";
}

// Border and frame sizes of field windows and the edit window, in pixels.
struct FrameSizes {
    int theWidthOfFrame = 4;
    int theHeightOfFrame = 4;
    int theWidthOfBorder = 1;
    int theHeightOfBorder = 1;
};
FrameSizes& frameSizes();

// Nothing to register with Qt; kept for the start-up order. 1.
int TEXTFIELDWNDREGISTER();

// The window of a text field, a child of the page area `mainWindow`.
class TextFieldWindow : public QWidget {
    Q_OBJECT
public:
    TextFieldWindow(QWidget* mainWindow, Field* field);

    Field* field() const { return field_; }
    // WM_SETTEXT: stores `text` (Windows-1252) as the field's text; -1 when
    // the text store has no room (the field keeps its text), else 0.
    int setFieldText(const char* text);
    // The tooltip: the field's number ("S1F3").
    QString toolTipText() const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent*) override;
    void focusInEvent(QFocusEvent*) override;
    void mousePressEvent(QMouseEvent*) override;

private:
    Field* field_;
};

// The field window for `field`, placed at the field's rectangle as it is
// (page coordinates) and hidden; null (after an internal error) on failure.
// The field stores then hold their windows as widgets (useFieldWidgets).
QWidget* createFieldWindow(QWidget* mainWindow, Field* field);

// Makes the field stores show, track and destroy their windows as widgets.
// Once is enough; createFieldWindow does it.
void useFieldWidgets();

// A horizontal distance in twips on `device`, in its pixels, unrounded.
double twipsToDevice(int twips, const platform::TwipsMapping& device);

void textFieldEditInit(QWidget* mainWindow);
void textFieldEditExit();
void textFieldEditOn(Field* field, QWidget* fieldWindow);
void textFieldEditOff(Field* field, QWidget* editWindow);
// Stores the edit window's text as the field's text (an empty one as none);
// editing goes on.
void textFieldStoreEdit(Field* field, QWidget* editWindow);
// The edit window no longer refers to its field, and is hidden: a field
// deleted or replaced while it is edited leaves nothing behind, its typed
// text included.
void textFieldEditDetach();
// While a field is edited: the edit window shows the field's stored text
// again (after the data were emptied or read), or the field's font and
// colour (after they were changed).
void textFieldEditReload();
void textFieldEditRestyle();
Field* textFieldGetPointer(QWidget* window);
QWidget* textFieldGetWnd(QWidget* window);
QWidget* fieldGetEdit(Field* field);
void fieldResetEdit();

// The edit control inside the edit window (for the edit commands and tests),
// or null while there is no edit window.
QPlainTextEdit* fieldEditControl();

// Draws the field's text with its screen font and colour, one stored line
// under the other, leading blanks included, without wrapping.
void textFieldPrint(TextField* field, QPainter& painter);

// The distance of the tab stops in the field's text, in twips: eight
// average character widths of its font at the printed size (field_tabs.h).
int textFieldTabDistance(const TextField* field);

// Draws one line of a field's text in the painter's font and pen, its first
// character `x` right of the field's left edge `left`, on `baseline`; a tab
// moves on to the next stop, `tabDistance` apart from the left edge. All in
// the painter's units.
void drawFieldLine(QPainter& painter, double left, double x, int baseline, std::string_view line,
                   double tabDistance);

// The screen font of a field for the page area's resolution.
QFont fieldScreenFont(TextField* field, const QWidget* pageArea);

// True when `window` or a child of it has the keyboard focus.
bool hasFocusWithin(const QWidget* window);

} // namespace zorvan
