// Dialogs built from their templates, as the dialog manager built them from
// the resource: each control becomes a Qt widget at the pixel rectangle of
// its dialog units, in the template's tab order.
#pragma once

#include <QFont>
#include <QObject>
#include <QRect>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dialog_template.h"
#include "dialog_units.h"

class QWidget;

namespace platform {

// Notification codes a control sends with its id, with the values of
// Windows (the high word of WM_COMMAND's wParam).
constexpr int BN_CLICKED = 0;
constexpr int LBN_SELCHANGE = 1;
constexpr int LBN_DBLCLK = 2;
constexpr int CBN_SELCHANGE = 1;
constexpr int CBN_EDITCHANGE = 5;
constexpr int EN_SETFOCUS = 0x0100;
constexpr int EN_KILLFOCUS = 0x0200;
constexpr int EN_CHANGE = 0x0300;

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
//
// Lists, drop-downs and edit fields report what the user does to them as
// notifications: a list's selection changed or an entry double-clicked; a
// drop-down's selection changed or its edit part typed into; an edit field
// got or lost the focus or was typed into. What the program does to a
// control through the calls below (the list and edit messages of Windows)
// is no notification, as it was not there either.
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

    // The list messages, for a list or drop-down `id`; texts are
    // Windows-1252. Each gives -1 when `id` is no list or `index` no entry.
    // An entry put in at `index` (-1: at the end), its index.
    int insertString(int id, int index, std::string_view text);
    // Takes out entry `index`; the number of entries left.
    int deleteString(int id, int index);
    void resetContent(int id);
    int count(int id) const;
    // The first entry whose text equals `text` regardless of case.
    int findStringExact(int id, std::string_view text) const;
    // Selects entry `index`; -1 selects none. A drop-down's edit part then
    // shows the entry's text (none: empty). The index, or -1 for none.
    int setCurSel(int id, int index);
    // The selected entry, or -1.
    int curSel(int id) const;
    std::string itemText(int id, int index) const;

    // While one lives, what the program does to the controls directly (Qt
    // calls on their widgets) is no notification either.
    class Quiet {
    public:
        explicit Quiet(DialogControls& controls);
        ~Quiet();
        Quiet(const Quiet&) = delete;
        Quiet& operator=(const Quiet&) = delete;

    private:
        int& depth_;
    };

    // The text of a static, edit field, button or a drop-down's edit part
    // (SetDlgItemText, GetDlgItemText). A text read holds nothing when it
    // has a character Windows-1252 cannot hold.
    void setText(int id, std::string_view text);
    std::optional<std::string> text(int id) const;
    void enable(int id, bool enabled);

signals:
    // A button or check box was clicked, or Esc or closing asked for 2.
    void command(int id);
    // Control `id` tells what the user did to it: one of the codes above.
    void notification(int id, int code);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void shapeWindow(QWidget* dialog) const;
    QWidget* makeControl(const DialogControl& control, QWidget* dialog);
    void watchControl(const DialogControl& control, QWidget* widget);
    void linkControls();
    void notify(int id, int code);

    DialogTemplate template_;
    DialogBaseUnits units_;
    std::vector<QWidget*> widgets_; // in template order
    int quiet_ = 0;                 // > 0 while the program itself changes a control
};

} // namespace platform
