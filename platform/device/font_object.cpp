/*
 * Creates and deletes heap-allocated font records; each created handle needs one deleteFont.
 */
#include "font_object.h"

#include <new>

namespace platform {

FontHandle createFontIndirect(const LogFont& pixelFont) {
    return new (std::nothrow) FontObject{pixelFont};
}

void deleteFont(FontHandle font) {
    delete font;
}

} // namespace platform
