/*
 * Turns a dialog template into Qt widgets and gives them the numbered-control interface of a
 * Windows dialog. The constructor sets the font, derives the base units from it, builds one widget
 * per template control and links them for the keyboard. From then on callers reach a control by
 * its id, and widgets_ and template_.controls must stay parallel, since every lookup pairs them by
 * index. User actions come back as the signals command and notification; changes made through the
 * list and text methods run inside a Quiet scope, which holds back what notify() would send.
 */
#include "dialog_builder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <algorithm>
#include <functional>

#include "qt_text.h"

namespace platform {

namespace {

// The command that Esc and the close item send, when a control has it.
constexpr int kCancelCommand = 2;

bool isText(ControlKind kind) {
    return kind == ControlKind::leftText || kind == ControlKind::centredText;
}

// Statics and frames never take the focus; every other control is a tab stop.
bool takesFocus(ControlKind kind) {
    return !isText(kind) && kind != ControlKind::blackFrame;
}

// Plain text keeps characters such as < in a caption from being read as markup.
QLabel* makeText(const DialogControl& control, QWidget* dialog) {
    auto* label = new QLabel(toQString(control.text), dialog);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignTop | (control.kind == ControlKind::centredText ? Qt::AlignHCenter
                                                                                 : Qt::AlignLeft));
    return label;
}

QFrame* makeBlackFrame(QWidget* dialog) {
    auto* frame = new QFrame(dialog);
    frame->setFrameStyle(QFrame::Box | QFrame::Plain);
    frame->setLineWidth(1);
    QPalette palette = frame->palette();
    // A plain QFrame draws its line in the WindowText colour, so setting that keeps the frame
    // black under any colour scheme.
    palette.setColor(QPalette::WindowText, Qt::black);
    frame->setPalette(palette);
    // Drawn around other controls: clicks go through to them.
    frame->setAttribute(Qt::WA_TransparentForMouseEvents);
    return frame;
}

QComboBox* makeDropDown(const DialogControl& control, QWidget* dialog) {
    auto* combo = new QComboBox(dialog);
    if (control.kind == ControlKind::dropDown) {
        combo->setEditable(true);
        // Without this, Enter in the field would add the typed text to the list, and the indexes
        // callers hold could shift.
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setEditText(toQString(control.text));
    }
    return combo;
}

// A focus that leaves the whole window (another window is activated, a
// message box comes up) or goes to a popup stays with the control as far as
// the dialog is concerned: Windows sent no kill-focus to a control then.
bool leavesControl(const QFocusEvent& event) {
    return event.reason() != Qt::ActiveWindowFocusReason && event.reason() != Qt::PopupFocusReason;
}

// Where a text goes in a sorted list of `count` entries: before the first
// entry that is greater, regardless of case.
int sortedPlace(int count, const std::function<QString(int)>& textAt, const QString& text) {
    // The entries must already be in order. With "Anna" and "carl" present, "Bert" gets place 1; a
    // text equal to an entry goes after it.
    for (int i = 0; i < count; ++i)
        if (QString::compare(textAt(i), text, Qt::CaseInsensitive) > 0)
            return i;
    return count;
}

} // namespace

// A template without a face takes the application font at its own size and ignores fontPoints.
// "System" keeps the application font too, but at the template's size. The two old Windows
// sans-serif names become Liberation Sans, with a style hint for systems that lack it; any other
// face is asked for by name.
QFont dialogFont(const DialogTemplate& dialogTemplate) {
    QFont font = QGuiApplication::font();
    if (dialogTemplate.fontFace.empty())
        return font;
    const QString face = toQString(dialogTemplate.fontFace);
    auto is = [&face](const char* name) {
        return face.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
    };
    if (is("Helv") || is("MS Sans Serif")) {
        font = QFont(QStringLiteral("Liberation Sans"));
        font.setStyleHint(QFont::SansSerif);
    } else if (!is("System")) {
        font = QFont(face);
    }
    font.setPointSize(dialogTemplate.fontPoints);
    return font;
}

DialogBaseUnits dialogBaseUnits(const QFont& font) {
    const QFontMetrics metrics(font);
    return {metrics.averageCharWidth(), metrics.height()};
}

