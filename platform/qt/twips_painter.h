// The twips mapping on Qt's painters and paint devices.
#pragma once

#include "twips_mapping.h"

class QPainter;
class QPaintDevice;
class QRect;

namespace platform {

// LOGPIXELSX/LOGPIXELSY of a device: its logical resolution.
TwipsMapping twipsMappingOf(const QPaintDevice& device);

// The setMapMode of the system: window 1440 x 1440 on a viewport of
// LOGPIXELSX x LOGPIXELSY, so that the painter draws in twips.
void setMapMode(QPainter& painter, const TwipsMapping& mapping);

// A device rectangle (right and bottom outside it, as RECT) as Qt's
// rectangle of pixels, and back.
QRect qRectOf(const DeviceRect& rect);
DeviceRect deviceRectOf(const QRect& rect);

} // namespace platform
