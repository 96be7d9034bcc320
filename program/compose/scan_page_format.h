// The paper a scan gives the page it is put on, as the compose dialog and
// `--compose` choose it: the named format its physical size fits, else its
// own size when its file states a resolution.
#pragma once

#include <optional>

#include "formpar.h"

namespace zorvan {

class Image;

// The entry of paperFormats().list a scan's physical size fits, or null.
// Bitmaps keep the format the page has, as they always did: null.
NamedParameter* formatOfScan(Image& image);

// The size of its own that a scan fitting no named format gives its page,
// in millimetres; none for a picture without a stated resolution or of a
// size no form may have.
std::optional<Parameter> ownSizeOfScan(Image& image);

} // namespace zorvan