// The order matters: the units are measured from the dialog's font, and every size and place is
// computed from the units. linkControls() looks ahead in widgets_, so it needs all of them made.
// As a child of the dialog, this object is deleted along with it.
DialogControls::DialogControls(const DialogTemplate& dialogTemplate, QWidget* dialog)
    : QObject(dialog), template_(dialogTemplate) {
    dialog->setFont(dialogFont(template_));
    units_ = dialogBaseUnits(dialog->font());
    dialog->setWindowTitle(toQString(template_.caption));
    // A dialog embedded in another widget keeps its flags and its place; only its size comes from
    // the template.
    if (dialog->isWindow())
        shapeWindow(dialog);
    dialog->setFixedSize(dialogXToPixels(template_.rect.cx, units_),
                         dialogYToPixels(template_.rect.cy, units_));
    for (const DialogControl& control : template_.controls)
        widgets_.push_back(makeControl(control, dialog));
    linkControls();
    dialog->installEventFilter(this);
}

void DialogControls::shapeWindow(QWidget* dialog) const {
    // CustomizeWindowHint turns off Qt's default decorations, so the title, system menu and close
    // button appear only where the template's style asks for them. eventFilter() later reads the
    // close button flag to decide whether closing sends a command. Setting flags hides a visible
    // window, so this belongs before the dialog is shown.
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint;
    if (template_.style.caption)
        flags |= Qt::WindowTitleHint;
    if (template_.style.systemMenu)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (template_.style.modalFrame)
        flags |= Qt::MSWindowsFixedSizeDialogHint;
    dialog->setWindowFlags(flags);
    // The template's place is counted from the owner's client area, or from
    // the screen's corner for a window without an owner.
    QPoint origin;
    if (const QWidget* owner = dialog->parentWidget())
        origin = owner->mapToGlobal(QPoint(0, 0));
    else if (const QScreen* screen = QGuiApplication::primaryScreen())
        origin = screen->geometry().topLeft();
    // With the owner's client corner at 300, 200 on the screen and a template offset of 20 by 10
    // pixels, the window goes to 320, 210.
    dialog->move(origin + QPoint(dialogXToPixels(template_.rect.x, units_),
                                 dialogYToPixels(template_.rect.y, units_)));
}

// Builds one control as a child of the dialog, which owns it, places it and connects its signals.
// `button` is set only for push buttons and check boxes, the kinds whose click is a command.
QWidget* DialogControls::makeControl(const DialogControl& control, QWidget* dialog) {
    QWidget* widget = nullptr;
    QAbstractButton* button = nullptr;
    switch (control.kind) {
    case ControlKind::leftText:
    case ControlKind::centredText:
        widget = makeText(control, dialog);
        break;
    case ControlKind::edit:
        widget = new QLineEdit(toQString(control.text), dialog);
        break;
    case ControlKind::listBox:
        widget = new QListWidget(dialog);
        break;
    case ControlKind::dropDownList:
    case ControlKind::dropDown:
        widget = makeDropDown(control, dialog);
        break;
    case ControlKind::pushButton:
    case ControlKind::defaultPushButton: {
        auto* push = new QPushButton(toQString(control.text), dialog);
        // A focused button takes Enter, as in every dialog of the platform.
        push->setAutoDefault(true);
        push->setDefault(control.kind == ControlKind::defaultPushButton);
        widget = button = push;
        break;
    }
    case ControlKind::checkBox:
        widget = button = new QCheckBox(toQString(control.text), dialog);
        break;
    case ControlKind::blackFrame:
        widget = makeBlackFrame(dialog);
        break;
    }
    QRect place = pixelRect(control.rect);
    if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        // The template's height includes the dropped list; the closed box is
        // as high as its font makes it.
        const int closed = combo->sizeHint().height();
        // A place 120 pixels high with a closed box of 24 and lines of 16 shows (120 - 24) / 16 =
        // 6 entries. The lower bounds rule out a division by zero and keep at least one entry
        // visible when the template leaves no room for a list.
        const int itemHeight = std::max(1, QFontMetrics(combo->font()).height());
        combo->setMaxVisibleItems(std::max(1, (place.height() - closed) / itemHeight));
        place.setHeight(closed);
    }
    widget->setGeometry(place);
    // Commands do not pass through notify(), so a Quiet scope does not hold them back.
    if (button != nullptr)
        connect(button, &QAbstractButton::clicked, this,
                [this, id = control.id] { emit command(id); });
    watchControl(control, widget);
    return widget;
}

