// The messages the field windows and the main window exchange, as Qt events.
// "Sent" ones are delivered with QCoreApplication::sendEvent (handled before
// the call returns), "posted" ones with postEvent (handled after the event in
// progress); the order matters.
#pragma once

#include <QEvent>
#include <QPoint>
#include <QPointer>
#include <QWidget>

namespace zorvan {

struct Field;

enum FormEventType : int {
    FM_BEGINMOVE = QEvent::User,          // edit window to main window, sent
    FM_EDITHIDDEN = QEvent::User + 1,     // field display to the edit window, sent
    FM_FIELDSIZED = QEvent::User + 2,     // edit window to main window, posted
    FM_ATTACHFIELD = QEvent::User + 3,    // to the edit window, sent
    FM_EDITFOCUS = QEvent::User + 4,      // edit window to main window, posted
    WM_COMMAND_NOTIFY = QEvent::User + 5, // a control's notification, posted
};

// Notification codes of WM_COMMAND_NOTIFY.
constexpr int EN_CHANGE = 0x0300;
constexpr int FN_FORGETEDIT = 0x0401;

class FormEvent : public QEvent {
public:
    FormEvent(FormEventType type, QWidget* window, Field* field, QPoint position = {}, int code = 0)
        : QEvent(static_cast<QEvent::Type>(type)), window(window), field(field), position(position),
          code(code) {}

    // The window the event names; null once that window has been destroyed.
    QPointer<QWidget> window;
    Field* field;
    QPoint position;
    int code;
};

} // namespace zorvan
