// The record of the common file dialogs (OPENFILENAME): what a dialog is
// asked to show and what it gives back. One record serves every file dialog
// of the program; each dialog sets the members it needs and leaves the
// others as the last dialog left them.
//
// Paths (file, initial directory) are host paths, bytes as the file system
// names them; texts (title, filter descriptions) are Windows-1252. Paths are
// not cut: the 80-character file buffer and the 14-character file title of
// the DOS days would cut ordinary host names, so the record has neither
// limit, and the file title (the chosen name without its directory) is not
// kept at all, since the full path in `file` holds it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QWidget;

namespace platform {

struct DialogTemplate;
class FileDialogHook;

// Flags of the file dialogs, with the values of Windows.
enum OpenFileNameFlag : std::uint32_t {
    OFN_OVERWRITEPROMPT = 0x0002, // an existing file is confirmed before it is overwritten
    OFN_HIDEREADONLY = 0x0004,    // no "read only" box (Qt's dialog has none anyway)
    OFN_SHOWHELP = 0x0010,        // a "&Hilfe" button
    OFN_ENABLEHOOK = 0x0020,      // the record's hook sees the dialog's messages first
    OFN_ENABLETEMPLATE = 0x0040,  // the dialog is built from the record's template
    OFN_NOVALIDATE = 0x0100,      // the name typed is not checked
    OFN_PATHMUSTEXIST = 0x0800,
    OFN_FILEMUSTEXIST = 0x1000, // only an existing file is accepted
};

// One pair of a filter list: the text the user sees and the patterns it
// selects, such as "Daten (*.dat)" and "*.dat" (several patterns are
// separated by ";").
struct FileFilter {
    std::string description;
    std::string pattern;
    friend bool operator==(const FileFilter&, const FileFilter&) = default;
};
using FileFilters = std::vector<FileFilter>;

// The pairs of a double-zero-terminated list as the file dialogs take it
// (mkFilter makes them); none for a null list. A description without its
// pattern at the end is dropped.
FileFilters filterPairs(const char* list);

// The extension of the last component of a path: the text after its last
// "."; nothing when it has none.
std::optional<std::string_view> fileExtension(std::string_view path);

// The extension a pair's pattern gives a name typed without one: "fsa" for
// "*.fsa" (the first of several patterns); empty for "*.*", "*" or any
// pattern whose extension holds a wildcard.
std::string patternExtension(std::string_view pattern);

struct OpenFileName {
    QWidget* owner = nullptr;     // the window the dialog is modal for
    FileFilters filters;          // empty: every file is shown
    unsigned filterIndex = 1;     // 1-based; in: the pair selected first, out: the user's choice
    std::string file;             // in: the name (or path) shown first; out: the full path chosen
    std::string initialDir;       // where the dialog starts
    std::string title;            // empty: the dialog's own title
    std::string defaultExtension; // appended by the dialog to a name typed without one
    std::uint32_t flags = 0;      // OpenFileNameFlag bits
    // With OFN_ENABLETEMPLATE the open dialog is this template, whose file
    // part has the controls of the platform's file-open dialog; with
    // OFN_ENABLEHOOK the hook sees its messages first. Neither is owned.
    const DialogTemplate* dialogTemplate = nullptr;
    FileDialogHook* hook = nullptr;
};

} // namespace platform
