// Font objects of the graphics interface (HFONT): a font made for one device,
// described by a LOGFONT in that device's pixels. The Qt side turns it into a
// QFont where text is drawn; the records that own one need no Qt.
#pragma once

#include "logfont.h"

namespace platform {

struct FontObject {
    LogFont pixelFont;
};
using FontHandle = FontObject*; // null: no font

// CreateFontIndirect: a new font object, or null when there is no memory.
FontHandle createFontIndirect(const LogFont& pixelFont);
// DeleteObject for a font; null is ignored.
void deleteFont(FontHandle font);

} // namespace platform
