// Showing page images with Qt: the screen as a Device, the memory device
// context of an image as a QImage, and BitBlt from it in twips.
#pragma once

#include <QImage>

#include "image.h"
#include "twips_mapping.h"

class QPainter;
class QPaintDevice;

namespace zorvan {

// The display a paint device shows on: its logical resolution, not palette-based.
Device screenDevice(const QPaintDevice& device);

// The picture selected into the image's memory device context, sharing its
// bits (valid while the image keeps its bitmap); a null QImage if there is none.
QImage memoryImage(const Image& image);

// Copies the part of the page image at `sourceTwips` (page coordinates) to
// `destTwips` of a painter on a device with `destMapping`, both mapped to
// pixels with the same rounding, pixel for pixel when both resolutions agree.
void blitTwips(QPainter& painter, const platform::TwipsMapping& destMapping,
               const platform::DeviceRect& destTwips, const Image& image,
               platform::DevicePoint sourceTwips);

} // namespace zorvan
