// The quoting rules of freedesktop desktop entries (.desktop and .directory
// files): how a value is escaped, and how the Exec key splits a command line
// into a program and its arguments. UTF-8 throughout.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Whether `text` is well-formed UTF-8 without control characters.
bool isCleanUtf8(std::string_view text);

// A value of type string or localestring: backslash, newline, tab and
// carriage return become \\, \n, \t and \r, so the value stays on its line.
std::string escapeEntryValue(std::string_view value);

// One argument of an Exec command line: as it is when it holds no reserved
// character, otherwise in double quotes with ", `, $ and \ escaped by a
// backslash. A percent sign is doubled (it would start a field code).
std::string quoteExecArgument(std::string_view argument);

// The arguments joined with blanks, each quoted as above.
std::string joinExecLine(const std::vector<std::string>& arguments);

// Splits a command line written with the Exec rules: arguments separated by
// blanks, an argument in double quotes may hold blanks and the escapes \",
// \`, \$, \\; "%%" is a percent sign. Nothing for an unterminated quote, a
// stray backslash, a field code or an empty line.
std::optional<std::vector<std::string>> splitExecLine(std::string_view line);

// A file name part made of a text: letters, digits and "-" kept, every other
// byte "_", followed by a short hash of the text whenever something was
// replaced, so that different texts keep different names.
std::string desktopFileId(std::string_view text);

} // namespace platform
