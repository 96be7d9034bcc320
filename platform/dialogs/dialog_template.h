// Dialog templates: every dialog of the two programs is a table of controls
// with their places in dialog units, kept as a text resource and read here.
// Plain C++; the widgets are made from it in dialog_builder.h.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A rectangle in dialog units: a quarter of the dialog font's average
// character width across, an eighth of its height down.
struct DialogRect {
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
    bool operator==(const DialogRect&) const = default;
};

enum class ControlKind {
    leftText,          // static text, left-aligned
    centredText,       // static text, centred
    edit,              // one-line edit field
    listBox,           // list
    dropDownList,      // drop-down list without an edit part
    dropDown,          // drop-down list with an edit part
    pushButton,        // button
    defaultPushButton, // the dialog's default button
    checkBox,          // check box that checks itself when clicked
    blackFrame,        // black rectangle around other controls
};

struct DialogControl {
    int id = -1; // -1 for controls nobody asks for
    ControlKind kind = ControlKind::leftText;
    std::string text; // Windows-1252; '&' marks the mnemonic
    DialogRect rect;
    bool sorted = false; // lists: new entries go to their place in order
    bool notify = false; // lists: tell the dialog about selections and clicks
};

// Window styles of a template that change what the dialog looks like.
struct DialogStyle {
    bool caption = false;    // a title bar
    bool systemMenu = false; // the system menu, with its close item
    bool modalFrame = false; // a frame that cannot be sized
    bool operator==(const DialogStyle&) const = default;
};

struct DialogTemplate {
    std::string name;        // looked up without regard to case
    std::string windowClass; // empty: the platform's dialog class
    std::string caption;     // Windows-1252
    std::string fontFace;    // empty: no font of its own (the system font)
    int fontPoints = 0;
    DialogRect rect; // position and client size
    DialogStyle style;
    std::vector<DialogControl> controls; // in tab order

    // The first control with `id`, or null.
    const DialogControl* control(int id) const;
};

// All templates of one resource file.
struct DialogResource {
    std::vector<DialogTemplate> dialogs;

    // The template of that name, matched without regard to case, or null.
    const DialogTemplate* find(std::string_view name) const;
};

// The outcome of reading a resource: the templates, or the first fault.
struct DialogParse {
    DialogResource resource;
    int errorLine = 0; // 1-based; 0 when the text was read without fault
    std::string error;
    bool ok() const { return errorLine == 0; }
};

// Reads the Windows-1252 text of a dialog resource (format in
// docs/dialog-templates.md). A faulty text gives its first fault and no
// templates.
DialogParse parseDialogResource(std::string_view text);

} // namespace platform
