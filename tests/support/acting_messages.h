// A message seam for the boxes at which the user does something before the
// answer (puts the disk in, brings the missing file): every box runs `act`,
// is recorded and gets `reply`. Installed while it lives.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "message_seam.h"

class ActingMessages final : public platform::MessageSeam {
public:
    explicit ActingMessages(std::function<void()> act, int reply = platform::IDOK)
        : act_(std::move(act)), reply_(reply), previous_(platform::installMessageSeam(this)) {}
    ~ActingMessages() override { platform::installMessageSeam(previous_); }
    ActingMessages(const ActingMessages&) = delete;
    ActingMessages& operator=(const ActingMessages&) = delete;

    int showMessageBox(const platform::MessageBoxRequest& request) override {
        shown_.push_back(request);
        act_();
        return reply_;
    }

    const std::vector<platform::MessageBoxRequest>& shown() const { return shown_; }

private:
    std::function<void()> act_;
    int reply_;
    platform::MessageSeam* previous_;
    std::vector<platform::MessageBoxRequest> shown_;
};
