// The message seam realised with QMessageBox: application-modal, without an
// owner, with the requested icon, buttons and caption.
#pragma once

#include "message_seam.h"

namespace platform {

class QtMessageSeam final : public MessageSeam {
public:
    int showMessageBox(const MessageBoxRequest& request) override;
};

} // namespace platform
