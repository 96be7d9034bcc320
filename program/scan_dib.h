// A decoded scan as the packed DIB every page image holds: a bilevel picture
// (at most two colours) with 1 bit per pixel, a grey one with 8 bits and a
// grey palette, a picture of at most 256 colours with 8 bits and its
// palette, anything else with 24 bits. Transparent parts lie on white paper.
#pragma once

#include <QImage>
#include <cstdint>
#include <optional>

#include "image_memory.h"
#include "scan_resolution.h"

struct PackedDib {
    ImageBlock block;
    std::uint32_t size = 0;
};

// The DIB of `image` with `resolution` in its header. When it would take
// more than `largestDib` bytes, or there is no memory for it, kMsgOutOfMemory
// names its size and there is none.
std::optional<PackedDib> packDib(const QImage& image, StatedResolution resolution,
                                 std::uint64_t largestDib);
