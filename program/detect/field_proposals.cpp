/*
 * Goes through the found fields once, checking each against one growing list of the page's
 * rectangles and those already accepted, so an earlier find wins over a later one it overlaps.
 */
#include "field_proposals.h"

#include <algorithm>

namespace zorvan {

namespace detect {
namespace {

// Strict comparisons let neighbours share an edge: one ending at 100 and one starting at 100 do
// not overlap.
bool overlap(const TwipsRect& a, const TwipsRect& b) {
    return std::max(a.left, b.left) < std::min(a.right, b.right) &&
           std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

bool free(const TwipsRect& r, const std::vector<TwipsRect>& taken) {
    return std::none_of(taken.begin(), taken.end(),
                        [&r](const TwipsRect& t) { return overlap(r, t); });
}

} // namespace

Proposals placeProposals(const std::vector<TwipsRect>& existing,
                         const std::vector<FoundField>& found, unsigned capacity) {
    Proposals result;
    std::vector<TwipsRect> taken = existing;
    for (const FoundField& f : found) {
        if (f.rect.width() <= 0 || f.rect.height() <= 0 || !free(f.rect, taken))
            continue;
        // Comes after the overlap test, so finds already covered never count as left out.
        if (taken.size() >= capacity) {
            ++result.leftOut;
            continue;
        }
        taken.push_back(f.rect);
        result.added.push_back(f);
        ++result.addedByKind[static_cast<std::size_t>(f.kind)];
    }
    return result;
}

} // namespace detect

} // namespace zorvan
