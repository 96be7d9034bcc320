// Font descriptions (LOGFONT) turned into Qt fonts where text is drawn.
#pragma once

#include <QFont>
#include <QFontMetrics>

#include "logfont.h"

namespace platform {

// The font of `logFont`, whose sizes are in the units of the painter or
// device it is drawn on. A negative height is the character height, a
// positive one the cell height (character plus internal leading). Only
// scalable fonts are used, as TrueType fonts were; characters are placed by
// their advance widths alone (no pair kerning).
QFont qFontOf(const LogFont& logFont);

// tmHeight of the text metrics: ascent plus descent.
int textMetricHeight(const QFontMetrics& metrics);

} // namespace platform
