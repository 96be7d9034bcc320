// The font dialog of the fields: a font in points chosen at the sizes of
// the owner's screen.
#pragma once

#include "gdi_types.h"
#include "logfont.h"

class QWidget;

namespace zorvan {

// `font` in points (2 when it is null); 1 when the user confirmed the dialog,
// with `font` and `color` the chosen ones; 0 when the user cancelled, which
// changes nothing.
int fontDialog(QWidget* owner, platform::LogFont* font, platform::ColorRef& color);

} // namespace zorvan
