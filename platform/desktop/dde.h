// Dynamic Data Exchange between windows of one process: the messages of a
// conversation are Qt events, sent or posted between QObjects as the
// Windows messages were between windows. Servers register themselves, so
// that a connection request can be sent to all of them.
#pragma once

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <string>
#include <string_view>

namespace platform {

// WM_DDE_INITIATE … WM_DDE_EXECUTE (0x3E0 … 0x3E8), in their order.
inline constexpr int kDdeFirst = QEvent::User + 0x3E0;
inline constexpr int kDdeInitiate = kDdeFirst;
inline constexpr int kDdeTerminate = kDdeFirst + 1;
inline constexpr int kDdeAck = kDdeFirst + 4;
inline constexpr int kDdeData = kDdeFirst + 5;
inline constexpr int kDdeExecute = kDdeFirst + 8;
inline constexpr int kDdeLast = kDdeExecute;

// The positive-acknowledgement bit of WM_DDE_ACK.
inline constexpr int kDdeAckPositive = 0x8000;

class DdeEvent : public QEvent {
public:
    DdeEvent(int type, QObject* sender) : QEvent(static_cast<QEvent::Type>(type)), from(sender) {}

    static bool isDde(const QEvent* event) {
        return event->type() >= kDdeFirst && event->type() <= kDdeLast;
    }

    QPointer<QObject> from;  // wParam: the window that sent the message
    std::string application; // INITIATE and its ACK
    std::string topic;       // INITIATE and its ACK
    int status = 0;          // ACK: kDdeAckPositive or 0
    std::string command;     // EXECUTE
};

// A window that answers connection requests. It is in the list of servers
// for its whole life.
class DdeServer : public QObject {
public:
    DdeServer();
    ~DdeServer() override;
    DdeServer(const DdeServer&) = delete;
    DdeServer& operator=(const DdeServer&) = delete;
};

// Sends WM_DDE_INITIATE from `client` to every server, each handling it
// before the call returns, as SendMessage to all top-level windows did.
void ddeInitiate(QObject* client, std::string_view application, std::string_view topic);

// Dispatches the DDE messages waiting in the queue, and only those.
void dispatchPostedDde();

} // namespace platform
