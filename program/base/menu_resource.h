// The main window's menu bar and accelerator table, kept as a resource of
// Windows-1252 text inside the program.
#pragma once

#include <string>
#include <vector>

namespace zorvan {

struct MenuItem {
    enum class Kind { Command, Separator, Popup };
    Kind kind = Kind::Command;
    int command = 0;
    std::string text;            // Windows-1252, '&' marks the mnemonic, a tab the key text
    std::vector<MenuItem> items; // of a popup
};

struct Accelerator {
    std::string key; // as Qt names key sequences, e.g. "Ctrl+PgDown"
    int command = 0;
};

struct MenuResource {
    std::vector<MenuItem> bar;
    std::vector<Accelerator> accelerators;
};

// The resource "ZV_FORM".
const MenuResource& mainMenuResource();

} // namespace zorvan
