/*
 * Joins the zoom rules to the page area widget and to fields, taking both the zoomed and the true
 * size mapping from the widget. An edit window's frame becomes a field rectangle edge by edge,
 * while a dragged field is shifted as a whole.
 */
#include "zoomed_fields.h"

#include <QWidget>
#include <cstdint>

#include "field.h"
#include "twips_painter.h"
#include "view_layout.h"
#include "view_zoom.h"

namespace zorvan {

bool zoomed(const QWidget& pageArea) {
    const platform::TwipsMapping view = platform::twipsMappingOf(pageArea);
    const platform::TwipsMapping screen = platform::trueSizeMappingOf(pageArea);
    // Whole resolutions are compared, not zooms, so a fitted zoom of 1005 on a 96 pixel screen
    // counts as true size.
    return view.logPixelsX != screen.logPixelsX || view.logPixelsY != screen.logPixelsY;
}

platform::Rect fieldRectInFrame(const platform::DeviceRect& frame, platform::DevicePoint scroll,
                                const QWidget& pageArea, FrameSize frameSize,
                                const platform::Rect& current) {
    platform::DeviceRect inside = frame;
    shrinkRectBy(inside, frameSize.width, frameSize.height);
    return zoom::fieldRectAt(inside, scroll, platform::twipsMappingOf(pageArea),
                             platform::trueSizeMappingOf(pageArea), current);
}

void placeOnTrueSizeGrid(Field* field, platform::DevicePoint scroll, const QWidget& pageArea) {
    if (!field || !zoomed(pageArea))
        return;
    const platform::TwipsMapping screen = platform::trueSizeMappingOf(pageArea);
    platform::Rect r = fieldGetRect(field);
    // Snapped relative to the window, as mouse points are, then moved back to page twips.
    const int left = scroll.x + zoom::snappedTwips(r.left - scroll.x, screen, false);
    const int top = scroll.y + zoom::snappedTwips(r.top - scroll.y, screen, true);
    // The right and bottom edges move by the same distance as the corner, so they must be computed
    // while r still holds the old left and top. If left goes from 100 to 105, right goes from 400
    // to 405.
    r.right = static_cast<std::int16_t>(r.right + left - r.left);
    r.bottom = static_cast<std::int16_t>(r.bottom + top - r.top);
    r.left = static_cast<std::int16_t>(left);
    r.top = static_cast<std::int16_t>(top);
    fieldSetRect(field, &r);
}

} // namespace zorvan
