/*
 * Records each request, then replies with the oldest scripted answer, or with the buttons' default
 * once the script is empty.
 */
#include "scripted_messages.h"

namespace platform {

int ScriptedMessages::showMessageBox(const MessageBoxRequest& request) {
    shown_.push_back(request);
    if (!script_.empty()) {
        int reply = script_.front();
        script_.pop_front();
        return reply;
    }
    return defaultAnswer(request.buttons);
}

} // namespace platform
