// A message seam for tests: records every box and answers from a script.
#pragma once

#include <deque>
#include <vector>

#include "message_seam.h"

namespace platform {

class ScriptedMessages final : public MessageSeam {
public:
    ScriptedMessages() { previous_ = installMessageSeam(this); }
    ~ScriptedMessages() override { installMessageSeam(previous_); }
    ScriptedMessages(const ScriptedMessages&) = delete;
    ScriptedMessages& operator=(const ScriptedMessages&) = delete;

    // Queues the answers of the next boxes. A box without a queued answer
    // gets defaultAnswer.
    void answer(int reply) { script_.push_back(reply); }

    int showMessageBox(const MessageBoxRequest& request) override;

    const std::vector<MessageBoxRequest>& shown() const { return shown_; }
    // The last box shown. Asking when no box came is a failed expectation,
    // not a crash: it throws std::logic_error, which fails the test that asked.
    const MessageBoxRequest& last() const;
    void clear() { shown_.clear(); }

private:
    std::deque<int> script_;
    std::vector<MessageBoxRequest> shown_;
    MessageSeam* previous_ = nullptr;
};

} // namespace platform
