// The twips mapping on Qt's painters and paint devices.
#pragma once

#include "twips_mapping.h"

class QPainter;
class QPaintDevice;
class QRect;
class QWidget;

namespace platform {

// LOGPIXELSX/LOGPIXELSY of a device: its logical resolution, or for a
// widget inside a view that shows its page larger or smaller than true size
// (setViewMapping), that view's mapping.
TwipsMapping twipsMappingOf(const QPaintDevice& device);

// The logical resolution of a device, whatever view it is in: true size.
TwipsMapping trueSizeMappingOf(const QPaintDevice& device);

// Gives `view` and the widgets inside it `mapping` instead of their logical
// resolution; the logical resolution itself gives them true size again.
void setViewMapping(QWidget& view, const TwipsMapping& mapping);

// The setMapMode of the system: window 1440 x 1440 on a viewport of
// LOGPIXELSX x LOGPIXELSY, so that the painter draws in twips.
void setMapMode(QPainter& painter, const TwipsMapping& mapping);

// A device rectangle (right and bottom outside it, as RECT) as Qt's
// rectangle of pixels, and back.
QRect qRectOf(const DeviceRect& rect);
DeviceRect deviceRectOf(const QRect& rect);

} // namespace platform