// Connects the signals that stand for Windows notification codes. textEdited comes only from the
// user's typing, not from setText(). The event filter is put on plain edit fields alone, so a
// drop-down sends no focus codes.
void DialogControls::watchControl(const DialogControl& control, QWidget* widget) {
    const int id = control.id;
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        edit->installEventFilter(this);
        connect(edit, &QLineEdit::textEdited, this, [this, id] { notify(id, EN_CHANGE); });
    } else if (auto* list = qobject_cast<QListWidget*>(widget)) {
        // The selection, not the current item: walking into a list with the
        // keyboard selects nothing.
        connect(list, &QListWidget::itemSelectionChanged, this,
                [this, id] { notify(id, LBN_SELCHANGE); });
        connect(list, &QListWidget::itemDoubleClicked, this,
                [this, id] { notify(id, LBN_DBLCLK); });
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        // Qt sends this for changes made by the program as well, which is why the methods that
        // alter a box open a Quiet scope first.
        connect(combo, &QComboBox::currentIndexChanged, this,
                [this, id] { notify(id, CBN_SELCHANGE); });
        if (QLineEdit* edit = combo->lineEdit())
            connect(edit, &QLineEdit::textEdited, this, [this, id] { notify(id, CBN_EDITCHANGE); });
    }
}

// A count instead of a flag lets scopes nest: notifications start again only when the outermost
// one ends.
DialogControls::Quiet::Quiet(DialogControls& controls) : depth_(controls.quiet_) {
    ++depth_;
}

DialogControls::Quiet::~Quiet() {
    --depth_;
}

void DialogControls::notify(int id, int code) {
    if (quiet_ == 0)
        emit notification(id, code);
}

// Makes the tab order follow the template's order, leaving out texts and frames, and ties each
// text with a mnemonic to its control.
void DialogControls::linkControls() {
    QWidget* previous = nullptr;
    for (std::size_t i = 0; i < widgets_.size(); ++i) {
        const DialogControl& control = template_.controls[i];
        if (takesFocus(control.kind)) {
            if (previous != nullptr)
                QWidget::setTabOrder(previous, widgets_[i]);
            previous = widgets_[i];
        }
        // The mnemonic of a static text moves the focus to the next tab stop.
        if (!isText(control.kind) || control.text.find('&') == std::string::npos)
            continue;
        // For a text "&Name" followed by a frame and an edit field, the frame is passed over and
        // Alt+N goes to the field. The cast to QLabel holds because makeText() builds every text
        // control.
        for (std::size_t next = i + 1; next < widgets_.size(); ++next) {
            if (takesFocus(template_.controls[next].kind)) {
                static_cast<QLabel*>(widgets_[i])->setBuddy(widgets_[next]);
                break;
            }
        }
    }
}

// If several controls share an id, the first in template order is found. An id the template does
// not have gives null.
QWidget* DialogControls::control(int id) const {
    for (std::size_t i = 0; i < widgets_.size(); ++i)
        if (template_.controls[i].id == id)
            return widgets_[i];
    return nullptr;
}

int DialogControls::idOf(const QObject* widget) const {
    for (std::size_t i = 0; i < widgets_.size(); ++i)
        if (widgets_[i] == widget)
            return template_.controls[i].id;
    return 0;
}

QRect DialogControls::pixelRect(const DialogRect& rect) const {
    const PixelRect pixels = dialogRectToPixels(rect, units_);
    return {pixels.x, pixels.y, pixels.width, pixels.height};
}

