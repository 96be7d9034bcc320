/*
 * Answers dialog calls from queues the test fills beforehand: one for file dialogs, one for fonts,
 * one for printing. Each call first stores a copy of the incoming record, then takes the front
 * answer and writes it into the caller's record. A cancel or an empty queue returns 0 and leaves
 * that record untouched. Open, save and directory dialogs share a queue, so their answers must be
 * queued in the order the dialogs appear.
 */
#include "scripted_dialogs.h"

#include <utility>

namespace platform {

void ScriptedDialogs::choosePath(std::string path, unsigned filterIndex) {
    files_.push_back({true, std::move(path), filterIndex});
}

void ScriptedDialogs::cancelFile() {
    files_.push_back({});
}

void ScriptedDialogs::chooseFont(const LogFont& font, ColorRef color) {
    fonts_.push_back({true, font, color});
}

void ScriptedDialogs::cancelFont() {
    fonts_.push_back({});
}

void ScriptedDialogs::helpIfAsked(QWidget* owner) {
    // The flag is cleared before help is requested, so one press serves one dialog.
    if (std::exchange(pressHelp_, false))
        requestDialogHelp(owner);
}

int ScriptedDialogs::answerFile(DialogKind kind, OpenFileName& record) {
    shown_.push_back({kind, record, {}});
    helpIfAsked(record.owner);
    if (files_.empty())
        return 0;
    FileAnswer answer = std::move(files_.front());
    // Removed before the confirm check, because a cancel uses up its answer too.
    files_.pop_front();
    if (!answer.confirm)
        return 0;
    record.file = std::move(answer.path);
    // A directory choice has no filter pair, so the caller's index stays.
    if (kind != DialogKind::Directory)
        record.filterIndex = answer.filterIndex;
    return 1;
}

int ScriptedDialogs::getOpenFileName(OpenFileName& record) {
    return answerFile(DialogKind::Open, record);
}

int ScriptedDialogs::getSaveFileName(OpenFileName& record) {
    return answerFile(DialogKind::Save, record);
}

int ScriptedDialogs::chooseDirectory(OpenFileName& record) {
    return answerFile(DialogKind::Directory, record);
}

int ScriptedDialogs::chooseFont(ChooseFontRecord& record) {
    shown_.push_back({DialogKind::Font, {}, record});
    helpIfAsked(record.owner);
    if (fonts_.empty())
        return 0;
    const FontAnswer answer = fonts_.front();
    fonts_.pop_front();
    if (!answer.confirm)
        return 0;
    record.logFont = answer.font;
    record.color = answer.color;
    return 1;
}

void ScriptedDialogs::confirmPrint(std::vector<std::uint8_t> devNames,
                                   std::optional<DevMode> devMode, int copies, int fromPage,
                                   int toPage) {
    answerPrint({true, std::move(devNames), std::move(devMode), copies, fromPage, toPage, 0});
}

void ScriptedDialogs::cancelPrint(std::uint32_t error) {
    PrintAnswer answer;
    answer.error = error;
    prints_.push_back(std::move(answer));
}

int ScriptedDialogs::printDlg(PrintDlg& record) {
    printsShown_.push_back(record);
    PrintAnswer answer;
    if (!prints_.empty()) {
        answer = std::move(prints_.front());
        prints_.pop_front();
    }
    // Set on every call: a confirmed or unscripted dialog resets an earlier error, unless its
    // answer carries one.
    printError_ = answer.error;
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
