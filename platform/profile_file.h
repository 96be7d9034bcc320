// Initialisation files with the Windows profile rules: sections and keys are
// matched without regard to case, a missing file, section or key gives the
// caller's default, values are cut to the caller's length, and a write
// creates the file and the section as needed. Keys, values and file contents
// are Windows-1252 bytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// The value of `key` in `section` of the file at `path`, cut to `maxChars`
// characters; `defaultValue` (cut alike) when the file, section or key is
// missing. A value in matching quotes is given without them.
std::string getPrivateProfileString(std::string_view section, std::string_view key,
                                    std::string_view defaultValue, std::size_t maxChars,
                                    const std::string& path);

// The value read as a signed decimal number: leading blanks and a sign, then
// digits up to the first other character. A value that does not begin with a
// number gives 0; a missing key gives `defaultValue`.
long getPrivateProfileInt(std::string_view section, std::string_view key, long defaultValue,
                          const std::string& path);

// Sets `key` in `section`, keeping every other line of the file as it was.
// The file is replaced only once the new contents are completely written, so
// a failure leaves the old file intact. Returns false on failure.
bool writePrivateProfileString(std::string_view section, std::string_view key,
                               std::string_view value, const std::string& path);

} // namespace platform
