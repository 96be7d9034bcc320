/*
 * Builds a dialog's widgets from its template and turns clicks, Esc and closing into command
 * signals. The constructor runs in a fixed order: the font gives the base units, from which the
 * window's place, its size and the control rectangles are computed; then the controls are made,
 * and they are linked once all exist. `widgets_` and `template_.controls` run in parallel, entry i
 * of one belonging to entry i of the other, and the lookups by id or by widget rely on this. Qt
 * owns the widgets through the dialog, so nothing is deleted here.
 */
#include "dialog_builder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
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

QLabel* makeText(const DialogControl& control, QWidget* dialog) {
    auto* label = new QLabel(toQString(control.text), dialog);
    // Left to guess, the label would show a text that looks like it holds tags as markup.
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
    // A plain box is drawn in the palette's WindowText colour, so black has to be set there.
    palette.setColor(QPalette::WindowText, Qt::black);
    frame->setPalette(palette);
    // Drawn around other controls: clicks go through to them.
    frame->setAttribute(Qt::WA_TransparentForMouseEvents);
    return frame;
}

QComboBox* makeDropDown(const DialogControl& control, QWidget* dialog) {
    auto* combo = new QComboBox(dialog);
    if (control.kind == ControlKind::dropDown) {
        // Editable comes first: without a line edit the text set below would be dropped. NoInsert
        // keeps Enter from adding what was typed to the entries.
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setEditText(toQString(control.text));
    }
    return combo;
}

// Where a text goes in a sorted list of `count` entries: before the first
// entry that is greater, regardless of case.
int sortedPlace(int count, const std::function<QString(int)>& textAt, const QString& text) {
    // The entries must already be in this order. An equal text goes behind its equals: with "Anna"
    // and "Berta" present, "ANNA" gets place 1.
    for (int i = 0; i < count; ++i)
        if (QString::compare(textAt(i), text, Qt::CaseInsensitive) > 0)
            return i;
    return count;
}

} // namespace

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
    // Qt wants a point size above 0; parseDialogResource accepts a FONT line with 1 or more.
    font.setPointSize(dialogTemplate.fontPoints);
    return font;
}

DialogBaseUnits dialogBaseUnits(const QFont& font) {
    const QFontMetrics metrics(font);
    return {metrics.averageCharWidth(), metrics.height()};
}

DialogControls::DialogControls(const DialogTemplate& dialogTemplate, QWidget* dialog)
    : QObject(dialog), template_(dialogTemplate) {
    dialog->setFont(dialogFont(template_));
    units_ = dialogBaseUnits(dialog->font());
    dialog->setWindowTitle(toQString(template_.caption));
    // A dialog embedded in another widget keeps its flags and its place.
    if (dialog->isWindow())
        shapeWindow(dialog);
    dialog->setFixedSize(dialogXToPixels(template_.rect.cx, units_),
                         dialogYToPixels(template_.rect.cy, units_));
    // Children made inside a widget that is already on screen stay hidden until they are shown
    // themselves, so build before showing the dialog.
    for (const DialogControl& control : template_.controls)
        widgets_.push_back(makeControl(control, dialog));
    linkControls();
    dialog->installEventFilter(this);
}

void DialogControls::shapeWindow(QWidget* dialog) const {
    // CustomizeWindowHint switches off Qt's default title bar hints, so the frame gets just what
    // the style asks for. Changing the flags hides a visible window, another reason to build
    // before showing it.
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
    dialog->move(origin + QPoint(dialogXToPixels(template_.rect.x, units_),
                                 dialogYToPixels(template_.rect.y, units_)));
}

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
        // With a template height of 100 pixels, a closed box of 24 and lines of 15, (100 - 24) /
        // 15 = 5 entries show. Both limits of 1 matter: this one keeps the divisor from being 0,
        // the next leaves one entry visible when the template's height is no more than the closed
        // box.
        const int itemHeight = std::max(1, QFontMetrics(combo->font()).height());
        combo->setMaxVisibleItems(std::max(1, (place.height() - closed) / itemHeight));
        place.setHeight(closed);
    }
    widget->setGeometry(place);
    // The clicked signal comes from the user or from click(), not from setChecked(), so code that
    // presets a check box sends no command.
    if (button != nullptr)
        connect(button, &QAbstractButton::clicked, this,
                [this, id = control.id] { emit command(id); });
    return widget;
}

