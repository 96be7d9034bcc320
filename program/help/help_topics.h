// Context help without windows: the help context the user is in, the two
// tables that turn it into topic numbers of the help file, and the names
// under which the help file knows its topics.
#pragma once

#include <cstdint>
#include <string>

namespace zorvan {

// One row of a help table. A table ends with a row whose context is 0.
struct HelpRow {
    unsigned short context;
    std::uint32_t topic;
};

// Topics of menu entries: context = command number or popup number.
extern const HelpRow menuHelpTable[];
// Topics of dialogs: context = the command that opened the dialog, or the
// number a dialog sets while one of its choosers is open.
extern const HelpRow dialogHelpTable[];

// Help contexts of the menu bar's popups. Every other context is a command
// or a dialog number.
enum HelpPopupContext : unsigned short {
    kContextFilePopup = 600,  // "&Datei"
    kContextFormsPopup = 601, // "&Formulare"
    kContextDataPopup = 602,  // "&Daten"
    kContextEditPopup = 603,  // "&Bearbeiten"
    kContextHelpPopup = 604,  // "&Hilfe"
    kContextViewPopup = 605,  // "&Ansicht"
};

// Where the user is, for the help.
struct HelpState {
    unsigned short helpContext = 0; // the current help context; 0 (none) at start
};
HelpState& helpState();

void helpEnterMenu(unsigned short context);

// What GetMenuItemID gives for an entry that is itself a popup.
constexpr int kPopupEntry = -1;

// The help context of a popup menu, judged by its first entry's command
// number (kPopupEntry for a nested popup, 0 for a separator).
unsigned short popupHelpContext(int firstEntry);

// The topic to show for the current context; 0 means show nothing. A
// context without a row shows nothing and reports nothing; context 0 is a
// failed consistency check (module "HELP", line 127).
std::uint32_t menuHelpTopic();
// The same with the dialog table; context 0 is reported with line 102 and
// goes no further.
std::uint32_t dialogHelpTopic();

// The help file names its topics by keyword ids: topic 26 is "topic-26".
std::string helpTopicId(std::uint32_t topic);
// The help file's contents page and its page on using the help viewer.
inline constexpr const char* kHelpContentsId = "contents";
inline constexpr const char* kHelpOnHelpId = "help-on-help";

} // namespace zorvan
