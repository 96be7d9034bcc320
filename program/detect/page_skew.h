// The turn of a page from its rows of ink: turned back by the right angle,
// the rows of print and the strokes run level, and the ink per row changes
// most sharply from row to row.
#pragma once

#include "lept_ptr.h"

namespace zorvan {

namespace detect {

// The turn in degrees that straightens `ink` (1 bpp, pad bits clear), as
// Leptonica's pixRotate takes it, looked for within `largest` degrees either
// way; 0 for a page without rows of ink.
double straighteningDegrees(PIX* ink, double largest);

} // namespace detect

} // namespace zorvan
