// Our stand-in for Program Manager's command language: "[creategroup(…)]",
// "[additem(…)]" and "[showgroup(…)]" become freedesktop menu entries of
// the user, as `xdg-desktop-menu` lays them out:
//
//   $XDG_DATA_HOME/desktop-directories/progman-GROUP.directory   the group
//   $XDG_CONFIG_HOME/menus/applications-merged/progman-GROUP.menu
//   $XDG_DATA_HOME/applications/progman-GROUP/ITEM.desktop       each item
//
// GROUP and ITEM are desktopFileId of the names. Command texts are UTF-8.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Where the desktop keeps the user's menus.
struct DesktopHomes {
    std::string dataHome;   // $XDG_DATA_HOME, default ~/.local/share
    std::string configHome; // $XDG_CONFIG_HOME, default ~/.config
};
DesktopHomes desktopHomes();

// One command: "[name(argument,argument,...)]". An argument is taken as it
// stands up to the next comma or closing parenthesis, or it is written in
// double quotes, inside which commas, parentheses and brackets are plain
// text and "" stands for one quote.
struct ProgmanCommand {
    std::string name;
    std::vector<std::string> arguments;
    bool operator==(const ProgmanCommand&) const = default;
};

// The commands of one command text, one after the other; nothing when the
// text is malformed.
std::optional<std::vector<ProgmanCommand>> parseProgmanCommands(std::string_view text);

// `text` as one argument of a command: as it is when it holds nothing the
// command language reads, else in quotes with its quotes doubled.
std::string progmanArgument(std::string_view text);

// `text` as one argument in quotes, its quotes doubled.
std::string progmanQuoted(std::string_view text);

class DesktopMenu {
public:
    explicit DesktopMenu(DesktopHomes homes);

    // Whether the desktop can take menu entries: both homes are (or can be
    // made) directories that may be written.
    bool reachable() const;

    // Carries out every command of the text; false when the text is
    // malformed, names an unknown command or bad arguments, or its files
    // cannot be written (the commands before it stay done).
    bool execute(std::string_view text);

    // The files of a group and of one of its items.
    std::string directoryFile(std::string_view group) const;
    std::string menuFile(std::string_view group) const;
    std::string itemFile(std::string_view group, std::string_view item) const;

private:
    bool run(const ProgmanCommand& command);
    bool createGroup(const std::vector<std::string>& arguments);
    bool addItem(const std::vector<std::string>& arguments);
    bool showGroup(const std::vector<std::string>& arguments) const;
    bool writeMenu(std::string_view group) const;
    std::string itemDirectory(std::string_view group) const;

    DesktopHomes homes_;
    std::string group_; // the group that takes new items; empty before creategroup
};

} // namespace platform
