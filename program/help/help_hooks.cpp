#include "help_hooks.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>

#include "help.h"

namespace zorvan {

HelpHooks::HelpHooks(QWidget* mainWindow) : mainWindow_(mainWindow) {
    qApp->installEventFilter(this);
    outer_ = platform::installDialogHelpHandler([this](QWidget*) {
        // The dialogs' help goes to the main window, which shows the topic
        // of the dialog's command.
        helpOnDialog(mainWindow_);
    });
}

HelpHooks::~HelpHooks() {
    qApp->removeEventFilter(this);
    platform::installDialogHelpHandler(std::move(outer_));
}

QAbstractButton* HelpHooks::helpButtonOf(QWidget* dialog) {
    const QKeySequence altH(Qt::ALT | Qt::Key_H);
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
        if (button->isVisible() && button->isEnabled() &&
            QKeySequence::mnemonic(button->text()) == altH)
            return button;
    return nullptr;
}

bool HelpHooks::eventFilter(QObject* watched, QEvent* event) {
    // Only F1 pressed in a dialog, and only once: the key reaches the widget
    // with the focus and then, unhandled, its parents.
    if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_F1 ||
        !watched->isWidgetType())
        return false;
    auto* receiver = static_cast<QWidget*>(watched);
    QWidget* focus = QApplication::focusWidget();
    if (focus ? receiver != focus : !receiver->isWindow())
        return false;
    QWidget* window = receiver->window();
    if (window == mainWindow_ || !window->isWindow() ||
        (window->windowFlags() & Qt::WindowType_Mask) != Qt::Dialog)
        return false;
    // As Alt+H would: the button whose access key is H.
    if (QAbstractButton* help = helpButtonOf(window))
        QMetaObject::invokeMethod(help, &QAbstractButton::click, Qt::QueuedConnection);
    // F1 itself goes on as it came.
    return false;
}

} // namespace zorvan
