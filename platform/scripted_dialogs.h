// A dialog seam for tests: records every dialog asked for and answers from a
// script. A dialog without a queued answer is cancelled.
#pragma once

#include <deque>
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
    // The next dialog's "&Hilfe" button is pressed before it is answered.
    void pressHelp() { pressHelp_ = true; }

    int getOpenFileName(OpenFileName& record) override;
    int getSaveFileName(OpenFileName& record) override;
    int chooseDirectory(OpenFileName& record) override;
    int chooseFont(ChooseFontRecord& record) override;

    const std::vector<DialogRequest>& shown() const { return shown_; }
    const DialogRequest& last() const { return shown_.back(); }
    void clear() { shown_.clear(); }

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
    std::vector<DialogRequest> shown_;
    bool pressHelp_ = false;
    DialogSeam* previous_ = nullptr;
};

} // namespace platform
