// The rules the file dialogs follow for names, directories and filters,
// without a dialog.
#pragma once

#include <string>
#include <string_view>

#include "file_dialog_record.h"

namespace zorvan {

// A path split at its last "/": the name after it and the directory before
// it ("/" for a name right below the root). A path without "/" is all name,
// in `defaultDirectory`.
struct PathParts {
    std::string name;
    std::string directory;
};
PathParts splitPath(const std::string& path, const std::string& defaultDirectory);

// The 1-based position of the first pair whose pattern, after its "*.",
// equals the name's extension without regard to case; 1 when the name is
// empty, has no extension, or no pattern matches.
unsigned filterIndexFor(const platform::FileFilters& filters, std::string_view name);

// After a save dialog: a name chosen without extension gets the one of the
// pair the user selected (".fsa" for "*.fsa"); the record's filter index is
// used up by this (counted down to 0). A pair for every file ("*.*") gives
// none: the name stays as typed.
void addDefaultExtension(platform::OpenFileName& record);

// True when `path` cannot name a file on this system: empty, holding a zero
// byte, longer than a path may be, or with a component longer than the file
// system allows for a name.
bool invalidPath(std::string_view path);

} // namespace zorvan
