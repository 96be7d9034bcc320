/*
 * Turns an image's memory bitmap into a QImage and paints parts of it, with positions given in
 * twips. blitTwips gets its picture from memoryImage, maps source and destination to pixels each
 * with its own mapping, and paints nothing if there is no usable bitmap.
 */
#include "imageview.h"

#include <QPaintDevice>
#include <QPainter>

namespace zorvan {

Device screenDevice(const QPaintDevice& device) {
    return Device(device.logicalDpiX(), device.logicalDpiY(), 0);
}

QImage memoryImage(const Image& image) {
    const MemoryContext* context = image.getHdc();
    if (context == nullptr || context->bitmap() == nullptr)
        return {};
    const DeviceBitmap& bitmap = *context->bitmap();
    const BitmapDesc& d = bitmap.desc;
    // QImage does not check the buffer it is given, so a block shorter than its description claims
    // is turned away here.
    if (d.bmWidth <= 0 || d.bmHeight <= 0 || bitmap.bits.size() < d.bitsSize())
        return {};
    if (d.bmBitsPixel == 32)
        return QImage(bitmap.bits.data(), d.bmWidth, d.bmHeight, d.bmWidthBytes,
                      QImage::Format_RGB32);
    QImage indexed(bitmap.bits.data(), d.bmWidth, d.bmHeight, d.bmWidthBytes,
                   QImage::Format_Indexed8);
    // Indices of a palette device: the image's palette, realised on that
    // device, else the device's own colours.
    const Palette* palette = image.getHpal();
    if (palette == nullptr)
        palette = &defaultDevicePalette();
    // All 256 entries start black, so an index past the palette's end still has a colour: with 16
    // entries, 16 to 255 stay black.
    QList<QRgb> colours(256, qRgb(0, 0, 0));
    for (std::size_t i = 0; i < palette->entries.size() && i < 256; ++i) {
        const PaletteEntry& e = palette->entries[i];
        colours[static_cast<int>(i)] = qRgb(e.red, e.green, e.blue);
    }
    indexed.setColorTable(colours);
    return indexed;
}

void blitTwips(QPainter& painter, const platform::TwipsMapping& destMapping,
               const platform::DeviceRect& destTwips, const Image& image,
               platform::DevicePoint sourceTwips) {
    const QImage picture = memoryImage(image);
    if (picture.isNull())
        return;
    // getHdc() cannot be null here, as memoryImage would have returned a null picture.
    const platform::TwipsMapping& sourceMapping = image.getHdc()->mapping();
    const platform::DeviceRect dest = platform::LPtoDP(destMapping, destTwips);
    const platform::DeviceRect source = platform::LPtoDP(
        sourceMapping, platform::DeviceRect{sourceTwips.x, sourceTwips.y,
                                            sourceTwips.x + (destTwips.right - destTwips.left),
                                            sourceTwips.y + (destTwips.bottom - destTwips.top)});
    // Both rectangles are already in pixels, so the painter's own transformations must be off or
    // they would be applied a second time.
    painter.save();
    painter.setWorldMatrixEnabled(false);
    painter.setViewTransformEnabled(false);
    painter.drawImage(
        QRect(dest.left, dest.top, dest.right - dest.left, dest.bottom - dest.top), picture,
        QRect(source.left, source.top, source.right - source.left, source.bottom - source.top));
    painter.restore();
}

} // namespace zorvan
