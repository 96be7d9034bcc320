#include "twips_painter.h"

#include <QPaintDevice>
#include <QPainter>
#include <QRect>

namespace platform {

TwipsMapping twipsMappingOf(const QPaintDevice& device) {
    return {device.logicalDpiX(), device.logicalDpiY()};
}

void setMapMode(QPainter& painter, const TwipsMapping& mapping) {
    painter.setWindow(0, 0, kTwipsPerInch, kTwipsPerInch);
    painter.setViewport(0, 0, mapping.logPixelsX, mapping.logPixelsY);
}

QRect qRectOf(const DeviceRect& rect) {
    return QRect(QPoint(rect.left, rect.top), QPoint(rect.right - 1, rect.bottom - 1));
}

DeviceRect deviceRectOf(const QRect& rect) {
    return {rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1};
}

} // namespace platform
