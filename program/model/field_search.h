// The search for the nearest field in a direction (Ctrl+arrow keys): a
// traversal callback over a page's field store with a DirPar as its data.
#pragma once

#include <cstdint>
#include <optional>

#include "fieldsto.h"

namespace zorvan {

// The distance to a candidate whose top-left corner lies `dx`, `dy` twips
// before the starting field's (start minus candidate), when the candidate
// lies in the direction (500 above, 501 below, 502 left, 503 right);
// nothing otherwise. Only the corner's coordinate on the direction's axis
// decides: a field far to the side but one twip higher lies above. The
// distance is the straight line between the corners, cut to whole twips.
std::optional<std::int32_t> directionDistance(unsigned direction, int dx, int dy);

// The traversal callback: takes `field` (shown by `window`) as the found
// one when it lies in the direction and is nearer than the best so far; on
// equal distances the earlier field stays. `data` is the DirPar. Always 0:
// every field is looked at.
int nearestInDirection(Field* field, QWidget* window, void* data);

} // namespace zorvan
