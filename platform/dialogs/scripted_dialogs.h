// A dialog seam for tests: records every dialog asked for and answers from a
// script. A dialog without a queued answer is cancelled.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "dialog_seam.h"

namespace platform {

enum class DialogKind { Open, Save, Directory, Font };

// A dialog as it was asked for: the record at the moment it was shown.
struct DialogRequest {
    DialogKind kind = DialogKind::Open;
    OpenFileName file;     // Open, Save, Directory
    ChooseFontRecord font; // Font
};

// The answer of one print dialog: confirmed with the user's choice, or
// cancelled; and the extended error the dialog leaves.
struct PrintAnswer {
    bool confirm = false;
    std::vector<std::uint8_t> devNames;
    std::optional<DevMode> devMode; // none: the printer's driver gives no setup
    int copies = 1;
    int fromPage = 1;
    int toPage = 10;
    std::uint32_t error = 0;
};

class ScriptedDialogs final : public DialogSeam {
public:
    ScriptedDialogs() { previous_ = installDialogSeam(this); }
    ~ScriptedDialogs() override { installDialogSeam(previous_); }
    ScriptedDialogs(const ScriptedDialogs&) = delete;
    ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

    // Answers of the next file, save or directory dialogs: the path chosen
    // and the filter pair selected; or cancel.
    void choosePath(std::string path, unsigned filterIndex = 1);
    void cancelFile();
    // Answers of the next font dialogs.
    void chooseFont(const LogFont& font, ColorRef color);
    void cancelFont();
    // Answers of the next print dialogs: confirmed with the printer
    // `devNames` and `devMode`, or cancelled leaving `error`.
    void answerPrint(PrintAnswer answer) { prints_.push_back(std::move(answer)); }
    void confirmPrint(std::vector<std::uint8_t> devNames, std::optional<DevMode> devMode,
                      int copies = 1, int fromPage = 1, int toPage = 10);
    void cancelPrint(std::uint32_t error = 0);
    // The next dialog's "&Hilfe" button is pressed before it is answered.
    void pressHelp() { pressHelp_ = true; }

    int getOpenFileName(OpenFileName& record) override;
    int getSaveFileName(OpenFileName& record) override;
    int chooseDirectory(OpenFileName& record) override;
    int chooseFont(ChooseFontRecord& record) override;
    int printDlg(PrintDlg& record) override;
    std::uint32_t commDlgExtendedError() const override { return printError_; }

    // The file and font dialogs as they were asked for.
    const std::vector<DialogRequest>& shown() const { return shown_; }
    const DialogRequest& last() const { return shown_.back(); }
    void clear() { shown_.clear(); }
    // Each print dialog's record as it was handed over.
    const std::vector<PrintDlg>& printsShown() const { return printsShown_; }
    const PrintDlg& lastPrint() const { return printsShown_.back(); }

private:
    struct FileAnswer {
        bool confirm = false;
        std::string path;
        unsigned filterIndex = 1;
    };
    struct FontAnswer {
        bool confirm = false;
        LogFont font;
        ColorRef color = 0;
    };
    int answerFile(DialogKind kind, OpenFileName& record);
    void helpIfAsked(QWidget* owner);

    std::deque<FileAnswer> files_;
    std::deque<FontAnswer> fonts_;
    std::deque<PrintAnswer> prints_;
    std::vector<DialogRequest> shown_;
    std::vector<PrintDlg> printsShown_;
    std::uint32_t printError_ = 0;
    bool pressHelp_ = false;
    DialogSeam* previous_ = nullptr;
};

} // namespace platform
