/*
 * Reads dialog templates from line-based text and looks up dialogs and controls in the result.
 * parseDialogResource cuts the text into lines and hands those that are neither empty nor comments
 * to a Reader, which collects the dialogs and remembers whether one is open. Where a line is
 * wrong, the helpers throw a Fault; parseDialogResource catches it and adds the line number. The
 * helpers work on views into the text, but names, captions and the like are copied into the
 * result, so the text may go afterwards.
 */
#include "dialog_template.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace platform {

namespace {

// A template of the platform held at most 255 controls (a byte counted them).
constexpr std::size_t kMaxControls = 255;

struct Fault {
    std::string what;
};

struct KindName {
    std::string_view word;
    ControlKind kind;
};

constexpr std::array<KindName, 10> kKinds = {{
    {"LTEXT", ControlKind::leftText},
    {"CTEXT", ControlKind::centredText},
    {"EDIT", ControlKind::edit},
    {"LISTBOX", ControlKind::listBox},
    {"DROPDOWNLIST", ControlKind::dropDownList},
    {"DROPDOWN", ControlKind::dropDown},
    {"PUSHBUTTON", ControlKind::pushButton},
    {"DEFPUSHBUTTON", ControlKind::defaultPushButton},
    {"CHECKBOX", ControlKind::checkBox},
    {"BLACKFRAME", ControlKind::blackFrame},
}};

bool isList(ControlKind kind) {
    return kind == ControlKind::listBox || kind == ControlKind::dropDownList ||
           kind == ControlKind::dropDown;
}

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameName(std::string_view a, std::string_view b) {
    // Given both ends, std::equal compares the lengths too. Case is ignored for A to Z alone,
    // whatever the locale; other bytes must match exactly.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return lower(x) == lower(y); });
}

// The fields of a line between tabs; the last one keeps any further tabs.
std::vector<std::string_view> splitFields(std::string_view line, std::size_t maxFields) {
    std::vector<std::string_view> fields;
    // Room is left for the last field: seven fields mean at most six cuts, so a tab in a control's
    // text stays in it. Even an empty line gives one field, which is why callers may read
    // fields[0] unchecked.
    while (fields.size() + 1 < maxFields) {
        const std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos)
            break;
        fields.push_back(line.substr(0, tab));
        line.remove_prefix(tab + 1);
    }
    fields.push_back(line);
    return fields;
}

std::vector<std::string_view> splitWords(std::string_view text) {
    std::vector<std::string_view> words;
    while (!text.empty()) {
        const std::size_t blank = text.find(' ');
        // A blank at the front adds nothing, so a run of blanks gives no empty words. With no
        // blank left, the rest is the last word.
        if (blank != 0)
            words.push_back(text.substr(0, blank));
        if (blank == std::string_view::npos)
            break;
        text.remove_prefix(blank + 1);
    }
    return words;
}

