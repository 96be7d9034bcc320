#include "menu_state.h"

#include "menu_commands.h"

namespace zorvan {

bool menuItemEnabled(int command, const MenuState& state) {
    switch (command) {
    // The upper part of "&Bearbeiten" works on the current field.
    case kCmdUndo:
        return state.currentWindow && state.canUndo;
    case kCmdCut:
    case kCmdCopy:
        return state.currentWindow && state.selection;
    case kCmdPaste:
        return state.currentWindow && state.clipboardText;
    case kCmdDelete:
    case kCmdDeleteField:
    case kCmdFieldName:
        return state.currentWindow;
    // Changing and saving in place need the form's file.
    case kCmdFormChange:
    case kCmdFormSave:
    case kCmdDataTable: // a table needs the form whose fields it names
        return state.formNamed;
    case kCmdDetectFields: // it looks at the page's picture
        return state.pagePicture;
    case kCmdGridOn:
        return !state.grid;
    case kCmdGridOff:
        return state.grid;
    default:
        return true;
    }
}

} // namespace zorvan
