/*
 * Builds message boxes, dialog filters and titles from string-table entries. The boxes with a
 * string number share showTableBox, which loads the string, fills in its arguments and passes one
 * request to the message seam; okMsgBoxV and exitTheApplication build their requests themselves.
 * mkFilter and mkTitle each hand out a static buffer of their own, so a filter and a title can be
 * used together, but a second call of the same function overwrites its earlier result.
 */
#include "util.h"

#include <cstring>
#include <string>

#include "devnames.h"
#include "file_access.h"
#include "string_ids.h"
#include "stringtable.h"

namespace zorvan {

using platform::BoxButtons;
using platform::BoxIcon;
using platform::FocusAfterBox;
using platform::MessageBoxRequest;

namespace {

// Lengths a loaded string is cut to, and the room of the formatted texts.
constexpr std::size_t kBoxStringChars = 130;
constexpr std::size_t kRetryStringChars = 127;
constexpr std::size_t kMessageStringChars = 62;
constexpr std::size_t kBoxTextChars = 511;
constexpr std::size_t kQueryTextChars = 255;
constexpr std::size_t kFilterChars = 131;
constexpr std::size_t kTitleChars = 63;

// The string is cut to `stringChars` before its arguments go in, and `textChars` is the room for
// the finished text, so the two limits apply one after the other. The answer of the box is
// returned as it comes.
int showTableBox(unsigned short id, std::size_t stringChars, std::size_t textChars,
                 std::initializer_list<FormatArg> args, BoxIcon icon, BoxButtons buttons,
                 FocusAfterBox focus) {
    MessageBoxRequest request;
    request.caption = messageBoxCaption();
    request.text = platform::formatText(loadString(id, stringChars), args, textChars);
    request.icon = icon;
    request.buttons = buttons;
    request.focus = focus;
    return platform::messageSeam().showMessageBox(request);
}

} // namespace

std::string messageBoxCaption() {
    return loadString(kMsgBoxCaption, kTitleChars);
}

void printErrorV(unsigned short id, std::initializer_list<FormatArg> args) {
    showTableBox(id, kBoxStringChars, kBoxTextChars, args, BoxIcon::Exclamation, BoxButtons::Ok,
                 FocusAfterBox::LeaveAlone);
}

int printInternErrorV(unsigned short id, std::initializer_list<FormatArg> args) {
    return showTableBox(id, kBoxStringChars, kBoxTextChars, args, BoxIcon::Stop, BoxButtons::Ok,
                        FocusAfterBox::LeaveAlone);
}

int yesNoQueryV(unsigned short id, std::initializer_list<FormatArg> args) {
    return showTableBox(id, kBoxStringChars, kQueryTextChars, args, BoxIcon::Question,
                        BoxButtons::YesNo, FocusAfterBox::LeaveAlone);
}

int retryCancelBoxV(unsigned short id, std::initializer_list<FormatArg> args) {
    return showTableBox(id, kRetryStringChars, kBoxTextChars, args, BoxIcon::None,
                        BoxButtons::RetryCancel, FocusAfterBox::Restore);
}

void okMsgBoxV(const char* caption, const char* format, std::initializer_list<FormatArg> args) {
    MessageBoxRequest request;
    // A box without a title bar text leaves the user guessing whose it is.
    request.caption = caption && caption[0] != '\0' ? caption : messageBoxCaption();
    // A null format counts as an empty text. Icon and buttons stay as MessageBoxRequest sets them
    // by default.
    request.text = platform::formatText(format ? format : "", args, kBoxTextChars);
    request.focus = FocusAfterBox::Restore;
    platform::messageSeam().showMessageBox(request);
}

void exitTheApplication(const char* module, int line, const char* text) {
    MessageBoxRequest request;
    request.caption = loadString(kMsgFatalErrorCaption);
    request.text =
        platform::formatText(loadString(kMsgFatalError), {module, line, text}, kBoxTextChars);
    request.focus = FocusAfterBox::Restore;
    platform::messageSeam().showMessageBox(request);
}

void getMessage(char* out, std::size_t outSize, unsigned short id, const char* arg) {
    if (outSize == 0)
        return;
    // The limit of outSize - 1 keeps a byte for the closing zero, which the copy below relies on;
    // an outSize of 1 leaves room for the zero alone.
    const std::string text =
        platform::formatText(loadString(id, kMessageStringChars), {arg}, outSize - 1);
    std::memcpy(out, text.data(), text.size());
    out[text.size()] = '\0';
}

const char* mkFilter(unsigned short id) {
    // Two more bytes than the longest text: its zero and the list's final one.
    static char filter[kFilterChars + 2];
    const std::string text = loadString(id, kFilterChars);
    if (text.empty()) {
        printInternError(kMsgNoString, id);
        return nullptr;
    }
    // The entry names its own separator by ending with it: "Text|*.txt|" becomes Text, zero,
    // *.txt, zero, and the cleared buffer supplies the second zero that ends the list. An entry
    // must therefore end with the separator and not use that character inside a name or pattern.
    const char separator = text.back();
    std::memset(filter, 0, sizeof filter);
    for (std::size_t i = 0; i < text.size(); ++i)
        filter[i] = text[i] == separator ? '\0' : text[i];
    return filter;
}

const char* mkTitle(unsigned short id) {
    static char title[kTitleChars + 1];
    const std::string text = loadString(id, kTitleChars);
    if (text.empty()) {
        printInternError(kMsgNoString, id);
        return nullptr;
    }
    // Cutting the string to kTitleChars leaves room for the zero that is copied along.
    std::memcpy(title, text.c_str(), text.size() + 1);
    return title;
}

int writeableFile(const char* path) {
    return platform::mayWriteFile(path) ? 1 : 0;
}

void reportOldDriver(std::span<const std::uint8_t> devNames) {
    // A block without a device name still gives the message, with an empty name in it.
    const auto device = platform::devNamesString(devNames, platform::DevNamesField::Device);
    printError(kMsgOldPrinterDriver, device ? device->c_str() : "");
}

} // namespace zorvan
