// Messages shown to the user and the helpers that turn string-table entries
// into formatted texts, file-type filters and dialog titles.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "message_seam.h"
#include "text_format.h"

namespace zorvan {

using platform::FormatArg;
using platform::IDCANCEL;
using platform::IDNO;
using platform::IDOK;
using platform::IDRETRY;
using platform::IDYES;

// The caption every box of the program bears (string 200), unless its
// caller names another.
std::string messageBoxCaption();

// The variadic faces below pass their values on to these.
void printErrorV(unsigned short id, std::initializer_list<FormatArg> args);
int printInternErrorV(unsigned short id, std::initializer_list<FormatArg> args);
int yesNoQueryV(unsigned short id, std::initializer_list<FormatArg> args);
int retryCancelBoxV(unsigned short id, std::initializer_list<FormatArg> args);
void okMsgBoxV(const char* caption, const char* format, std::initializer_list<FormatArg> args);

// Warning box with string `id`; for errors the user can cause or mend.
template <class... Args> void printError(unsigned short id, const Args&... args) {
    printErrorV(id, {FormatArg(args)...});
}

// Stop box for a failed consistency check, by convention kMsgInternalError with the
// module name and the place of the check. Returns the box's answer.
template <class... Args> int printInternError(unsigned short id, const Args&... args) {
    return printInternErrorV(id, {FormatArg(args)...});
}

// Question box; returns IDYES or IDNO.
template <class... Args> int YesNoQuery(unsigned short id, const Args&... args) {
    return yesNoQueryV(id, {FormatArg(args)...});
}

// Retry/cancel box; returns IDRETRY or IDCANCEL. The window that had the
// focus before gets it back, if it still exists.
template <class... Args> int RetryCancelBox(unsigned short id, const Args&... args) {
    return retryCancelBoxV(id, {FormatArg(args)...});
}

// Plain box with the caller's caption and format text.
template <class... Args>
void OkMsgBox(const char* caption, const char* format, const Args&... args) {
    okMsgBoxV(caption, format, {FormatArg(args)...});
}

// Box captioned "Fatal error"; despite its name the program goes on.
void exitTheApplication(const char* module, int line, const char* text);

// String `id` formatted with one string argument into `out`, cut to fit.
void getMessage(char* out, std::size_t outSize, unsigned short id, const char* arg);
template <std::size_t N> void getMessage(char (&out)[N], unsigned short id, const char* arg) {
    getMessage(out, N, id, arg);
}

// A double-zero-terminated filter list for the file dialogs, or null (after
// an internal-error box) when the table has no text for `id`. Valid until the
// next call.
const char* mkFilter(unsigned short id);

// The text of string `id` as a dialog title, or null as for mkFilter.
const char* mkTitle(unsigned short id);

// Nonzero when the file exists, this user may write it and it is not
// read-only (it has a write bit).
int writeableFile(const char* path);

// For a printer driver that gives no settings: names the device of the
// printer-names block in kMsgOldPrinterDriver.
void reportOldDriver(std::span<const std::uint8_t> devNames);

} // namespace zorvan
