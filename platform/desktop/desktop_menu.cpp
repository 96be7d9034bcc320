/*
 * Parses bracketed Program Manager commands and turns them into menu files below the user's data
 * and configuration homes. A command text is checked and parsed as a whole, then its commands run
 * in order until one fails. Creating a group selects it in group_, and later items go there, also
 * across calls on the same object. After a group or item entry is written, the group's menu file
 * is rebuilt from the item files on disk, so the disk and not the object holds the list of items.
 */
#include "desktop_menu.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "desktop_entry.h"
#include "safe_file.h"
#include "system_paths.h"

namespace fs = std::filesystem;

namespace platform {
namespace {

// Shared by the directory file, the menu file, the item directory and the ids inside the menu.
// These must agree, or the menu points at entries that do not exist.
constexpr std::string_view kPrefix = "progman-";

constexpr std::string_view kMenuDocumentType =
    "<!DOCTYPE Menu PUBLIC \"-//freedesktop//DTD Menu 1.0//EN\" "
    "\"http://www.freedesktop.org/standards/menu-spec/menu-1.0.dtd\">";

// Characters that end an argument written without quotes, or that it may
// not hold.
constexpr std::string_view kArgumentSyntax = ",()[]\"";

// Covers element text only; quotes are left alone, so the result does not suit an attribute value.
// Going character by character keeps the ampersand of an inserted entity from being escaped again.
std::string xmlEscaped(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// A directory that exists or could be made, and may be written.
bool usableDirectory(const std::string& path) {
    if (path.empty())
        return false;
    std::error_code error;
    fs::create_directories(path, error);
    // The result of create_directories is not consulted; what counts is whether a directory is
    // there now. Making files in it takes search permission as well as write permission.
    return fs::is_directory(path, error) && ::access(path.c_str(), W_OK | X_OK) == 0;
}

bool writeEntry(const std::string& path, const std::string& contents) {
    std::error_code error;
    fs::create_directories(fs::path(path).parent_path(), error);
    // The error code is tested and not the return value, since create_directories also returns
    // false when the directory already exists.
    return !error && writeFileSafely(path, contents);
}

// Reads one argument at `at` (just after "(" or ","); false when malformed.
bool readArgument(std::string_view text, std::size_t& at, std::string& argument) {
    argument.clear();
    if (at < text.size() && text[at] == '"') {
        for (++at;; ++at) {
            if (at >= text.size())
                return false;
            if (text[at] == '"') {
                // Two quotes in a row are one quote of text, a single one ends the argument: "a
                // ""b""" reads as a "b".
                if (at + 1 < text.size() && text[at + 1] == '"') {
                    argument += '"';
                    ++at;
                    continue;
                }
                ++at;
                break;
            }
            argument += text[at];
        }
        // Nothing, not even a blank, may stand between the closing quote and the delimiter.
        return at < text.size() && (text[at] == ',' || text[at] == ')');
    }
    while (at < text.size() && text[at] != ',' && text[at] != ')') {
        if (kArgumentSyntax.find(text[at]) != std::string_view::npos)
            return false;
        argument += text[at++];
    }
    return at < text.size();
}

} // namespace

DesktopHomes desktopHomes() {
    DesktopHomes homes;
    homes.configHome = windowsDirectory();
    const char* data = std::getenv("XDG_DATA_HOME");
    // A variable that is set but empty counts as unset.
    homes.dataHome = data && *data ? std::string(data) : homeDirectory() + "/.local/share";
    return homes;
}

// Walks the text once with `at`, which each step leaves just past what it has read. Blanks are
// skipped only before, between and after commands, not inside the brackets. An empty text or one
// of blanks alone gives nothing.
std::optional<std::vector<ProgmanCommand>> parseProgmanCommands(std::string_view text) {
    std::vector<ProgmanCommand> commands;
    std::size_t at = 0;
    const auto skipBlanks = [&] {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t'))
            ++at;
    };
    skipBlanks();
    while (at < text.size()) {
        if (text[at++] != '[')
            return std::nullopt;
        ProgmanCommand command;
        while (at < text.size() &&
               ((text[at] >= 'a' && text[at] <= 'z') || (text[at] >= 'A' && text[at] <= 'Z')))
            command.name += text[at++];
        // The order of the tests matters: the bounds check must come before text[at++], which also
        // steps over the parenthesis.
        if (command.name.empty() || at >= text.size() || text[at++] != '(')
            return std::nullopt;
        // Empty parentheses mean no arguments, not one empty argument; "(,)" gives two empty ones.
        if (at < text.size() && text[at] == ')') {
            ++at;
        } else {
            for (;;) {
                std::string argument;
                if (!readArgument(text, at, argument))
                    return std::nullopt;
                command.arguments.push_back(std::move(argument));
                if (text[at++] == ')')
                    break;
            }
        }
        if (at >= text.size() || text[at++] != ']')
            return std::nullopt;
        commands.push_back(std::move(command));
        skipBlanks();
    }
    if (commands.empty())
        return std::nullopt;
    return commands;
}

std::string progmanArgument(std::string_view text) {
    // Text with a blank at either end is quoted as well, though readArgument would keep such
    // blanks. Empty text stays bare.
    const bool plain = text.find_first_of(kArgumentSyntax) == std::string_view::npos &&
                       (text.empty() || (text.front() != ' ' && text.back() != ' '));
    return plain ? std::string(text) : progmanQuoted(text);
}

std::string progmanQuoted(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"')
            out += '"';
        out += c;
    }
    return out + "\"";
}

DesktopMenu::DesktopMenu(DesktopHomes homes) : homes_(std::move(homes)) {}

// Asking has a side effect: a missing home is created. The configuration home is not tried when
// the data home fails.
bool DesktopMenu::reachable() const {
    return usableDirectory(homes_.dataHome) && usableDirectory(homes_.configHome);
}

std::string DesktopMenu::directoryFile(std::string_view group) const {
    return homes_.dataHome + "/desktop-directories/" + std::string(kPrefix) + desktopFileId(group) +
           ".directory";
}

std::string DesktopMenu::menuFile(std::string_view group) const {
    return homes_.configHome + "/menus/applications-merged/" + std::string(kPrefix) +
           desktopFileId(group) + ".menu";
}

// The item directory and the item files in it are named separately, so equal item names in two
// groups do not collide. Within one group, adding the same name again replaces the entry.
std::string DesktopMenu::itemDirectory(std::string_view group) const {
    return homes_.dataHome + "/applications/" + std::string(kPrefix) + desktopFileId(group);
}

std::string DesktopMenu::itemFile(std::string_view group, std::string_view item) const {
    return itemDirectory(group) + "/" + desktopFileId(item) + ".desktop";
}

bool DesktopMenu::execute(std::string_view text) {
    // Entries are UTF-8 lines: a control character or a broken sequence
    // could not be written into one.
    if (!isCleanUtf8(text))
        return false;
    // The whole text is parsed before anything runs, so a syntax error in the last command leaves
    // the disk untouched.
    const auto commands = parseProgmanCommands(text);
    if (!commands)
        return false;
    for (const ProgmanCommand& command : *commands)
        if (!run(command))
            return false;
    return true;
}

bool DesktopMenu::run(const ProgmanCommand& command) {
    std::string name = command.name;
    // Setting bit 0x20 turns C (0x43) into c (0x63). That holds for ASCII letters only, and
    // parseProgmanCommands lets nothing else into a name.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](char c) { return static_cast<char>(c | 0x20); });
    if (name == "creategroup")
        return createGroup(command.arguments);
    if (name == "additem")
        return addItem(command.arguments);
    if (name == "showgroup")
        return showGroup(command.arguments);
    return false;
}

bool DesktopMenu::createGroup(const std::vector<std::string>& arguments) {
    if (arguments.empty() || arguments[0].empty())
        return false;
    const std::string& group = arguments[0];
    const std::string entry =
        "[Desktop Entry]\nVersion=1.0\nType=Directory\nName=" + escapeEntryValue(group) +
        "\nIcon=folder\n";
    if (!writeEntry(directoryFile(group), entry) || !writeMenu(group))
        return false;
    // Set only after both files are written; when one fails, the group selected before keeps
    // taking the items. Creating an existing group again selects it and keeps its items, since
    // writeMenu finds them on disk.
    group_ = group;
    return true;
}

// additem(command line, name, icon file, icon index, ...): the command line
// follows the Exec rules; a missing name is the program's file name; a
// missing icon file is the program's own picture beside it ("PROGRAM.png")
// when there is one.
bool DesktopMenu::addItem(const std::vector<std::string>& arguments) {
    if (group_.empty() || arguments.empty())
        return false;
    // Splitting refuses a malformed command line before anything is written. The parts are joined
    // again below, so the entry holds the line in this code's own quoting.
    const auto command = splitExecLine(arguments[0]);
    if (!command)
        return false;
    const std::string& program = command->front();
    std::string name = arguments.size() > 1 ? arguments[1] : std::string();
    // /usr/bin/foo gives foo. A path ending in a slash has no file name, and without a given name
    // the item is refused.
    if (name.empty())
        name = fs::path(program).filename().string();
    if (name.empty())
        return false;
    std::string icon = arguments.size() > 2 ? arguments[2] : std::string();
    std::error_code error;
    if (icon.empty() && program.front() == '/' && fs::is_regular_file(program + ".png", error))
        icon = program + ".png";

    // The command is quoted for Exec first and escaped as a value second. An argument a\b becomes
    // "a\\b" in the Exec line and "a\\\\b" in the file.
    std::string entry =
        "[Desktop Entry]\nVersion=1.0\nType=Application\nName=" + escapeEntryValue(name) +
        "\nExec=" + escapeEntryValue(joinExecLine(*command)) + "\n";
    // A program started by its full path runs in its own directory, as
    // Program Manager's items did.
    if (program.front() == '/')
        entry += "Path=" + escapeEntryValue(directoryOf(program)) + "\n";
    if (!icon.empty())
        entry += "Icon=" + escapeEntryValue(icon) + "\n";
    entry += "Terminal=false\n";
    // The entry must be on disk before writeMenu runs, because the menu lists what it finds there.
    return writeEntry(itemFile(group_, name), entry) && writeMenu(group_);
}

// Opens no window and does not change group_; it only reports whether both files of the group
// exist. The names depend on the exact bytes, so the group must be spelled as it was when created.
bool DesktopMenu::showGroup(const std::vector<std::string>& arguments) const {
    std::error_code error;
    return !arguments.empty() && fs::is_regular_file(directoryFile(arguments[0]), error) &&
           fs::is_regular_file(menuFile(arguments[0]), error);
}

// The group's submenu of the applications menu, with every item that its
// directory of entries holds.
bool DesktopMenu::writeMenu(std::string_view group) const {
    const std::string id = std::string(kPrefix) + desktopFileId(group);
    std::vector<std::string> items;
    std::error_code error;
    // A new group has no item directory yet: the iterator then sets the error, the loop does not
    // run and the Include stays empty.
    for (fs::directory_iterator entry(itemDirectory(group), error), end; !error && entry != end;
         entry.increment(error))
        if (entry->path().extension() == ".desktop")
            items.push_back(id + "-" + entry->path().filename().string());
    // Directory order is unspecified; sorting makes the same items give the same file.
    std::sort(items.begin(), items.end());

    // Every menu file names the menu format's document type on its first
    // line, in one line as xdg-desktop-menu writes it. Readers take it as
    // it stands and never fetch the DTD it names.
    std::string menu = std::string(kMenuDocumentType) + "\n" +
                       "<Menu>\n"
                       "    <Name>Applications</Name>\n"
                       "    <Menu>\n"
                       "        <Name>" +
                       xmlEscaped(id) +
                       "</Name>\n"
                       "        <Directory>" +
                       xmlEscaped(id) +
                       ".directory</Directory>\n"
                       "        <Include>\n";
    for (const std::string& item : items)
        menu += "            <Filename>" + xmlEscaped(item) + "</Filename>\n";
    menu += "        </Include>\n"
            "    </Menu>\n"
            "</Menu>\n";
    return writeEntry(menuFile(group), menu);
}

} // namespace platform
