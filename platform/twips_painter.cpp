/*
 * Takes a device's logical resolution as its mapping and scales a painter by it: at 96 pixels per
 * inch, 1440 units cover 96 pixels.
 */
#include "twips_painter.h"

#include <QPaintDevice>
#include <QPainter>

namespace platform {

TwipsMapping twipsMappingOf(const QPaintDevice& device) {
    return {device.logicalDpiX(), device.logicalDpiY()};
}

void setMapMode(QPainter& painter, const TwipsMapping& mapping) {
    painter.setWindow(0, 0, kTwipsPerInch, kTwipsPerInch);
    painter.setViewport(0, 0, mapping.logPixelsX, mapping.logPixelsY);
}

} // namespace platform
