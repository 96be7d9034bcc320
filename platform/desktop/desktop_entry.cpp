/*
 * Checks, escapes, quotes and splits the text that goes into desktop entries, and makes file names
 * from arbitrary text. The functions share no state, only two character tables. An Exec value
 * passes two layers: arguments are quoted and joined into a line first, then that line is escaped
 * as an entry value, so a reader undoes them in the opposite order. Splitting accepts the quoting
 * that joining produces.
 */
#include "desktop_entry.h"

#include <cstdint>
#include <cstdio>

namespace platform {
namespace {

// Characters that an Exec argument may only hold inside double quotes.
constexpr std::string_view kReserved = " \t\n\"'\\><~|&;$*?#()`";
// Characters that are escaped by a backslash inside double quotes.
constexpr std::string_view kEscapedInQuotes = "\"`$\\";

bool isIdCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
}

// 32-bit FNV-1a: the xor comes before the multiplication, which wraps modulo 2^32. File names
// contain the result and are worked out again for each lookup, so another hash would no longer
// find files already written.
std::uint32_t fnv1a(std::string_view text) {
    std::uint32_t hash = 2166136261U;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 16777619U;
    }
    return hash;
}

} // namespace

// Decodes one sequence per round. E2 82 AC starts with code 2, becomes 0x82 and then 0x20AC, and k
// moves on by 3.
bool isCleanUtf8(std::string_view text) {
    for (std::size_t k = 0; k < text.size();) {
        const auto lead = static_cast<unsigned char>(text[k]);
        if (lead < 0x20 || lead == 0x7F)
            return false;
        int more = 0;
        std::uint32_t code = lead;
        if (lead >= 0xF0 && lead <= 0xF4) {
            more = 3;
            code = lead & 0x07;
        } else if (lead >= 0xE0) {
            more = lead <= 0xEF ? 2 : -1;
            code = lead & 0x0F;
        } else if (lead >= 0xC2) {
            more = 1;
            code = lead & 0x1F;
        } else if (lead >= 0x80) {
            return false;
        }
        // Leads F5 to FF have set more to -1. The length test refuses a sequence cut off by the
        // end of the text before the loop reads its bytes.
        if (more < 0 || (more > 0 && k + static_cast<std::size_t>(more) >= text.size()))
            return false;
        for (int m = 1; m <= more; ++m) {
            const auto next = static_cast<unsigned char>(text[k + static_cast<std::size_t>(m)]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = code << 6 | (next & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF.
        const std::uint32_t least[] = {0, 0x80, 0x800, 0x10000};
        if (code < least[more] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
            return false;
        // C1 controls.
        if (code >= 0x80 && code <= 0x9F)
            return false;
        k += static_cast<std::size_t>(more) + 1;
    }
    return true;
}

std::string escapeEntryValue(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (std::size_t k = 0; k < value.size(); ++k) {
        const char c = value[k];
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        case ' ':
            // Readers drop blanks at the start of a value.
            out += k == 0 ? "\\s" : " ";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string quoteExecArgument(std::string_view argument) {
    // An empty argument needs its quotes, or it would vanish from the line. All characters of
    // kEscapedInQuotes are also in kReserved, so an escape never lands outside quotes. A percent
    // sign alone needs none: 50% becomes 50%%.
    const bool quoted = argument.empty() || argument.find_first_of(kReserved) != std::string::npos;
    std::string out;
    if (quoted)
        out += '"';
    for (char c : argument) {
        if (c == '%')
            out += '%';
        else if (quoted && kEscapedInQuotes.find(c) != std::string::npos)
            out += '\\';
        out += c;
    }
    if (quoted)
        out += '"';
    return out;
}

std::string joinExecLine(const std::vector<std::string>& arguments) {
    std::string line;
    for (const std::string& argument : arguments) {
        // Testing the line is enough to place separators, because even an empty argument adds two
        // quote characters.
        if (!line.empty())
            line += ' ';
        line += quoteExecArgument(argument);
    }
    return line;
}

std::optional<std::vector<std::string>> splitExecLine(std::string_view line) {
    std::vector<std::string> arguments;
    std::size_t k = 0;
    while (k < line.size()) {
        if (line[k] == ' ') {
            ++k;
            continue;
        }
        std::string argument;
        bool inQuotes = false;
        for (; k < line.size() && (inQuotes || line[k] != ' '); ++k) {
            const char c = line[k];
            if (c == '"') {
                inQuotes = !inQuotes;
            } else if (c == '\\') {
                if (!inQuotes || k + 1 == line.size() ||
                    kEscapedInQuotes.find(line[k + 1]) == std::string::npos)
                    return std::nullopt;
                // Taking the escaped character here keeps a \" from reaching the quote test and
                // closing the argument.
                argument += line[++k];
            } else if (c == '%') {
                if (k + 1 == line.size() || line[k + 1] != '%')
                    return std::nullopt;
                argument += line[++k];
            } else {
                argument += c;
            }
        }
        if (inQuotes)
            return std::nullopt;
        // A pair of quotes with nothing between them arrives here as an empty argument and is
        // kept.
        arguments.push_back(std::move(argument));
    }
    if (arguments.empty())
        return std::nullopt;
    return arguments;
}

std::string desktopFileId(std::string_view text) {
    std::string id;
    bool replaced = text.empty();
    for (char c : text) {
        // An underscore counts as replaced too, so "a_b" and "a b" both become a_b but carry
        // different hashes. Empty text gives just "-811c9dc5".
        replaced = replaced || !isIdCharacter(c);
        id += isIdCharacter(c) ? c : '_';
    }
    if (replaced) {
        char hash[12];
        std::snprintf(hash, sizeof hash, "-%08x", static_cast<unsigned>(fnv1a(text)));
        id += hash;
    }
    return id;
}

} // namespace platform
