/*
 * Records each box before answering it, so boxes answered by default are recorded too.
 */
#include "scripted_messages.h"

#include <stdexcept>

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

// The reference points into shown_; another box or clear() can invalidate it.
const MessageBoxRequest& ScriptedMessages::last() const {
    if (shown_.empty())
        throw std::logic_error("no message box was shown");
    return shown_.back();
}

} // namespace platform
