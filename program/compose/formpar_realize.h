// The named formats in the compose-form dialog: an entry shown, an entry
// taken out.
#pragma once

#include "formpar.h"

namespace platform {
class TemplateFileDialog;
}

namespace zorvan {

// `format` becomes the shown format, selected in the size box, and the
// current page's.
void realize(NamedParameter& format, platform::TemplateFileDialog& dialog);
// The entry paperFormats().actual leaves the list and the size box; actual
// becomes the first entry. 0 when none is left, else 1.
int remove(platform::TemplateFileDialog& dialog);

} // namespace zorvan
