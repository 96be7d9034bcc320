// A decoded scan as the packed DIB every page image holds: a bilevel picture
// (at most two colours) with 1 bit per pixel, a grey one with 8 bits and a
// grey palette, a picture of at most 256 colours with 8 bits and its
// palette, anything else with 24 bits. Transparent parts lie on white paper.
#pragma once

#include <QImage>
#include <cstdint>
#include <functional>
#include <optional>

#include "image_memory.h"
#include "scan_resolution.h"

namespace zorvan {

struct PackedDib {
    ImageBlock block;
    std::uint32_t size = 0;
};

// The DIB of `image` with `resolution` in its header. When it would take
// more than `largestDib` bytes, or there is no memory for it, kMsgOutOfMemory
// names its size and there is none.
std::optional<PackedDib> packDib(const QImage& image, StatedResolution resolution,
                                 std::uint64_t largestDib);

// A DIB written row by row by the decoder itself, without a picture in
// between: `readRow` writes the next row, top row first, as grey levels
// (`channels` 1: 8 bits, grey table) or blue, green, red (`channels` 3: 24
// bits). Grey rows of at most two levels become the 1-bit DIB packDib
// makes of them. A colour picture whose colours need another depth (only
// greys, or at most 256 colours), or a row that cannot be read, is declined
// without a message: it goes the general way of packDib. Not declined and
// no DIB: kMsgOutOfMemory was shown.
struct StraightDib {
    bool declined = false;
    std::optional<PackedDib> dib;
};
StraightDib packRows(int width, int height, int channels, StatedResolution resolution,
                     std::uint64_t largestDib, const std::function<bool(std::uint8_t*)>& readRow);

// The same for a bilevel picture whose decoder writes rows of 1 bit a pixel
// (the first pixel in the highest bit); `whiteIsZero` tells whether a 0 bit
// is white or black. The DIB is the one packDib makes of such a picture
// decoded by Qt. Declined only when a row cannot be read.
StraightDib packBilevelRows(int width, int height, bool whiteIsZero, StatedResolution resolution,
                            std::uint64_t largestDib,
                            const std::function<bool(std::uint8_t*)>& readRow);

} // namespace zorvan
