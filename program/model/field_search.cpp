/*
 * Finds the nearest field on one side of a starting field. The traversal calls nearestInDirection
 * for one field after another, and the best so far is carried in the DirPar.
 */
#include "field_search.h"

#include <cmath>

#include "menu_commands.h"

namespace zorvan {

std::optional<std::int32_t> directionDistance(unsigned direction, int dx, int dy) {
    bool inDirection = false;
    switch (direction) {
    case kCmdFieldAbove:
        inDirection = dy > 0;
        break;
    case kCmdFieldBelow:
        inDirection = dy < 0;
        break;
    case kCmdFieldLeft:
        inDirection = dx > 0;
        break;
    case kCmdFieldRight:
        inDirection = dx < 0;
        break;
    default:
        break;
    }
    if (!inDirection)
        return std::nullopt;
    // Squaring in double avoids overflowing int; offsets of 300 and 400 give 500.
    const double x = dx;
    const double y = dy;
    return static_cast<std::int32_t>(std::sqrt(x * x + y * y));
}

int nearestInDirection(Field* field, QWidget* window, void* data) {
    auto& par = *static_cast<DirPar*>(data);
    if (field == par.current)
        return 0;
    const Rect candidate = fieldGetRect(field);
    const auto distance = directionDistance(par.direction, par.rect.left - candidate.left,
                                            par.rect.top - candidate.top);
    if (!distance)
        return 0;
    // The stored distance counts only once a field has been found.
    if (!par.found || *distance < par.distance) {
        par.found = field;
        par.window = window;
        par.distance = *distance;
    }
    // A non-zero result would end mapToAllField's loop early.
    return 0;
}

} // namespace zorvan