// Sorting follows the template's declaration and is done here by choosing the index; the Qt
// widgets are not told to sort. Unsorted controls pass -1 to insertString(), which appends. The
// result is the entry's index, or -1 for a control without a list.
int DialogControls::addString(int id, std::string_view text) {
    const DialogControl* declared = template_.control(id);
    if (declared == nullptr || !declared->sorted)
        return insertString(id, -1, text);
    const QString entry = toQString(text);
    if (auto* list = control<QListWidget>(id))
        return insertString(
            id,
            sortedPlace(
                list->count(), [list](int i) { return list->item(i)->text(); }, entry),
            text);
    if (auto* combo = control<QComboBox>(id))
        return insertString(
            id,
            sortedPlace(
                combo->count(), [combo](int i) { return combo->itemText(i); }, entry),
            text);
    return -1;
}

// A negative index appends, as does one equal to the count; a larger one changes nothing and gives
// -1.
int DialogControls::insertString(int id, int index, std::string_view text) {
    const Quiet quiet(*this);
    const QString entry = toQString(text);
    if (auto* list = control<QListWidget>(id)) {
        if (index > list->count())
            return -1;
        const int at = index < 0 ? list->count() : index;
        list->insertItem(at, entry);
        return at;
    }
    if (auto* combo = control<QComboBox>(id)) {
        if (index > combo->count())
            return -1;
        const int at = index < 0 ? combo->count() : index;
        // Both are read before the insertion because Qt may change them. If the user has typed
        // "Be" into an empty box and "Berlin" is inserted, Qt selects it and shows its text;
        // afterwards the index is -1 and the field reads "Be" again.
        const int selected = combo->currentIndex();
        const QString edited = combo->currentText();
        combo->insertItem(at, entry);
        // Qt selects the first entry of an empty box; Windows selects none.
        if (selected < 0) {
            combo->setCurrentIndex(-1);
            if (combo->isEditable())
                combo->setEditText(edited);
        }
        return at;
    }
    return -1;
}

// Returns the number of entries left, so 0 means the last one was removed and -1 that there was no
// such entry or list.
int DialogControls::deleteString(int id, int index) {
    const Quiet quiet(*this);
    if (auto* list = control<QListWidget>(id)) {
        if (index < 0 || index >= list->count())
            return -1;
        // takeItem() hands the item over to the caller, who has to delete it.
        delete list->takeItem(index);
        return list->count();
    }
    if (auto* combo = control<QComboBox>(id)) {
        if (index < 0 || index >= combo->count())
            return -1;
        // Removing the selected entry makes Qt move to another and show its text, so what stood in
        // the field is put back.
        const QString edited = combo->currentText();
        combo->removeItem(index);
        if (combo->isEditable())
            combo->setEditText(edited);
        return combo->count();
    }
    return -1;
}

void DialogControls::resetContent(int id) {
    // Emptying a box with a selected entry moves its index to -1, which would otherwise go out as
    // CBN_SELCHANGE.
    const Quiet quiet(*this);
    if (auto* list = control<QListWidget>(id))
        list->clear();
    if (auto* combo = control<QComboBox>(id))
        combo->clear();
}

// -1 marks a control without a list, as distinct from 0 for an empty one. Loops and range checks
// against it then find no valid index.
int DialogControls::count(int id) const {
    if (auto* list = control<QListWidget>(id))
        return list->count();
    if (auto* combo = control<QComboBox>(id))
        return combo->count();
    return -1;
}