void DialogControls::linkControls() {
    QWidget* previous = nullptr;
    for (std::size_t i = 0; i < widgets_.size(); ++i) {
        const DialogControl& control = template_.controls[i];
        if (takesFocus(control.kind)) {
            // The order is chained pair by pair; texts and frames in between are passed over.
            if (previous != nullptr)
                QWidget::setTabOrder(previous, widgets_[i]);
            previous = widgets_[i];
        }
        // The mnemonic of a static text moves the focus to the next tab stop.
        if (!isText(control.kind) || control.text.find('&') == std::string::npos)
            continue;
        // The search starts behind the text, so a text with no tab stop after it gets no buddy.
        // The cast holds because makeControl makes a QLabel for both text kinds.
        for (std::size_t next = i + 1; next < widgets_.size(); ++next) {
            if (takesFocus(template_.controls[next].kind)) {
                static_cast<QLabel*>(widgets_[i])->setBuddy(widgets_[next]);
                break;
            }
        }
    }
}

QWidget* DialogControls::control(int id) const {
    // The parser lets ids repeat; the first match wins here, as in DialogTemplate::control.
    for (std::size_t i = 0; i < widgets_.size(); ++i)
        if (template_.controls[i].id == id)
            return widgets_[i];
    return nullptr;
}

int DialogControls::idOf(const QObject* widget) const {
    // Compared by pointer alone: the line edit inside an editable drop-down is not the control
    // itself and gives 0.
    for (std::size_t i = 0; i < widgets_.size(); ++i)
        if (widgets_[i] == widget)
            return template_.controls[i].id;
    return 0;
}

QRect DialogControls::pixelRect(const DialogRect& rect) const {
    const PixelRect pixels = dialogRectToPixels(rect, units_);
    return {pixels.x, pixels.y, pixels.width, pixels.height};
}

int DialogControls::addString(int id, std::string_view text) {
    // Used below without a null check: a widget found for `id` stems from a control of the
    // template, and both searches stop at the first match, so they mean the same control.
    const DialogControl* declared = template_.control(id);
    const QString entry = toQString(text);
    if (auto* list = control<QListWidget>(id)) {
        const int at =
            declared->sorted
                ? sortedPlace(
                      list->count(), [list](int i) { return list->item(i)->text(); }, entry)
                : list->count();
        list->insertItem(at, entry);
        // The index holds for the moment: a later entry sorted in before this one moves it up.
        return at;
    }
    if (auto* combo = control<QComboBox>(id)) {
        const int at = declared->sorted ? sortedPlace(
                                              combo->count(),
                                              [combo](int i) { return combo->itemText(i); }, entry)
                                        : combo->count();
        combo->insertItem(at, entry);
        return at;
    }
    return -1;
}

bool DialogControls::eventFilter(QObject* watched, QEvent* event) {
    // Esc reaches the dialog after the focused control has let it pass, so a control that uses the
    // key keeps it. Without a control 2 the dialog's own handling stays in force.
    if (watched != parent() || template_.control(kCancelCommand) == nullptr)
        return false;
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        emit command(kCancelCommand);
        return true;
    }
    // A close event counts as accepted unless it is ignored, so returning true alone would let the
    // window go. QWidget::close() called from code arrives here too and is refused; the command's
    // handler has to end the dialog by other means.
    if (event->type() == QEvent::Close) {
        // The window stays; what the command does decides whether it goes.
        event->ignore();
        if (static_cast<QWidget*>(watched)->windowFlags() & Qt::WindowCloseButtonHint)
            emit command(kCancelCommand);
        return true;
    }
    return false;
}

} // namespace platform
