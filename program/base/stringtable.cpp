/*
 * Looks up message texts by number: both lookups search one map, filled from a linked-in byte
 * array, and hand out copies of its strings.
 */
#include "stringtable.h"

#include <map>
#include <string_view>

#include "resource_text.h"

extern const unsigned char zvStringTable[];
extern const std::size_t zvStringTable_size;

namespace zorvan {

namespace {

// Parsed once, on first use: "number TAB text" a line, '#' starts a comment.
const std::map<unsigned, std::string>& table() {
    static const std::map<unsigned, std::string> entries = [] {
        std::map<unsigned, std::string> parsed;
        std::string_view all(reinterpret_cast<const char*>(zvStringTable), zvStringTable_size);
        while (!all.empty()) {
            const std::size_t end = all.find('\n');
            std::string_view line = all.substr(0, end);
            // A last line without a newline gives npos; the whole rest is then dropped, which ends
            // the loop.
            all.remove_prefix(end == std::string_view::npos ? all.size() : end + 1);
            const std::size_t tab = line.find('\t');
            if (line.empty() || line.front() == '#' || tab == std::string_view::npos)
                continue;
            // The part before the tab must start with a number, or stoul throws out of the lookup;
            // a repeated number keeps its later text.
            parsed[static_cast<unsigned>(std::stoul(std::string(line.substr(0, tab))))] =
                unescapeResourceText(line.substr(tab + 1));
        }
        return parsed;
    }();
    return entries;
}

} // namespace

std::string loadString(unsigned id, std::size_t maxChars) {
    const auto& entries = table();
    const auto it = entries.find(id);
    if (it == entries.end())
        return {};
    // The limit counts chars after unescaping.
    return it->second.substr(0, maxChars);
}

std::string loadString(unsigned id) {
    const auto& entries = table();
    const auto it = entries.find(id);
    // An unknown number looks the same as an entry with empty text.
    return it == entries.end() ? std::string() : it->second;
}

} // namespace zorvan
