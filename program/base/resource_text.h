// Texts of the program's resource files (string table, menu): Windows-1252
// lines in which \n stands for a line break, \t for a tab and \\ for a
// backslash.
#pragma once

#include <string>
#include <string_view>

namespace zorvan {

inline std::string unescapeResourceText(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            const char next = text[++i];
            out += next == 'n' ? '\n' : next == 't' ? '\t' : next;
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace zorvan
