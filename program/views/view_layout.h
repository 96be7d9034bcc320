// The main window's view of a page, as plain rules: how the window fits
// itself and its scroll bars to the page, how far a scroll moves, where the
// grid lines lie, and how field windows are placed around their rectangles.
// All page geometry is in twips; window sizes are in pixels.
#pragma once

#include <optional>
#include <vector>

#include "twips_mapping.h"

namespace zorvan {

// Sizes of the window's furniture, in pixels.
struct WindowMetrics {
    int vScrollWidth = 0;  // the vertical scroll bar's width
    int hScrollHeight = 0; // the horizontal scroll bar's height
    int extraWidth = 0;    // window width minus client width, without scroll bar
    int extraHeight = 0;   // window height minus client height, without scroll bar
};

// What the last layout left: visible page area and scroll ranges in twips.
// A range of 0 means that scroll bar is not shown.
struct ViewState {
    short visibleWidth = 0;
    short visibleHeight = 0;
    short hRange = 1; // a new window has both scroll bars
    short vRange = 1;
};

struct PixelSize {
    int width = 0;
    int height = 0;
    bool operator==(const PixelSize&) const = default;
};

struct LayoutResult {
    // Set when the client area shows more than 20 twips beyond the page: the
    // window is to take this outer size, and a new layout follows.
    std::optional<PixelSize> shrinkTo;
    // The new view; with a shrink, the view of the present size, for a
    // window that cannot shrink (maximised).
    ViewState view;
};

// The layout for a new client size (without scroll bars) of a page of
// `pageWidth` x `pageHeight` twips.
LayoutResult layoutView(PixelSize client, const ViewState& previous, int pageWidth, int pageHeight,
                        const WindowMetrics& metrics, const platform::TwipsMapping& mapping);

// Scroll codes of the scroll bars and keys.
enum class ScrollCode { LineUp, LineDown, PageUp, PageDown, ThumbPosition, ThumbTrack, Other };

// The new scroll position, limited to 0 .. extent (the bar then limits it to
// its range), or nothing when the code moves nothing.
std::optional<int> scrollTarget(ScrollCode code, int position, int thumb, int extent, int line,
                                int page);

struct GridLine {
    int at;    // twips from the client area's edge
    int label; // the number written at the line
    bool operator==(const GridLine&) const = default;
};

// The grid lines of one direction: every `step` twips of the page, seen from
// scroll position `scroll` through `visible` twips of a page `extent` long.
std::vector<GridLine> gridLines(int step, int scroll, int visible, int extent);

// A device rectangle grown by a frame or border of w x h (field rectangle to
// the rectangle of the window that shows it) and shrunk back.
void widenRectBy(platform::DeviceRect& rect, int w, int h);
void shrinkRectBy(platform::DeviceRect& rect, int w, int h);

} // namespace zorvan
