// Dialogs built from their templates, as the dialog manager built them from
// the resource: each control becomes a Qt widget at the pixel rectangle of
// its dialog units, in the template's tab order.
#pragma once

#include <QFont>
#include <QObject>
#include <QRect>
#include <string_view>
#include <vector>

#include "dialog_template.h"
#include "dialog_units.h"

class QWidget;

namespace platform {

// The font a template asks for: "Helv" (and "MS Sans Serif") is Liberation
// Sans, Helvetica's metric twin; "System" is the desktop's font at the
// template's size; no font of its own is the desktop's font as it is; any
// other face is looked up by its name.
QFont dialogFont(const DialogTemplate& dialogTemplate);

// tmAveCharWidth and tmHeight of a font on the screen.
DialogBaseUnits dialogBaseUnits(const QFont& font);

// The controls of one template, made inside a dialog widget. The object is
// a child of that widget and lives as long as it does.
//
// Building sets the widget's font, caption and fixed client size; a
// top-level widget also gets the template's frame (title bar, system menu,
// fixed size) and its position, relative to its owner or to the screen.
// A static text with a mnemonic is the buddy of the next control that takes
// the focus. Buttons and check boxes report their clicks as commands; Esc
// and closing the window are command 2 when the template has a control 2,
// except that a window without a close button ignores closing.
class DialogControls final : public QObject {
    Q_OBJECT
public:
    DialogControls(const DialogTemplate& dialogTemplate, QWidget* dialog);

    // The widget of the first control with `id`, or null.
    QWidget* control(int id) const;
    template <class Widget> Widget* control(int id) const {
        return qobject_cast<Widget*>(control(id));
    }
    // The id of the control `widget` is (GetDlgCtrlID), or 0 when it is
    // none of this dialog's controls.
    int idOf(const QObject* widget) const;

    const DialogTemplate& dialogTemplate() const { return template_; }
    DialogBaseUnits baseUnits() const { return units_; }
    QRect pixelRect(const DialogRect& rect) const;

    // Adds an entry to list or drop-down `id`, at its place in the order of
    // the texts (regardless of case) when the template sorts it, else at the
    // end; the index it got, or -1 if `id` is no list.
    int addString(int id, std::string_view text);

signals:
    // A button or check box was clicked, or Esc or closing asked for 2.
    void command(int id);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void shapeWindow(QWidget* dialog) const;
    QWidget* makeControl(const DialogControl& control, QWidget* dialog);
    void linkControls();

    DialogTemplate template_;
    DialogBaseUnits units_;
    std::vector<QWidget*> widgets_; // in template order
};

} // namespace platform