// Compares whole entries regardless of case and gives the first match: "anna" finds "Anna" but not
// "Annabel".
int DialogControls::findStringExact(int id, std::string_view text) const {
    const QString wanted = toQString(text);
    const int entries = count(id);
    for (int i = 0; i < entries; ++i)
        if (QString::compare(toQString(itemText(id, i)), wanted, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// An index outside the list clears the selection: with three entries, 3 acts like -1. In an
// editable box the typed text is cleared as well. Returns the index now selected, or -1 for none.
int DialogControls::setCurSel(int id, int index) {
    const Quiet quiet(*this);
    const int entries = count(id);
    const int selected = index >= 0 && index < entries ? index : -1;
    if (auto* list = control<QListWidget>(id)) {
        if (selected < 0) {
            list->clearSelection();
            list->setCurrentRow(-1);
        } else {
            list->setCurrentRow(selected);
        }
    }
    if (auto* combo = control<QComboBox>(id)) {
        combo->setCurrentIndex(selected);
        if (combo->isEditable() && selected < 0)
            combo->setEditText(QString());
    }
    return selected;
}

int DialogControls::curSel(int id) const {
    if (auto* list = control<QListWidget>(id)) {
        // The selected item is asked for, not the current row, because a row can be current
        // without being selected.
        const QList<QListWidgetItem*> selected = list->selectedItems();
        return selected.isEmpty() ? -1 : list->row(selected.front());
    }
    if (auto* combo = control<QComboBox>(id))
        return combo->currentIndex();
    return -1;
}

// An empty result can mean an empty entry, an index out of range, a control without a list, or a
// text that fromQString() cannot convert.
std::string DialogControls::itemText(int id, int index) const {
    QString entry;
    if (auto* list = control<QListWidget>(id); list && index >= 0 && index < list->count())
        entry = list->item(index)->text();
    if (auto* combo = control<QComboBox>(id); combo && index >= 0 && index < combo->count())
        entry = combo->itemText(index);
    return fromQString(entry).value_or(std::string());
}

// Reaches texts, edit fields, editable boxes and buttons. A drop-down without an edit field falls
// through every branch and stays as it is, as do lists and frames; its entry is chosen with
// setCurSel().
void DialogControls::setText(int id, std::string_view text) {
    const Quiet quiet(*this);
    const QString value = toQString(text);
    QWidget* widget = control(id);
    if (auto* label = qobject_cast<QLabel*>(widget))
        label->setText(value);
    else if (auto* edit = qobject_cast<QLineEdit*>(widget))
        edit->setText(value);
    else if (auto* combo = qobject_cast<QComboBox*>(widget); combo && combo->isEditable())
        combo->setEditText(value);
    else if (auto* button = qobject_cast<QAbstractButton*>(widget))
        button->setText(value);
}

// Nothing is returned only when the conversion fails. An unknown id, a list or a frame gives an
// empty string. Unlike setText(), this also reads a drop-down without an edit field.
std::optional<std::string> DialogControls::text(int id) const {
    QWidget* widget = control(id);
    if (auto* label = qobject_cast<QLabel*>(widget))
        return fromQString(label->text());
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        return fromQString(edit->text());
    if (auto* combo = qobject_cast<QComboBox*>(widget))
        return fromQString(combo->currentText());
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        return fromQString(button->text());
    return std::string();
}

void DialogControls::enable(int id, bool enabled) {
    if (QWidget* widget = control(id))
        widget->setEnabled(enabled);
}

// Serves two kinds of watched object: the edit fields, whose focus events are reported and then
// handled as usual, and the dialog itself, whose Esc and close events become the cancel command.
// Focus codes are emitted directly and go out even inside a Quiet scope.
bool DialogControls::eventFilter(QObject* watched, QEvent* event) {
    if (watched != parent()) {
        // The edit fields' focus: sent while it moves, as Windows did, so
        // the control that has the focus now is known.
        if (event->type() == QEvent::FocusIn)
            emit notification(idOf(watched), EN_SETFOCUS);
        else if (event->type() == QEvent::FocusOut &&
                 leavesControl(*static_cast<QFocusEvent*>(event)))
            emit notification(idOf(watched), EN_KILLFOCUS);
        return false;
    }
    // Without a control of that id, Esc and closing keep the dialog's own Qt behaviour.
    if (template_.control(kCancelCommand) == nullptr)
        return false;
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        emit command(kCancelCommand);
        // Stopping the event here keeps QDialog from rejecting the dialog on Esc by itself; the
        // receiver of the command decides.
        return true;
    }
    if (event->type() == QEvent::Close) {
        // The window stays; what the command does decides whether it goes.
        event->ignore();
        // A close request for a window without a close button, for example from the window
        // manager, is dropped and no command is sent.
        if (static_cast<QWidget*>(watched)->windowFlags() & Qt::WindowCloseButtonHint)
            emit command(kCancelCommand);
        return true;
    }
    return false;
}

} // namespace platform
