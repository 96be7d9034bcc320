// The strokes of a straightened page: the long horizontal and vertical ones
// (also dotted and worn ones), and the white rooms they close. Solid ink
// (title bars, thick rules, the dark parts of a logo) is taken out first,
// since it closes no room to write in.
#pragma once

#include <vector>

#include "lept_ptr.h"

namespace zorvan {

namespace detect {

struct PxRect {
    int x = 0, y = 0, w = 0, h = 0;
    int right() const { return x + w; } // one past
    int bottom() const { return y + h; }
};

struct Room {
    PxRect box;       // the white inside, up to the strokes' inner edges
    bool rectangular; // it fills its box: no stroke reaches into it
    bool bare;        // its walls end at its corners, as a check box's do
};

struct Stroke {
    PxRect box;
    double thickness; // mean, pixels
};

struct PageStrokes {
    std::vector<Room> rooms;
    std::vector<Stroke> horizontal; // solid and dotted
    std::vector<Stroke> vertical;
    std::vector<Stroke> dotted; // those of the horizontal ones made of dots
    PixPtr thinInk;             // the page's ink without the solid parts
};

// `ink` at `dpi` working pixels per inch, straightened.
PageStrokes findStrokes(PIX* ink, double dpi);

} // namespace detect

} // namespace zorvan
