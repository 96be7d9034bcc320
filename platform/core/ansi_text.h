// Text of the system's own files and records is Windows-1252 bytes. These
// helpers convert at the boundary to Unicode (Qt strings, UTF-8) and refuse
// what the code page cannot hold instead of changing it silently.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The Unicode code point of one Windows-1252 byte. The five bytes the code
// page leaves undefined map to the C1 controls of the same value, as Windows
// does, so every byte survives a round trip.
char32_t ansiToUnicode(unsigned char byte);

// The Windows-1252 byte of a code point, or nothing if the code page has none.
std::optional<unsigned char> unicodeToAnsi(char32_t codePoint);

// Whole texts, UTF-8 on the Unicode side.
std::string ansiToUtf8(std::string_view ansi);
std::optional<std::string> utf8ToAnsi(std::string_view utf8);

// A host file name or path (the file system's bytes, UTF-8 on this desktop)
// as it goes into a Windows-1252 text that is shown or printed: a character
// the code page has no byte for becomes '?', and a byte that is no UTF-8 (a
// name written in the code page itself) stays as it is. Only for showing:
// the name that opens the file keeps its host bytes.
std::string hostNameForText(std::string_view hostName);

} // namespace platform
