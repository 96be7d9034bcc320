// The edit window ("ZV_EDITTEXTFIELD"): the one window laid over the field
// being edited, with a multi-line edit control in the field's font and
// colour. What is typed becomes the field's text when editing ends.
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextLayout>
#include <cstring>
#include <optional>
#include <vector>

#include "edit_colours.h"
#include "fieldsto.h"
#include "fieldwin.h"
#include "form_events.h"
#include "module_names.h"
#include "qt_color.h"
#include "qt_font.h"
#include "qt_text.h"
#include "string_ids.h"
#include "twips_painter.h"
#include "util.h"
#include "view_layout.h"

namespace zorvan {

using platform::DevicePoint;
using platform::DeviceRect;
using platform::deviceRectOf;
using platform::qRectOf;

namespace {

// Place of the internal check of the edit window (module FIELDWIN).
constexpr int kNoRoomForText = 344;

// Stored texts break lines with CR LF; the edit control with LF.
QString controlTextOf(const char* stored) {
    QString text = platform::toQString(stored ? stored : "");
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// The text the edit control holds, with LF between its lines. Not
// toPlainText: that turns every no-break space into a blank.
QString documentText(const QTextDocument& document) {
    QString text = document.toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return text;
}

// Nothing when Windows-1252 cannot hold the text.
std::optional<std::string> storedTextOf(const QString& controlText) {
    QString text = controlText;
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return platform::fromQString(text);
}

bool isAnsi(const QString& text) {
    return platform::fromQString(text).has_value();
}

// The multi-line edit control of the edit window: wraps at its width, never
// scrolls, refuses what does not fit or what Windows-1252 cannot hold,
// however it comes (keys, pastes, input methods), and has no context menu:
// its right button moves the field.
class FieldEditControl final : public QPlainTextEdit {
public:
    explicit FieldEditControl(QWidget* parent) : QPlainTextEdit(parent) {
        setContextMenuPolicy(Qt::PreventContextMenu);
        setFrameStyle(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setLineWrapMode(QPlainTextEdit::WidgetWidth);
        setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        setTabChangesFocus(false);
        document()->setDocumentMargin(0);
        setContentsMargins(0, 0, 0, 0);
        setViewportMargins(0, 0, 0, 0);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        const QString typed = enter ? QStringLiteral("\n") : event->text();
        const bool inserts =
            enter || (!typed.isEmpty() && typed.at(0).isPrint()) || event->key() == Qt::Key_Tab;
        if (inserts && !event->matches(QKeySequence::Paste)) {
            const QString text = event->key() == Qt::Key_Tab ? QStringLiteral("\t") : typed;
            if (!isAnsi(text) || !fits(text)) {
                QApplication::beep();
                return;
            }
            if (enter) {
                // A plain line break: no soft breaks, no indentation.
                textCursor().insertText(QStringLiteral("\n"));
                return;
            }
        }
        QPlainTextEdit::keyPressEvent(event);
    }

    bool canInsertFromMimeData(const QMimeData* source) const override { return source->hasText(); }

    void insertFromMimeData(const QMimeData* source) override {
        const QString text = source->text();
        if (!isAnsi(text) || !fits(text)) {
            QApplication::beep();
            return;
        }
        textCursor().insertText(text);
    }

    // Dead keys, compose sequences and input methods hand over their text
    // here, around the keys.
    void inputMethodEvent(QInputMethodEvent* event) override {
        const QString committed = event->commitString();
        if (!committed.isEmpty() && (!isAnsi(committed) || !fits(committed))) {
            QApplication::beep();
            QInputMethodEvent refused(event->preeditString(), event->attributes());
            QPlainTextEdit::inputMethodEvent(&refused);
            event->accept();
            return;
        }
        QPlainTextEdit::inputMethodEvent(event);
    }

private:
    // Whether the text with `inserted` in place of the selection still fits
    // into the lines the window can show.
    bool fits(const QString& inserted) const {
        const QTextCursor cursor = textCursor();
        const QString current = documentText(*document());
        const QString candidate =
            current.left(cursor.selectionStart()) + inserted + current.mid(cursor.selectionEnd());
        const int lineHeight = fontMetrics().lineSpacing();
        const int maxLines = lineHeight > 0 ? std::max(1, viewport()->height() / lineHeight) : 1;
        return countLines(candidate) <= maxLines;
    }

    int countLines(const QString& text) const {
        QTextOption option = document()->defaultTextOption();
        option.setWrapMode(wordWrapMode());
        option.setTabStopDistance(tabStopDistance());
        const qreal width = viewport()->width();
        int lines = 0;
        for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
            QTextLayout layout(paragraph, font());
            layout.setTextOption(option);
            layout.beginLayout();
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                line.setLineWidth(width);
                ++lines;
            }
            layout.endLayout();
        }
        return lines;
    }
};

// A focus change that a menu made: opening or closing a popup, or Alt
// giving the menu bar the keyboard. On the system this was made for the
// focus stays where it is while a menu is used.
bool byMenu(const QFocusEvent* event) {
    return event->reason() == Qt::PopupFocusReason || event->reason() == Qt::MenuBarFocusReason;
}

// The shared edit window: the edit control inside a sizing frame that the
// user drags to resize the field.
class EditTextField final : public QWidget {
public:
    explicit EditTextField(QWidget* mainWindow)
        : QWidget(mainWindow), control(new FieldEditControl(this)) {
        setObjectName(QString::fromLatin1(editTextFieldClassName()));
        setAttribute(Qt::WA_ShowWithoutActivating);
        setMouseTracking(true);
        setFocusProxy(control);
        control->installEventFilter(this);
        control->viewport()->installEventFilter(this);
        QObject::connect(control, &QPlainTextEdit::textChanged, this, [this] {
            if (!settingText && parentWidget())
                QCoreApplication::postEvent(
                    parentWidget(), new FormEvent(WM_COMMAND_NOTIFY, this, nullptr, {}, EN_CHANGE));
        });
        hide();
    }

