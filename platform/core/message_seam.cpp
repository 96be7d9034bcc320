#include "message_seam.h"

#include <cstdio>

#include "ansi_text.h"

namespace platform {
namespace {

class StderrSeam final : public MessageSeam {
public:
    int showMessageBox(const MessageBoxRequest& request) override {
        std::fprintf(stderr, "[%s] %s\n", ansiToUtf8(request.caption).c_str(),
                     ansiToUtf8(request.text).c_str());
        return defaultAnswer(request.buttons);
    }
};

StderrSeam theFallback;
MessageSeam* theSeam = nullptr;

} // namespace

int defaultAnswer(BoxButtons buttons) {
    switch (buttons) {
    case BoxButtons::Ok:
        return IDOK;
    case BoxButtons::YesNo:
        return IDYES;
    case BoxButtons::OkCancel:
    case BoxButtons::RetryCancel:
        return IDCANCEL;
    }
    return 0;
}

MessageSeam& messageSeam() {
    return theSeam ? *theSeam : theFallback;
}

// Null as the previous value means the fallback was in force; nested installers hand it back in
// reverse order.
MessageSeam* installMessageSeam(MessageSeam* seam) {
    MessageSeam* previous = theSeam;
    theSeam = seam;
    return previous;
}

} // namespace platform
