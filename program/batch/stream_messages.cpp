/*
 * Installs itself as the message seam for its lifetime and puts the previous one back at the end,
 * so nested objects must end in reverse order.
 */
#include "stream_messages.h"

#include "ansi_text.h"

namespace zorvan {

StreamMessages::StreamMessages(std::ostream& err) : err_(err) {
    previous_ = platform::installMessageSeam(this);
}

StreamMessages::~StreamMessages() {
    platform::installMessageSeam(previous_);
}

int StreamMessages::showMessageBox(const platform::MessageBoxRequest& request) {
    err_ << "zorvan: " << platform::ansiToUtf8(request.text) << '\n' << std::flush;
    return platform::defaultAnswer(request.buttons);
}

} // namespace zorvan
