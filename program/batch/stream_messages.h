// The message seam of a run without a window: every box becomes a line
// "zorvan: ..." on the error stream, answered as nobody answers it.
#pragma once

#include <ostream>

#include "message_seam.h"

namespace zorvan {

class StreamMessages final : public platform::MessageSeam {
public:
    explicit StreamMessages(std::ostream& err);
    ~StreamMessages() override;
    StreamMessages(const StreamMessages&) = delete;
    StreamMessages& operator=(const StreamMessages&) = delete;

    int showMessageBox(const platform::MessageBoxRequest& request) override;

private:
    std::ostream& err_;
    platform::MessageSeam* previous_ = nullptr;
};

} // namespace zorvan
