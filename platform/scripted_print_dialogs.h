// A print dialog seam for tests: records every dialog asked for and answers
// from a script. A dialog without a queued answer is cancelled.
#pragma once

#include <deque>
#include <vector>

#include "print_dialog_seam.h"

namespace platform {

// The answer of one dialog: confirmed with the user's choice, or cancelled;
// and the extended error the dialog leaves.
struct PrintAnswer {
    bool confirm = false;
    std::vector<std::uint8_t> devNames;
    std::optional<DevMode> devMode; // none: the printer's driver gives no setup
    int copies = 1;
    int fromPage = 1;
    int toPage = 10;
    std::uint32_t error = 0;
};

class ScriptedPrintDialogs final : public PrintDialogSeam {
public:
    ScriptedPrintDialogs() { previous_ = installPrintDialogSeam(this); }
    ~ScriptedPrintDialogs() override { installPrintDialogSeam(previous_); }
    ScriptedPrintDialogs(const ScriptedPrintDialogs&) = delete;
    ScriptedPrintDialogs& operator=(const ScriptedPrintDialogs&) = delete;

    void answer(PrintAnswer answer) { script_.push_back(std::move(answer)); }
    // Confirms the next dialog with the printer `devNames` and `devMode`.
    void confirm(std::vector<std::uint8_t> devNames, std::optional<DevMode> devMode, int copies = 1,
                 int fromPage = 1, int toPage = 10);
    void cancel(std::uint32_t error = 0);

    int printDlg(PrintDlg& record) override;
    std::uint32_t commDlgExtendedError() const override { return error_; }

    // Each dialog's record as it was handed over.
    const std::vector<PrintDlg>& shown() const { return shown_; }
    const PrintDlg& last() const { return shown_.back(); }

private:
    std::deque<PrintAnswer> script_;
    std::vector<PrintDlg> shown_;
    std::uint32_t error_ = 0;
    PrintDialogSeam* previous_ = nullptr;
};

} // namespace platform