    Field* field = nullptr;
    QPointer<QWidget> fieldWindow;
    FieldEditControl* control;
    bool settingText = false;
    // The control's text as the field holds it (brought in, or last
    // stored): while it reads the same, the field's own bytes stay as they
    // are.
    QString shownText;

    void setText(const char* stored) {
        settingText = true;
        control->setPlainText(controlTextOf(stored));
        control->document()->clearUndoRedoStacks();
        shownText = documentText(*control->document());
        settingText = false;
    }

protected:
    bool event(QEvent* event) override {
        switch (static_cast<int>(event->type())) {
        case FM_EDITHIDDEN:
            if (parentWidget())
                QCoreApplication::postEvent(
                    parentWidget(),
                    new FormEvent(WM_COMMAND_NOTIFY, this, nullptr, {}, FN_FORGETEDIT));
            return true;
        case FM_ATTACHFIELD: {
            auto* attach = static_cast<FormEvent*>(event);
            field = attach->field;
            fieldWindow = attach->window;
            return true;
        }
        default:
            return QWidget::event(event);
        }
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (moving && event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::RightButton)
            endMove();
        if (watched == control && event->type() == QEvent::FocusIn) {
            // Closing a menu gives back a focus that never left on the
            // system this was made for.
            if (field && parentWidget() && !byMenu(static_cast<QFocusEvent*>(event)))
                QCoreApplication::postEvent(parentWidget(),
                                            new FormEvent(FM_EDITFOCUS, this, field));
        } else if (watched == control && event->type() == QEvent::FocusOut) {
            // Opening a menu takes no focus on the system this was made for.
            if (field && !byMenu(static_cast<QFocusEvent*>(event)))
                textFieldEditOff(field, this);
        } else if (watched == control->viewport() && event->type() == QEvent::MouseButtonPress) {
            auto* press = static_cast<QMouseEvent*>(event);
            if (press->button() == Qt::RightButton && field)
                beginMove(control->viewport()->mapTo(this, press->position().toPoint()));
        }
        return QWidget::eventFilter(watched, event);
    }

    void resizeEvent(QResizeEvent*) override {
        control->setGeometry(
            rect().adjusted(frameSizes().theWidthOfFrame, frameSizes().theHeightOfFrame,
                            -frameSizes().theWidthOfFrame, -frameSizes().theHeightOfFrame));
        if (field && !(field->flags & CoreField::dragging) && parentWidget())
            QCoreApplication::postEvent(parentWidget(), new FormEvent(FM_FIELDSIZED, this, field));
    }

    void paintEvent(QPaintEvent*) override {
        // The sizing frame.
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Button));
        painter.setPen(palette().color(QPalette::Dark));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        painter.drawRect(
            rect().adjusted(frameSizes().theWidthOfFrame - 1, frameSizes().theHeightOfFrame - 1,
                            -frameSizes().theWidthOfFrame, -frameSizes().theHeightOfFrame));
    }

