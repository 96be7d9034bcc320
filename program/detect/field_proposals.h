// The fields found on a page as they join the page's own: one is added only
// where no field of the page lies (so that finding them again adds nothing
// twice), in reading order, up to the room the page has for fields; the
// rest are counted as left out, so that a message can say so.
#pragma once

#include <array>
#include <vector>

#include "field_detect.h"

namespace zorvan {

namespace detect {

struct Proposals {
    std::vector<FoundField> added; // in reading order
    int leftOut = 0;               // found where the page had no room left
    std::array<int, kFieldKinds> addedByKind{};
};

// `found` on a page whose fields lie at `existing`, with room for
// `capacity` fields in all.
Proposals placeProposals(const std::vector<TwipsRect>& existing,
                         const std::vector<FoundField>& found, unsigned capacity);

} // namespace detect

} // namespace zorvan
