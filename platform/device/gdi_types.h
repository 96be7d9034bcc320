// Plain value types of the Windows graphics interface that the system's
// records carry: rectangles in 16-bit coordinates and colours.
#pragma once

#include <cstdint>

namespace platform {

// A RECT of Windows 3.1: four 16-bit signed coordinates.
struct Rect {
    std::int16_t left = 0;
    std::int16_t top = 0;
    std::int16_t right = 0;
    std::int16_t bottom = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};

// A COLORREF: red in the low byte, then green, then blue.
using ColorRef = std::uint32_t;
constexpr ColorRef rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return ColorRef{r} | ColorRef{g} << 8 | ColorRef{b} << 16;
}

} // namespace platform