    // Dragging the frame resizes the window.
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) {
            edges = edgesAt(event->position().toPoint());
            pressGlobal = event->globalPosition().toPoint();
            pressGeometry = geometry();
        }
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        if (!(event->buttons() & Qt::LeftButton) || !edges) {
            const Qt::Edges at = edgesAt(event->position().toPoint());
            setCursor((at & (Qt::LeftEdge | Qt::RightEdge)) && (at & (Qt::TopEdge | Qt::BottomEdge))
                          ? ((at == (Qt::LeftEdge | Qt::TopEdge) ||
                              at == (Qt::RightEdge | Qt::BottomEdge))
                                 ? Qt::SizeFDiagCursor
                                 : Qt::SizeBDiagCursor)
                      : (at & (Qt::LeftEdge | Qt::RightEdge)) ? Qt::SizeHorCursor
                      : at                                    ? Qt::SizeVerCursor
                                                              : Qt::ArrowCursor);
            return;
        }
        const QPoint d = event->globalPosition().toPoint() - pressGlobal;
        QRect g = pressGeometry;
        const int minW = 2 * frameSizes().theWidthOfFrame + 4;
        const int minH = 2 * frameSizes().theHeightOfFrame + 4;
        if (edges & Qt::LeftEdge)
            g.setLeft(std::min(g.left() + d.x(), g.right() - minW));
        if (edges & Qt::RightEdge)
            g.setRight(std::max(g.right() + d.x(), g.left() + minW));
        if (edges & Qt::TopEdge)
            g.setTop(std::min(g.top() + d.y(), g.bottom() - minH));
        if (edges & Qt::BottomEdge)
            g.setBottom(std::max(g.bottom() + d.y(), g.top() + minH));
        setGeometry(g);
    }
    void mouseReleaseEvent(QMouseEvent*) override { edges = {}; }

private:
    // The right button moves the field: the main window follows the mouse
    // while the field's `dragging` flag is set. The release ends the move
    // whichever window it reaches, so the flag never outlives the button.
    void beginMove(QPoint at) {
        field->flags |= CoreField::dragging;
        movedField = field;
        if (!moving) {
            moving = true;
            qApp->installEventFilter(this);
        }
        if (parentWidget()) {
            FormEvent begin(FM_BEGINMOVE, this, nullptr, at);
            QCoreApplication::sendEvent(parentWidget(), &begin);
        }
    }
    void endMove() {
        moving = false;
        qApp->removeEventFilter(this);
        if (movedField)
            movedField->flags &= static_cast<std::uint8_t>(~CoreField::dragging);
        movedField = nullptr;
        // The repaint places the field's window again.
        if (parentWidget())
            parentWidget()->update();
    }

    Qt::Edges edgesAt(QPoint p) const {
        Qt::Edges at;
        if (p.x() < frameSizes().theWidthOfFrame)
            at |= Qt::LeftEdge;
        if (p.x() >= width() - frameSizes().theWidthOfFrame)
            at |= Qt::RightEdge;
        if (p.y() < frameSizes().theHeightOfFrame)
            at |= Qt::TopEdge;
        if (p.y() >= height() - frameSizes().theHeightOfFrame)
            at |= Qt::BottomEdge;
        return at;
    }

    Qt::Edges edges;
    QPoint pressGlobal;
    QRect pressGeometry;
    bool moving = false;
    Field* movedField = nullptr;
};

QPointer<EditTextField> editWnd;

// The field's font and colour in the edit control: the colours the main
// window gives it are the field's colour on the window colour.
void showFieldLook(EditTextField& edit, TextField& field) {
    QPalette colours = edit.control->palette();
    const platform::ColorRef c = textFieldGetColor(&field);
    colours.setColor(QPalette::Text, platform::qColorOf(c));
    colours.setColor(QPalette::Base, Qt::white);
    edit.control->setPalette(colours);
    QWidget* pageArea = edit.parentWidget();
    edit.control->setFont(fieldScreenFont(&field, pageArea));
    edit.control->setTabStopDistance(
        twipsToDevice(textFieldTabDistance(&field), platform::twipsMappingOf(*pageArea)));
}

