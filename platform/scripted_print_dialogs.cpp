/*
 * Plays queued answers to print dialogs: a call stores the record as it came in, takes the front
 * answer, and changes the caller's record only when that answer confirms.
 */
#include "scripted_print_dialogs.h"

namespace platform {

void ScriptedPrintDialogs::confirm(std::vector<std::uint8_t> devNames,
                                   std::optional<DevMode> devMode, int copies, int fromPage,
                                   int toPage) {
    answer({true, std::move(devNames), std::move(devMode), copies, fromPage, toPage, 0});
}

void ScriptedPrintDialogs::cancel(std::uint32_t error) {
    PrintAnswer answer;
    answer.error = error;
    script_.push_back(std::move(answer));
}

int ScriptedPrintDialogs::printDlg(PrintDlg& record) {
    shown_.push_back(record);
    PrintAnswer answer;
    if (!script_.empty()) {
        answer = std::move(script_.front());
        script_.pop_front();
    }
    // Set on both outcomes, so an earlier dialog's error does not linger; an empty queue leaves
    // error 0 and cancels.
    error_ = answer.error;
    if (!answer.confirm)
        return 0;
    record.devNames = std::move(answer.devNames);
    record.devMode = std::move(answer.devMode);
    record.copies = answer.copies;
    record.fromPage = answer.fromPage;
    record.toPage = answer.toPage;
    return 1;
}

} // namespace platform
