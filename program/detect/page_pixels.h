// The page picture as the detector works on it: 1 bit a pixel (1 is ink),
// at about 150 dpi. Finer scans are reduced by whole factors, keeping the
// darkest pixel of each block so that hairlines survive.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "lept_ptr.h"

namespace zorvan {

namespace detect {

struct PicturePixels {
    int width = 0, height = 0; // of the picture, pixels
    double xDpi = 0, yDpi = 0; // as its header states, 0 when it states none
};

// The size and resolution of the DIB `dib`; none when the detector cannot
// read it.
std::optional<PicturePixels> measureDib(std::span<const std::uint8_t> dib);

struct WorkingPage {
    PixPtr ink;     // 1 bpp, top row first
    int factor = 1; // picture pixels per working pixel, each way
};

// The ink of `dib` (measured by measureDib), reduced by `factor`.
WorkingPage inkOf(std::span<const std::uint8_t> dib, const PicturePixels& size, int factor);

} // namespace detect

} // namespace zorvan
