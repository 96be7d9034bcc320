/*
 * Takes field rectangles between 16-bit page twips and device pixels. A new field gets its size
 * from font metrics and its rectangle from a click. A drag step builds the frame around the field,
 * moves it in pixels and reads the field back from it. Sums are taken in a DeviceRect and then cut
 * to 16 bits by narrowed; nothing is kept between calls.
 */
#include "field_geometry.h"

#include <cstdint>

#include "view_layout.h"

namespace zorvan {

using platform::DevicePoint;
using platform::DeviceRect;
using platform::Rect;

namespace {

DeviceRect deviceRectOf(const Rect& r) {
    return {r.left, r.top, r.right, r.bottom};
}

// The four values as a field rectangle holds them: 16 bits, two's
// complement, as the system this was made for computed them.
Rect narrowed(const DeviceRect& r) {
    return {static_cast<std::int16_t>(r.left), static_cast<std::int16_t>(r.top),
            static_cast<std::int16_t>(r.right), static_cast<std::int16_t>(r.bottom)};
}

} // namespace

FieldSize wholePixelSize(const Rect& rect, const platform::TwipsMapping& mapping) {
    const DeviceRect back =
        platform::DPtoLP(mapping, platform::LPtoDP(mapping, deviceRectOf(rect)));
    return {back.right - back.left, back.bottom - back.top};
}

FieldSize fieldSizeFromMetrics(int heightPixels, int averageWidthPixels,
                               const platform::TwipsMapping& mapping) {
    // The context reports each metric in its own units, twips.
    const int height = platform::pixelsToTwips(heightPixels, mapping.logPixelsY);
    const int average = platform::pixelsToTwips(averageWidthPixels, mapping.logPixelsX);
    // At 96 pixels per inch an average of 6 pixels is 90 twips, so the width is 900.
    return {10 * average, height};
}

std::optional<Rect> newFieldRect(DevicePoint click, FieldSize size) {
    const Rect rect = narrowed({click.x, click.y, click.x + size.width, click.y + size.height});
    // An edge past 32767 wraps to a negative value and is caught here: left 32000 with width 1000
    // gives 33000, held as -32536. A zero extent passes.
    if (rect.right < rect.left || rect.bottom < rect.top)
        return std::nullopt;
    return rect;
}

Rect offsetRect(const Rect& rect, DevicePoint by) {
    return narrowed({rect.left + by.x, rect.top + by.y, rect.right + by.x, rect.bottom + by.y});
}

Rect fieldRectFromFrame(const DeviceRect& frame, DevicePoint scroll,
                        const platform::TwipsMapping& mapping, FrameSize frameSize) {
    DeviceRect inside = frame;
    shrinkRectBy(inside, frameSize.width, frameSize.height);
    return offsetRect(narrowed(platform::DPtoLP(mapping, inside)), scroll);
}

DragStep dragStep(const Rect& field, DevicePoint scroll, DevicePoint moved,
                  const platform::TwipsMapping& mapping, FrameSize frameSize) {
    DragStep step;
    // Taking the scroll off is the reverse of the last step in fieldRectFromFrame. The frame is
    // added after the conversion because its size is in pixels.
    step.from = platform::LPtoDP(
        mapping, deviceRectOf(offsetRect(field, DevicePoint{-scroll.x, -scroll.y})));
    widenRectBy(step.from, frameSize.width, frameSize.height);
    step.to = {step.from.left + moved.x, step.from.top + moved.y, step.from.right + moved.x,
               step.from.bottom + moved.y};
    // Read back from the moved frame, since moved is in pixels and the field in twips.
    step.field = fieldRectFromFrame(step.to, scroll, mapping, frameSize);
    return step;
}

} // namespace zorvan
