// The resolution a scan file states in its own header: PNG's pHYs chunk,
// JPEG's JFIF density or its Exif resolution, TIFF's resolution tags. Files
// that state none, or only an aspect ratio, give 0.
#pragma once

#include <cstdint>
#include <span>

#include "scan_format.h"

namespace zorvan {

struct StatedResolution {
    std::int32_t xPelsPerMeter = 0;
    std::int32_t yPelsPerMeter = 0;
    bool operator==(const StatedResolution&) const = default;
};

// The resolution of picture `page` (0 the first; TIFF files hold several)
// of the `kind` file `bytes`. Damaged headers give 0, never a fault.
StatedResolution statedResolution(ScanKind kind, std::span<const std::uint8_t> bytes, int page);

// Pixels per metre of `perInch` dots per inch or `perCm` per centimetre,
// rounded; 0 for what is not a positive resolution of 32 bits.
std::int32_t pelsPerMeterFromInch(double perInch);
std::int32_t pelsPerMeterFromCm(double perCm);

} // namespace zorvan
