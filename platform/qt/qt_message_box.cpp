#include "qt_message_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>

#include "qt_text.h"

namespace platform {
namespace {

QMessageBox::Icon qtIcon(BoxIcon icon) {
    switch (icon) {
    case BoxIcon::Exclamation:
        return QMessageBox::Warning;
    case BoxIcon::Stop:
        return QMessageBox::Critical;
    case BoxIcon::Question:
        return QMessageBox::Question;
    case BoxIcon::Information:
        return QMessageBox::Information;
    case BoxIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons qtButtons(BoxButtons buttons) {
    switch (buttons) {
    case BoxButtons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case BoxButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case BoxButtons::RetryCancel:
        return QMessageBox::Retry | QMessageBox::Cancel;
    case BoxButtons::Ok:
        break;
    }
    return QMessageBox::Ok;
}

int answerOf(int qtButton) {
    switch (qtButton) {
    case QMessageBox::Ok:
        return IDOK;
    case QMessageBox::Yes:
        return IDYES;
    case QMessageBox::No:
        return IDNO;
    case QMessageBox::Retry:
        return IDRETRY;
    case QMessageBox::Cancel:
        return IDCANCEL;
    default:
        return 0;
    }
}

} // namespace

QString windowTitleFor(std::string_view caption) {
    // Qt puts the application's name into a title bar whose title is empty;
    // a single space keeps the bar visibly empty.
    return caption.empty() ? QStringLiteral(" ") : toWindowTitle(caption);
}

int QtMessageSeam::showMessageBox(const MessageBoxRequest& request) {
    if (!QApplication::instance())
        return 0;
    // A widget destroyed while the box is open clears the pointer, so the
    // focus only goes back to a window that still exists.
    QPointer<QWidget> hadFocus = QApplication::focusWidget();

    QMessageBox box(qtIcon(request.icon), windowTitleFor(request.caption), toQString(request.text),
                    qtButtons(request.buttons), nullptr);
    box.setWindowModality(Qt::ApplicationModal);
    // Texts carry file names and other outside text: a name like "a<b>c.dat"
    // must show as it is, never as markup.
    box.setTextFormat(Qt::PlainText);
    // Escape answers the box's cancelling button, as on Windows.
    if (request.buttons == BoxButtons::Ok)
        box.setEscapeButton(QMessageBox::Ok);
    const int reply = answerOf(box.exec());

    if (request.focus == FocusAfterBox::Restore && hadFocus)
        hadFocus->setFocus();
    return reply;
}

} // namespace platform
