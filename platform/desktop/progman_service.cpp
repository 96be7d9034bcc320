/*
 * Serves DDE events as PROGMAN. event() sorts them by type: an initiate is acknowledged if the
 * names fit and the menu is reachable, an execute runs its command through menu_ and reports the
 * result, and a terminate is returned to the client. The class itself records no open
 * conversations.
 */
#include "progman_service.h"

#include <QCoreApplication>
#include <cctype>

namespace platform {
namespace {

constexpr std::string_view kService = "PROGMAN";

// An empty name asks for any service or topic.
bool names(std::string_view asked, std::string_view name) {
    if (asked.empty())
        return true;
    if (asked.size() != name.size())
        return false;
    // Only the asked name is raised to upper case, so `name` must already be in capitals.
    for (std::size_t k = 0; k < asked.size(); ++k)
        if (std::toupper(static_cast<unsigned char>(asked[k])) != name[k])
            return false;
    return true;
}

} // namespace

ProgmanService::ProgmanService(DesktopHomes homes) : menu_(std::move(homes)) {}

bool ProgmanService::event(QEvent* event) {
    if (!DdeEvent::isDde(event))
        return DdeServer::event(event);
    const auto* message = static_cast<const DdeEvent*>(event);
    QObject* client = message->from.data();
    // With no client left to answer, a command in the event is not run either.
    if (client == nullptr)
        return true;
    switch (static_cast<int>(event->type())) {
    case kDdeInitiate:
        // No reachable desktop: no answer, as when Program Manager is not
        // running.
        if (names(message->application, kService) && names(message->topic, kService) &&
            menu_.reachable()) {
            // sendEvent delivers before it returns and leaves ownership here, so this answer may
            // live on the stack; postEvent takes over the heap objects below.
            DdeEvent answer(kDdeAck, this);
            answer.application = kService;
            answer.topic = kService;
            QCoreApplication::sendEvent(client, &answer);
        }
        return true;
    case kDdeExecute: {
        auto* answer = new DdeEvent(kDdeAck, this);
        answer->status = menu_.execute(message->command) ? kDdeAckPositive : 0;
        QCoreApplication::postEvent(client, answer);
        return true;
    }
    case kDdeTerminate:
        QCoreApplication::postEvent(client, new DdeEvent(kDdeTerminate, this));
        return true;
    default:
        return true;
    }
}

} // namespace platform
