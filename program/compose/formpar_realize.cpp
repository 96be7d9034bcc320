// The named formats in the compose-form dialog: an entry shown, an entry
// taken out.
#include <algorithm>

#include "dialog_builder.h"
#include "formdia_compose.h"
#include "formpar.h"
#include "string_ids.h"
#include "template_file_dialog.h"
#include "util.h"

namespace {

constexpr int kNameNotInBox = 372; // place of the check for the internal error

} // namespace

void NamedParameter::realize(platform::TemplateFileDialog& dialog) {
    platform::DialogControls& controls = dialog.controls();
    shownFormat = *this;
    setUnitDecimals(dialog);
    controls.setCurSel(kUnitBox, static_cast<int>(unit));
    const int at = controls.findStringExact(kSizeBox, name);
    if (at >= 0)
        controls.setCurSel(kSizeBox, at);
    else
        controls.setText(kSizeBox, name);
    prntDlgItem(dialog, kWidthField);
    prntDlgItem(dialog, kHeightField);
}

int NamedParameter::remove(platform::TemplateFileDialog& dialog) {
    // Exactly the current entry, not merely one equal to it.
    const auto current = std::find_if(list.begin(), list.end(),
                                      [](const auto& entry) { return entry.get() == actual; });
    if (current != list.end()) {
        platform::DialogControls& controls = dialog.controls();
        const int at = controls.findStringExact(kSizeBox, (*current)->name);
        if (at < 0)
            printInternError(kMsgInternalError, "FORMPAR", kNameNotInBox);
        else
            controls.deleteString(kSizeBox, at);
        list.erase(current);
    }
    actual = list.empty() ? &freeDefined : list.front().get();
    return list.empty() ? 0 : 1;
}
