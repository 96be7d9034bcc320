// The message seam realised with QMessageBox: application-modal, without an
// owner, with the requested icon, buttons and caption.
#pragma once

#include <QString>
#include <string_view>

#include "message_seam.h"

namespace platform {

// The title a box or dialog shows for `caption`; an empty caption gives an
// empty title bar, not the application's name.
QString windowTitleFor(std::string_view caption);

class QtMessageSeam final : public MessageSeam {
public:
    int showMessageBox(const MessageBoxRequest& request) override;
};

} // namespace platform
