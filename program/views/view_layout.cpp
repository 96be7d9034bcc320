#include "view_layout.h"

#include <algorithm>
#include <limits>

namespace zorvan {

using platform::DevicePoint;
using platform::DPtoLP;
using platform::LPtoDP;

namespace {

// More than this many twips of empty space beyond the page's right or bottom
// edge make the window shrink back to the page.
constexpr int kSlack = 20;

// The part of a page `page` twips long that `logical` twips of client area
// show.
int visibleExtent(int logical, int page) {
    return std::clamp(logical, 0, std::clamp(page, 0, int{std::numeric_limits<short>::max()}));
}

} // namespace

LayoutResult layoutView(PixelSize client, const ViewState& previous, int pageWidth, int pageHeight,
                        const WindowMetrics& metrics, const platform::TwipsMapping& mapping) {
    // The client size without scroll bars; add back the bars the last layout
    // showed to get the whole area the page can use.
    DevicePoint device{client.width + (previous.vRange ? metrics.vScrollWidth : 0),
                       client.height + (previous.hRange ? metrics.hScrollHeight : 0)};
    DevicePoint logical = DPtoLP(mapping, device);

    int hRange = 0;
    int vRange = 0;
    for (;;) {
        if (!hRange && logical.x < pageWidth) {
            device.y -= metrics.hScrollHeight;
            logical = DPtoLP(mapping, device);
            hRange = pageWidth - logical.x;
        } else if (!vRange && logical.y < pageHeight) {
            device.x -= metrics.vScrollWidth;
            logical = DPtoLP(mapping, device);
            vRange = pageHeight - logical.y;
        } else {
            break;
        }
    }
    // Nothing beyond the page can be seen, and a page fits the 16-bit sizes:
    // a client area wider or higher than 32,767 twips (a maximised window on
    // a large screen) must not wrap them negative.
    const int visibleWidth = visibleExtent(logical.x, pageWidth);
    const int visibleHeight = visibleExtent(logical.y, pageHeight);
    if (hRange)
        hRange = pageWidth - visibleWidth;
    if (vRange)
        vRange = pageHeight - visibleHeight;

    LayoutResult result;
    result.view.visibleWidth = static_cast<short>(visibleWidth);
    result.view.visibleHeight = static_cast<short>(visibleHeight);
    result.view.hRange = static_cast<short>(hRange);
    result.view.vRange = static_cast<short>(vRange);
    if (logical.x > pageWidth + kSlack || logical.y > pageHeight + kSlack) {
        const DevicePoint limited{std::min(logical.x, pageWidth), std::min(logical.y, pageHeight)};
        DevicePoint pixels = LPtoDP(mapping, limited);
        const DevicePoint back = DPtoLP(mapping, pixels);
        if (back.x < pageWidth)
            ++pixels.x;
        if (back.y < pageHeight)
            ++pixels.y;
        result.shrinkTo =
            PixelSize{pixels.x + (vRange ? metrics.vScrollWidth : 0) + metrics.extraWidth,
                      pixels.y + (hRange ? metrics.hScrollHeight : 0) + metrics.extraHeight};
    }
    return result;
}

std::optional<int> scrollTarget(ScrollCode code, int position, int thumb, int extent, int line,
                                int page) {
    switch (code) {
    case ScrollCode::LineUp:
        position -= line;
        break;
    case ScrollCode::LineDown:
        position += line;
        break;
    case ScrollCode::PageUp:
        position -= page;
        break;
    case ScrollCode::PageDown:
        position += page;
        break;
    case ScrollCode::ThumbPosition:
        position = thumb;
        break;
    case ScrollCode::ThumbTrack:
    case ScrollCode::Other:
        // The view follows the thumb only when it is released.
        return std::nullopt;
    }
    return std::clamp(position, 0, std::max(extent, 0));
}

std::vector<GridLine> gridLines(int step, int scroll, int visible, int extent) {
    std::vector<GridLine> lines;
    if (step <= 0)
        return lines;
    // Compared without sign, as the window does: a page scrolled past its
    // end leaves no room rather than a negative one.
    const unsigned limit =
        std::min(static_cast<unsigned>(visible), static_cast<unsigned>(extent - scroll));
    for (int at = step - scroll % step; static_cast<unsigned>(at) < limit; at += step)
        lines.push_back({at, (at + scroll) / step});
    return lines;
}

void widenRectBy(platform::DeviceRect& rect, int w, int h) {
    if (rect.left - w > 0) {
        rect.left -= w;
        rect.right += w;
    } else {
        rect.right += 2 * w;
    }
    if (rect.top - h > 0) {
        rect.top -= h;
        rect.bottom += h;
    } else {
        rect.bottom += 2 * h;
    }
}

void shrinkRectBy(platform::DeviceRect& rect, int w, int h) {
    rect.left += w;
    rect.top += h;
    rect.right -= w;
    rect.bottom -= h;
}

} // namespace zorvan
