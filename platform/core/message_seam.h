// Every message box of the system goes through this seam. The program
// installs the Qt implementation at start; tests install a scripted one that
// records each box and answers from a script, so no test ever blocks on a
// real dialog.
#pragma once

#include <string>

namespace platform {

enum class BoxIcon { None, Exclamation, Stop, Question, Information };
enum class BoxButtons { Ok, OkCancel, YesNo, RetryCancel };

// The answers carry the values of the Windows dialog identifiers, which the
// rest of the system compares against.
enum BoxAnswer : int { IDOK = 1, IDCANCEL = 2, IDRETRY = 4, IDYES = 6, IDNO = 7 };

enum class FocusAfterBox { LeaveAlone, Restore };

struct MessageBoxRequest {
    std::string text;    // Windows-1252 bytes
    std::string caption; // Windows-1252 bytes; empty means an empty title bar
    BoxIcon icon = BoxIcon::None;
    BoxButtons buttons = BoxButtons::Ok;
    FocusAfterBox focus = FocusAfterBox::LeaveAlone;
};

class MessageSeam {
public:
    virtual ~MessageSeam() = default;
    // Shows the box modally for the whole application and returns the answer,
    // or 0 when no box could be shown.
    virtual int showMessageBox(const MessageBoxRequest& request) = 0;
};

// The answer a box gives when nobody answers it: its first button, except
// OK/Cancel and Retry/Cancel, which cancel, so that a retry loop always ends.
int defaultAnswer(BoxButtons buttons);

// The seam in force. Until one is installed, boxes go to standard error and
// are answered with their first button.
MessageSeam& messageSeam();

// Installs `seam` (not owned); null restores the fallback. Returns the
// previous one.
MessageSeam* installMessageSeam(MessageSeam* seam);

} // namespace platform
