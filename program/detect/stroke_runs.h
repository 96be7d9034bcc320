// The long horizontal and vertical strokes of a 1-bit page in one pass each
// way: what Leptonica's dilation by the stroke's steps, closing across worn
// breaks and opening with a line element make of it, done on whole words
// and on the runs of each row instead of a full-page pass per element.
#pragma once

#include "lept_ptr.h"

namespace zorvan {

namespace detect {

struct StrokeShape {
    int step = 1;     // pixels added on either side across the stroke
    int gap = 1;      // breaks shorter than this along it are closed (odd)
    int shortest = 1; // strokes shorter than this are dropped
};

// The horizontal strokes of `ink` (1 bpp, pad bits clear).
PixPtr horizontalStrokes(PIX* ink, const StrokeShape& shape);
// The vertical ones.
PixPtr verticalStrokes(PIX* ink, const StrokeShape& shape);

// Brick operations of odd `size` centred on each pixel, the page's outside
// paper: each row's runs made longer (shorter) by size / 2 at either end;
// each column's the same by whole-word row operations.
PixPtr widened(PIX* ink, int size);
PixPtr narrowed(PIX* ink, int size);
PixPtr heightened(PIX* ink, int size);
PixPtr lowered(PIX* ink, int size);

// `half` at twice its resolution, each pixel four, cut to width x height.
PixPtr doubled(PIX* half, int width, int height);

} // namespace detect

} // namespace zorvan
