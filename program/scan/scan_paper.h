// The named paper format a scanned page fits: its physical size (pixels
// divided by the resolution its file states, or a PDF page's own size)
// against the named formats, within 2 mm in width and in height.
#pragma once

#include <list>
#include <memory>
#include <optional>

#include "formpar.h"

namespace zorvan {

class Image;

struct PaperSize {
    double widthMm = 0;
    double heightMm = 0;
};

// How far a scan may be off a named format and still show it.
constexpr double kPaperToleranceMm = 2.0;

// The physical size of the picture whose header `image` holds (any kind of
// picture file); none when its file states no resolution.
std::optional<PaperSize> physicalSize(Image& image);

// The named format of `formats` whose width and height each lie within 2 mm
// of `size`'s, width against width (a format is not turned to fit); of
// several the closest (the smallest larger difference, then the smallest
// sum), of equally close ones the first in the list. Null when none fits.
const NamedParameter* matchingPaper(const PaperSize& size,
                                    const std::list<std::unique_ptr<NamedParameter>>& formats);

} // namespace zorvan
