/*
 * Reads and writes single entries of an initialisation file, going through its lines afresh on
 * every call. Both getters take the trimmed text from findValue() and then apply their own rules
 * for quotes, length or digits. The write changes the list of lines in memory and hands the joined
 * text to writeFileSafely(). Reading and writing share sectionName(), keyLine() and sameName(), so
 * they agree on what matches.
 */
#include "profile_file.h"

#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include "safe_file.h"

namespace platform {
namespace {

// Upper case of the Windows-1252 letters, umlauts and accented letters
// included, for matching names as Windows does.
unsigned char ansiUpper(unsigned char c) {
    if (c >= 'a' && c <= 'z')
        return static_cast<unsigned char>(c - 32);
    // Small and capital letters lie 32 apart here: 0xE4 (ä) becomes 0xC4 (Ä). 0xF7 is the division
    // sign and has no capital.
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7))
        return static_cast<unsigned char>(c - 32);
    if (c == 0x9A || c == 0x9C || c == 0x9E)
        return static_cast<unsigned char>(c - 16);
    if (c == 0xFF)
        return 0x9F;
    return c;
}

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (ansiUpper(static_cast<unsigned char>(a[i])) !=
            ansiUpper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string_view trim(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

// A file that cannot be opened gives no lines, like an empty one. Binary mode keeps the carriage
// return of a CR LF line, so untouched lines are written back unchanged; trim() drops it for
// comparisons.
std::vector<std::string> readLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

// "[name]" gives name.
std::optional<std::string_view> sectionName(std::string_view line) {
    line = trim(line);
    if (line.size() < 2 || line.front() != '[')
        return std::nullopt;
    const auto close = line.find(']');
    if (close == std::string_view::npos)
        return std::nullopt;
    return trim(line.substr(1, close - 1));
}

struct KeyLine {
    std::string_view key, value;
};

// The first equals sign divides the line: "a = b=c" gives the key a and the value b=c. The views
// point into the caller's line and must not outlive it.
std::optional<KeyLine> keyLine(std::string_view line) {
    const auto t = trim(line);
    if (t.empty() || t.front() == ';')
        return std::nullopt;
    const auto eq = t.find('=');
    if (eq == std::string_view::npos)
        return std::nullopt;
    return KeyLine{trim(t.substr(0, eq)), trim(t.substr(eq + 1))};
}

// A later section of the same name is searched too; the first match in file order wins. The value
// is copied because the lines end with this function.
std::optional<std::string> findValue(std::string_view section, std::string_view key,
                                     const std::string& path) {
    bool inSection = false;
    for (const std::string& line : readLines(path)) {
        if (auto name = sectionName(line)) {
            inSection = sameName(*name, section);
            continue;
        }
        if (!inSection)
            continue;
        if (auto kv = keyLine(line); kv && sameName(kv->key, key))
            return std::string(kv->value);
    }
    return std::nullopt;
}

} // namespace

std::string getPrivateProfileString(std::string_view section, std::string_view key,
                                    std::string_view defaultValue, std::size_t maxChars,
                                    const std::string& path) {
    std::string value;
    if (auto found = findValue(section, key, path)) {
        value = *found;
        // The quotes go before the cut and do not count against maxChars: "abc" in quotes, cut to
        // 2, gives ab. A lone quote character stays.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front())
            value = value.substr(1, value.size() - 2);
    } else {
        value = defaultValue;
    }
    return value.substr(0, maxChars);
}

long getPrivateProfileInt(std::string_view section, std::string_view key, long defaultValue,
                          const std::string& path) {
    const auto found = findValue(section, key, path);
    if (!found)
        return defaultValue;
    std::string_view v = *found;
    bool negative = false;
    if (!v.empty() && (v.front() == '-' || v.front() == '+')) {
        negative = v.front() == '-';
        v.remove_prefix(1);
    }
    long number = 0;
    for (char c : v) {
        if (c < '0' || c > '9')
            break;
        number = number * 10 + (c - '0');
        // With a 64-bit long, holding the number at 2147483647 after each digit keeps the next
        // multiplication in range, however many digits follow.
        if (number > 0x7FFFFFFFL)
            number = 0x7FFFFFFFL;
    }
    return negative ? -number : number;
}

bool writePrivateProfileString(std::string_view section, std::string_view key,
                               std::string_view value, const std::string& path) {
    std::vector<std::string> lines = readLines(path);
    const std::string entry = std::string(key) + "=" + std::string(value);

    // lastInSection is the section's last line that is not blank, so a new entry goes above the
    // blank lines before the next header. When it is empty although sectionLine is set, the entry
    // was replaced in place and nothing is inserted.
    std::optional<std::size_t> sectionLine, lastInSection;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (auto name = sectionName(lines[i])) {
            if (sectionLine)
                break;
            if (sameName(*name, section)) {
                sectionLine = i;
                lastInSection = i;
            }
            continue;
        }
        if (!sectionLine)
            continue;
        if (auto kv = keyLine(lines[i])) {
            if (sameName(kv->key, key)) {
                lines[i] = entry;
                lastInSection.reset();
                break;
            }
        }
        if (!trim(lines[i]).empty())
            lastInSection = i;
    }
    if (!sectionLine) {
        if (!lines.empty() && !trim(lines.back()).empty())
            lines.emplace_back();
        lines.push_back("[" + std::string(section) + "]");
        lines.push_back(entry);
    } else if (lastInSection) {
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(*lastInSection + 1), entry);
    }

    std::string contents;
    for (const std::string& line : lines)
        contents += line + "\n";
    return writeFileSafely(path, contents);
}

} // namespace platform
