// The connected parts of a 1-bit page from the runs of its rows: the runs
// that touch from row to row are joined, so that the cost grows with the
// number of runs, not with the parts' areas (the white inside a page's
// frame is most of the page).
#pragma once

#include <vector>

#include "lept_ptr.h"

namespace zorvan {

namespace detect {

struct Component {
    int x = 0, y = 0, w = 0, h = 0; // bounding box
    long pixels = 0;
};

// In the order of their first pixels, row by row, as Leptonica lists them;
// `eight`: diagonal neighbours touch.
std::vector<Component> componentsOf(PIX* pix, bool eight);

// The white that the set pixels close round, away from the paper that
// reaches the page's edge (also through diagonal gaps), as
// pixHolesByFilling(pix, 8) finds it; its parts 4-connected, in the order
// componentsOf lists them.
struct Holes {
    PixPtr white;
    std::vector<Component> parts;
};
Holes holesOf(PIX* pix);

} // namespace detect

} // namespace zorvan
