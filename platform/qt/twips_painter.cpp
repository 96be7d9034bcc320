/*
 * Keeps a view's mapping as a dynamic property on the widget, so that a lookup from a widget
 * inside it finds the mapping by climbing the parents. The nearest widget with the property
 * decides; without one, the device's logical resolution counts.
 */
#include "twips_painter.h"

#include <QPaintDevice>
#include <QPainter>
#include <QRect>
#include <QVariant>
#include <QWidget>

namespace platform {

namespace {

// The property a view keeps its mapping in: pixels per inch across and down.
constexpr const char* kViewMappingProperty = "zvViewMapping";

} // namespace

TwipsMapping trueSizeMappingOf(const QPaintDevice& device) {
    return {device.logicalDpiX(), device.logicalDpiY()};
}

TwipsMapping twipsMappingOf(const QPaintDevice& device) {
    // The cast gives null for a device that is no widget, such as a printer, which skips the loop.
    for (const auto* widget = dynamic_cast<const QWidget*>(&device); widget;
         widget = widget->parentWidget()) {
        const QVariant mapping = widget->property(kViewMappingProperty);
        if (mapping.isValid()) {
            const QPoint dpi = mapping.toPoint();
            return {dpi.x(), dpi.y()};
        }
    }
    return trueSizeMappingOf(device);
}

void setViewMapping(QWidget& view, const TwipsMapping& mapping) {
    const TwipsMapping own = trueSizeMappingOf(view);
    // An invalid QVariant removes the property, so lookups pass this view by again.
    if (mapping.logPixelsX == own.logPixelsX && mapping.logPixelsY == own.logPixelsY)
        view.setProperty(kViewMappingProperty, QVariant());
    else
        view.setProperty(kViewMappingProperty, QPoint(mapping.logPixelsX, mapping.logPixelsY));
}

void setMapMode(QPainter& painter, const TwipsMapping& mapping) {
    painter.setWindow(0, 0, kTwipsPerInch, kTwipsPerInch);
    painter.setViewport(0, 0, mapping.logPixelsX, mapping.logPixelsY);
}

QRect qRectOf(const DeviceRect& rect) {
    // QRect's corner points are both inside it: left 0 and right 10 become pixels 0 to 9, width
    // 10.
    return QRect(QPoint(rect.left, rect.top), QPoint(rect.right - 1, rect.bottom - 1));
}

DeviceRect deviceRectOf(const QRect& rect) {
    return {rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1};
}

} // namespace platform
