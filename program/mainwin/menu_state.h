// Which menu items are enabled: the rules applied when a popup opens, and to
// an accelerator before its command runs (an accelerator whose item would be
// grayed does nothing).
#pragma once

namespace zorvan {

// What the rules look at, taken when the popup opens.
struct MenuState {
    bool currentWindow = false; // there is a current field window (theFormEnv.edit)
    bool canUndo = false;       // that window can undo
    bool selection = false;     // that window's selection is not empty
    bool clipboardText = false; // the clipboard holds text
    bool formNamed = false;     // the form has a file name
    bool grid = false;          // the grid is shown
    bool pagePicture = false;   // the current page has a picture
};

// Whether the item of `command` is enabled in `state`. Commands without a
// rule (every other item, and accelerators without an item) are always
// enabled.
bool menuItemEnabled(int command, const MenuState& state);

} // namespace zorvan
