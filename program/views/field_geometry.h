// The geometry of laying out fields on the page: the size and rectangle of a
// new field, the frame of the edit window while a field is dragged, and a
// field's rectangle read back from the frame around it. Field rectangles
// are page coordinates in twips (16 bits, as the field records keep them);
// frames are device rectangles of the client area.
#pragma once

#include <optional>

#include "gdi_types.h"
#include "twips_mapping.h"

namespace zorvan {

struct FieldSize {
    int width = 0; // twips
    int height = 0;
    bool operator==(const FieldSize&) const = default;
};

// The edit window's sizing frame, in pixels.
struct FrameSize {
    int width = 0;
    int height = 0;
};

// The size of `rect` after it went to the device's pixels and back: whole
// pixels, in twips.
FieldSize wholePixelSize(const platform::Rect& rect, const platform::TwipsMapping& mapping);

// One line of ten average characters of a font whose text metrics on the
// device are `heightPixels` (tmHeight) and `averageWidthPixels`
// (tmAveCharWidth), as a device context in twips reports them.
FieldSize fieldSizeFromMetrics(int heightPixels, int averageWidthPixels,
                               const platform::TwipsMapping& mapping);

// The rectangle of a new field of `size` with its top-left corner at
// `click` (twips). Nothing when an edge comes out before its opposite one
// (a negative extent, or one that the 16 bits of a field rectangle cannot
// hold).
std::optional<platform::Rect> newFieldRect(platform::DevicePoint click, FieldSize size);

// `rect` moved by `by` (window coordinates plus the scroll positions are
// page coordinates).
platform::Rect offsetRect(const platform::Rect& rect, platform::DevicePoint by);

// The field rectangle inside the edit window's frame `frame` (client area
// pixels), in page coordinates: shrunk by the frame, in twips, plus the
// scroll positions `scroll`.
platform::Rect fieldRectFromFrame(const platform::DeviceRect& frame, platform::DevicePoint scroll,
                                  const platform::TwipsMapping& mapping, FrameSize frameSize);

// One step of dragging a field with the mouse: where the edit window stood
// (`from`), where it stands now (`to`, moved with the mouse by `moved`
// pixels) and the field's new rectangle.
struct DragStep {
    platform::DeviceRect from;
    platform::DeviceRect to;
    platform::Rect field;
};
DragStep dragStep(const platform::Rect& field, platform::DevicePoint scroll,
                  platform::DevicePoint moved, const platform::TwipsMapping& mapping,
                  FrameSize frameSize);

} // namespace zorvan