// The field the edit window shows while it is being edited, or null.
TextField* editedField() {
    if (!editWnd || !editWnd->field || !(editWnd->field->flags & CoreField::editing))
        return nullptr;
    return asTextField(editWnd->field);
}

} // namespace
void textFieldEditInit(QWidget* mainWindow) {
    if (!editWnd)
        editWnd = new EditTextField(mainWindow);
}

void textFieldEditExit() {
    if (!editWnd)
        return;
    // A field being edited keeps what was typed into it.
    if (editWnd->field && (editWnd->field->flags & CoreField::editing))
        textFieldEditOff(editWnd->field, editWnd);
    editWnd->field = nullptr;
    delete editWnd.data();
}

void textFieldEditOn(Field* field, QWidget* fieldWindow) {
    if (!field || !fieldWindow)
        return;
    field->flags |= CoreField::editing;
    DeviceRect area = deviceRectOf(fieldWindow->geometry());
    shrinkRectBy(area, frameSizes().theWidthOfBorder, frameSizes().theHeightOfBorder);
    widenRectBy(area, frameSizes().theWidthOfFrame, frameSizes().theHeightOfFrame);
    if (!editWnd)
        textFieldEditInit(fieldWindow->parentWidget());

    FormEvent attach(FM_ATTACHFIELD, fieldWindow, field);
    QCoreApplication::sendEvent(editWnd, &attach);
    editWnd->setGeometry(qRectOf(area));

    if (TextField* textField = fieldForEditColours(editWnd)) {
        showFieldLook(*editWnd, *textField);
        editWnd->setText(textField->text);
    }
    fieldWindow->hide();
    editWnd->raise();
    editWnd->show();
    editWnd->control->setFocus(Qt::OtherFocusReason);
}

void textFieldStoreEdit(Field* field, QWidget* editWindow) {
    auto* edit = dynamic_cast<EditTextField*>(editWindow);
    TextField* textField = asTextField(field);
    if (!edit || !textField)
        return;
    const QString shown = documentText(*edit->control->document());
    if (shown == edit->shownText)
        return; // unchanged: the field keeps its bytes
    const std::optional<std::string> text = storedTextOf(shown);
    if (!text)
        return; // never in the control; were it there, the field keeps its text
    if (text->empty()) {
        textFieldResetText(textField);
    } else if (textFieldSetTextLength(textField, static_cast<int>(text->size()) + 1) != 0) {
        printInternError(kMsgInternalError, kModuleFieldWindow, kNoRoomForText);
        return;
    } else {
        std::memcpy(textField->text, text->c_str(), text->size() + 1);
    }
    edit->shownText = shown;
}

void textFieldEditOff(Field* field, QWidget* editWindow) {
    auto* edit = dynamic_cast<EditTextField*>(editWindow);
    if (!field || !edit)
        return;
    field->flags &= static_cast<std::uint8_t>(~CoreField::editing);
    textFieldStoreEdit(field, editWindow);
    DeviceRect area = deviceRectOf(edit->geometry());
    shrinkRectBy(area, frameSizes().theWidthOfFrame, frameSizes().theHeightOfFrame);
    widenRectBy(area, frameSizes().theWidthOfBorder, frameSizes().theHeightOfBorder);
    if (edit->fieldWindow) {
        edit->fieldWindow->setGeometry(qRectOf(area));
        edit->fieldWindow->update();
    }
    edit->hide();
}

void textFieldEditDetach() {
    if (!editWnd)
        return;
    FormEvent detach(FM_ATTACHFIELD, nullptr, nullptr);
    QCoreApplication::sendEvent(editWnd, &detach);
    editWnd->hide();
}

void textFieldEditReload() {
    if (TextField* field = editedField())
        editWnd->setText(field->text);
}

void textFieldEditRestyle() {
    if (TextField* field = editedField())
        showFieldLook(*editWnd, *field);
}

Field* textFieldGetPointer(QWidget* window) {
    auto* edit = dynamic_cast<EditTextField*>(window);
    return edit ? edit->field : nullptr;
}

QWidget* textFieldGetWnd(QWidget* window) {
    if (auto* edit = dynamic_cast<EditTextField*>(window))
        return edit->fieldWindow;
    return window;
}

QWidget* fieldGetEdit(Field*) {
    return editWnd;
}

void fieldResetEdit() {
    if (editWnd)
        editWnd->hide();
}

QPlainTextEdit* fieldEditControl() {
    return editWnd ? editWnd->control : nullptr;
}

} // namespace zorvan