// A decimal number in [low, high]: an optional minus sign and digits only.
int number(std::string_view text, long low, long high) {
    const bool negative = !text.empty() && text.front() == '-';
    std::string_view digits = negative ? text.substr(1) : text;
    // Six digits at most keep the value at 999999 or below, so it cannot overflow before its range
    // is checked. "-32768" passes; "+5" and a number padded to seven digits are refused.
    if (digits.empty() || digits.size() > 6 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        throw Fault{"bad number '" + std::string(text) + "'"};
    long value = 0;
    for (const char c : digits)
        value = value * 10 + (c - '0');
    if (negative)
        value = -value;
    if (value < low || value > high)
        throw Fault{"number out of range '" + std::string(text) + "'"};
    return static_cast<int>(value);
}

DialogRect rectOf(const std::vector<std::string_view>& fields, std::size_t first) {
    // Needs four fields from `first` on; both callers have made sure of six before passing 2. A
    // position may be negative, a size may not.
    return {number(fields[first], -32768, 32767), number(fields[first + 1], -32768, 32767),
            number(fields[first + 2], 0, 32767), number(fields[first + 3], 0, 32767)};
}

void needFields(const std::vector<std::string_view>& fields, std::size_t count) {
    if (fields.size() < count)
        throw Fault{"too few fields"};
}

DialogStyle styleOf(std::string_view words) {
    DialogStyle style;
    for (const std::string_view word : splitWords(words)) {
        if (word == "CAPTION")
            style.caption = true;
        else if (word == "SYSMENU")
            style.systemMenu = true;
        else if (word == "MODALFRAME")
            style.modalFrame = true;
        else
            throw Fault{"unknown style '" + std::string(word) + "'"};
    }
    return style;
}

// KIND [SORT] [NOTIFY] <tab> id <tab> x <tab> y <tab> cx <tab> cy [<tab> text]
DialogControl controlOf(const std::vector<std::string_view>& fields) {
    // Holds no word when the first field is blank; that ends as an unknown line. Kinds are matched
    // exactly, in capitals.
    const std::vector<std::string_view> words = splitWords(fields[0]);
    const auto kind = std::find_if(kKinds.begin(), kKinds.end(), [&](const KindName& k) {
        return !words.empty() && k.word == words.front();
    });
    if (kind == kKinds.end())
        throw Fault{"unknown line '" + std::string(fields[0]) + "'"};
    DialogControl control;
    control.kind = kind->kind;
    for (std::size_t i = 1; i < words.size(); ++i) {
        // A style word is taken just where the kind has a use for it: "DROPDOWN SORT" passes,
        // "EDIT SORT" and "DROPDOWN NOTIFY" are faults.
        if (words[i] == "SORT" && isList(control.kind))
            control.sorted = true;
        else if (words[i] == "NOTIFY" && control.kind == ControlKind::listBox)
            control.notify = true;
        else
            throw Fault{"style '" + std::string(words[i]) + "' does not fit " +
                        std::string(kind->word)};
    }
    needFields(fields, 6);
    control.id = number(fields[1], -1, 65535);
    control.rect = rectOf(fields, 2);
    if (fields.size() > 6)
        control.text = std::string(fields[6]);
    return control;
}

class Reader {
public:
    void line(std::string_view text) {
        const std::vector<std::string_view> fields = splitFields(text, 7);
        const std::string_view head = fields[0];
        if (head == "DIALOG") {
            if (open_)
                throw Fault{"DIALOG inside a dialog"};
            needFields(fields, 6);
            DialogTemplate dialog;
            dialog.name = std::string(fields[1]);
            // The lookup ignores case, so "OPEN" after "Open" is a repeated name.
            if (dialog.name.empty() || resource_.find(dialog.name) != nullptr)
                throw Fault{"missing or repeated name '" + dialog.name + "'"};
            dialog.rect = rectOf(fields, 2);
            resource_.dialogs.push_back(std::move(dialog));
            open_ = true;
            return;
        }
        if (!open_)
            throw Fault{"'" + std::string(head) + "' outside a dialog"};
        // While `open_` is set, the dialog being read is the last one in the list, so back()
        // exists.
        DialogTemplate& dialog = resource_.dialogs.back();
        if (head == "END") {
            open_ = false;
        } else if (head == "STYLE") {
            needFields(fields, 2);
            // The line's words replace the style as a whole; a second STYLE line does not add to
            // the first.
            dialog.style = styleOf(restOf(text));
        } else if (head == "CAPTION") {
            dialog.caption = std::string(restOf(text));
        } else if (head == "CLASS") {
            dialog.windowClass = std::string(restOf(text));
        } else if (head == "FONT") {
            needFields(fields, 3);
            dialog.fontPoints = number(fields[1], 1, 32767);
            // The inner call drops the keyword, the outer one the size.
            dialog.fontFace = std::string(restOf(restOf(text)));
            if (dialog.fontFace.empty())
                throw Fault{"font without a face"};
        } else {
            // Checked before adding, so the 255th control still fits and the 256th is a fault.
            if (dialog.controls.size() == kMaxControls)
                throw Fault{"more than 255 controls"};
            dialog.controls.push_back(controlOf(fields));
        }
    }

    bool open() const { return open_; }
    // Moves the dialogs out, so call it once, after the last line.
    DialogResource take() { return std::move(resource_); }

private:
    // What follows the first tab of a line.
    static std::string_view restOf(std::string_view text) {
        const std::size_t tab = text.find('\t');
        return tab == std::string_view::npos ? std::string_view() : text.substr(tab + 1);
    }

    DialogResource resource_;
    bool open_ = false;
};

} // namespace

const DialogControl* DialogTemplate::control(int id) const {
    // The pointer returned leads into `controls` and holds until that vector changes.
    const auto found = std::find_if(controls.begin(), controls.end(),
                                    [id](const DialogControl& c) { return c.id == id; });
    return found == controls.end() ? nullptr : &*found;
}

const DialogTemplate* DialogResource::find(std::string_view name) const {
    const auto found =
        std::find_if(dialogs.begin(), dialogs.end(),
                     [name](const DialogTemplate& d) { return sameName(d.name, name); });
    return found == dialogs.end() ? nullptr : &*found;
}

DialogParse parseDialogResource(std::string_view text) {
    Reader reader;
    int lineNumber = 0;
    int openedAt = 0;
    try {
        while (!text.empty()) {
            const std::size_t end = text.find('\n');
            std::string_view line = text.substr(0, end);
            // Without a final line break the rest of the text is the last line, and removing it
            // ends the loop.
            text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
            ++lineNumber;
            // Leading tabs are indentation; blanks are not. In a line of tabs alone the search
            // finds nothing, and min turns that into the line's length, which leaves it empty.
            line.remove_prefix(std::min(line.find_first_not_of('\t'), line.size()));
            if (line.empty() || line.front() == '#')
                continue;
            const bool wasOpen = reader.open();
            reader.line(line);
            if (!wasOpen && reader.open())
                openedAt = lineNumber;
        }
        if (reader.open()) {
            lineNumber = openedAt;
            throw Fault{"DIALOG without END"};
        }
    } catch (const Fault& fault) {
        // One fault discards the dialogs already read as well.
        return {{}, lineNumber, fault.what};
    }
    // Lines count from 1, so 0 stands for no error.
    return {reader.take(), 0, {}};
}

} // namespace platform
