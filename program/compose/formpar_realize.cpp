/*
 * Shows a paper format in the controls of the compose dialog and takes the current format out
 * again. Both functions look a format up in the size box by its exact name, while the list is
 * searched by address. After a removal the shared pointer to the current format moves on, so that
 * it does not keep pointing at the erased entry.
 */
#include "formpar_realize.h"

#include <algorithm>

#include "dialog_builder.h"
#include "formdia_compose.h"
#include "formpar.h"
#include "module_names.h"
#include "string_ids.h"
#include "template_file_dialog.h"
#include "util.h"

namespace zorvan {

namespace {

constexpr int kNameNotInBox = 372; // place of the check for the internal error

} // namespace

void realize(NamedParameter& format, platform::TemplateFileDialog& dialog) {
    platform::DialogControls& controls = dialog.controls();
    composeState().shownFormat = format;
    setUnitDecimals(dialog);
    controls.setCurSel(kUnitBox, static_cast<int>(format.unit));
    const int at = controls.findStringExact(kSizeBox, format.name);
    if (at >= 0)
        controls.setCurSel(kSizeBox, at);
    else
        controls.setText(kSizeBox, format.name);
    prntDlgItem(dialog, kWidthField);
    prntDlgItem(dialog, kHeightField);
}

int remove(platform::TemplateFileDialog& dialog) {
    PaperFormats& formats = paperFormats();
    auto& list = formats.list;
    // Exactly the current entry, not merely one equal to it.
    const auto current = std::find_if(
        list.begin(), list.end(), [&](const auto& entry) { return entry.get() == formats.actual; });
    if (current != list.end()) {
        platform::DialogControls& controls = dialog.controls();
        const int at = controls.findStringExact(kSizeBox, (*current)->name);
        if (at < 0)
            printInternError(kMsgInternalError, kModuleFormPar, kNameNotInBox);
        else
            controls.deleteString(kSizeBox, at);
        // Erased last, because the name looked up in the box belongs to this entry.
        list.erase(current);
    }
    // Also reached when the current entry was not in the list; freeDefined stands in for an empty
    // list.
    formats.actual = list.empty() ? &formats.freeDefined : list.front().get();
    return list.empty() ? 0 : 1;
}

} // namespace zorvan
