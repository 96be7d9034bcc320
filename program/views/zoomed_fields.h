// Fields laid out with the mouse while the page is zoomed: their twips are
// those of true size, so that a field made, moved or resized at any zoom is
// where it would be when done at 100 % on the same place of the paper.
#pragma once

#include "field_geometry.h"
#include "gdi_types.h"
#include "twips_mapping.h"

class QWidget;

namespace zorvan {

struct Field;

// Whether the page area shows the page at another size than true size.
bool zoomed(const QWidget& pageArea);

// The field rectangle inside the edit window's frame `frame` (page area
// pixels) at the page area's zoom: the edges that still lie where `current`
// shows keep their twips, the others come to the grid of true size.
platform::Rect fieldRectInFrame(const platform::DeviceRect& frame, platform::DevicePoint scroll,
                                const QWidget& pageArea, FrameSize frameSize,
                                const platform::Rect& current);

// A field dragged at a zoom: its top-left corner comes to the grid of true
// size, its size stays.
void placeOnTrueSizeGrid(Field* field, platform::DevicePoint scroll, const QWidget& pageArea);

} // namespace zorvan
