/*
 * Gives access to the dialog template and the string table that are linked into the program as
 * byte arrays. Each is parsed on first use and kept in a function-local static, so later calls
 * only look things up. installText builds on installString, which searches the parsed table.
 */
#include "install_resource.h"

#include <limits>
#include <map>
#include <string_view>

// The sizes come separately because sizeof cannot be applied to an array declared without its
// bound; the views below rely on them, not on a terminating zero.
extern const unsigned char tvDialogResource[];
extern const std::size_t tvDialogResource_size;
extern const unsigned char tvStringTable[];
extern const std::size_t tvStringTable_size;

const platform::DialogTemplate* installDialog() {
    // Static so that the parsed resource outlives the call and the returned pointer does not
    // dangle.
    static const platform::DialogResource resource =
        platform::parseDialogResource(
            std::string_view(reinterpret_cast<const char*>(tvDialogResource),
                             tvDialogResource_size))
            .resource;
    return resource.find("installator");
}

namespace install {
namespace {

// An entry's text: \n stands for a line break, \t for a tab, \\ for a
// backslash.
std::string unescaped(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A backslash at the very end has nothing to escape and stays as it is. Before any
        // character other than n or t the backslash is dropped, which also turns a doubled one
        // into a single one.
        if (text[i] == '\\' && i + 1 < text.size()) {
            const char next = text[++i];
            out += next == 'n' ? '\n' : next == 't' ? '\t' : next;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Parsed once, on first use: "number TAB text" a line, '#' starts a comment.
const std::map<unsigned, std::string>& table() {
    static const std::map<unsigned, std::string> entries = [] {
        std::map<unsigned, std::string> parsed;
        std::string_view all(reinterpret_cast<const char*>(tvStringTable), tvStringTable_size);
        while (!all.empty()) {
            const std::size_t end = all.find('\n');
            const std::string_view line = all.substr(0, end);
            // The last line may lack its line break: end is then npos and the whole rest is
            // consumed, which ends the loop.
            all.remove_prefix(end == std::string_view::npos ? all.size() : end + 1);
            const std::size_t tab = line.find('\t');
            if (line.empty() || line.front() == '#' || tab == std::string_view::npos)
                continue;
            // The part before the tab must start with a number, since std::stoul throws otherwise.
            // When a number occurs twice, the later line wins.
            parsed[static_cast<unsigned>(std::stoul(std::string(line.substr(0, tab))))] =
                unescaped(line.substr(tab + 1));
        }
        return parsed;
    }();
    return entries;
}

} // namespace

std::string installString(unsigned id) {
    const auto it = table().find(id);
    return it == table().end() ? std::string() : it->second;
}

std::string installText(unsigned id, std::initializer_list<platform::FormatArg> args) {
    return platform::formatText(installString(id), args, std::numeric_limits<std::size_t>::max());
}

} // namespace install
