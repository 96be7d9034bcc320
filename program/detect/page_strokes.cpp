#include "page_strokes.h"

#include <algorithm>
#include <cmath>

namespace detect {
namespace {

constexpr double kMmPerInch = 25.4;

// Ink this thick in both directions is solid, no stroke of a box.
constexpr double kSolidMm = 0.9;
// Breaks of a worn stroke that still count as one stroke.
constexpr double kWornGapMm = 0.7;
// The shortest side of a check box; strokes shorter than this are print.
constexpr double kShortestStrokeMm = 2.6;
// Dots of a dotted line: at most this large, at most this far apart, and
// together at least this long.
constexpr double kLargestDotMm = 0.8;
constexpr double kDotGapMm = 2.2;
constexpr double kShortestDottedMm = 15;

int px(double mm, double dpi) {
    return std::max(1, static_cast<int>(std::lround(mm * dpi / kMmPerInch)));
}

PixPtr solidPartsRemoved(PIX* ink, double dpi) {
    const int side = std::max(3, px(kSolidMm, dpi));
    PixPtr solid(pixOpenBrick(nullptr, ink, side, side));
    l_int32 empty = 1;
    pixZero(solid.get(), &empty);
    if (empty)
        return PixPtr(pixCopy(nullptr, ink));
    // The solid parts' antialiased rims go with them.
    PixPtr grown(pixDilateBrick(nullptr, solid.get(), 5, 5));
    return PixPtr(pixSubtract(nullptr, ink, grown.get()));
}

std::vector<Stroke> strokesOf(PIX* lines, bool horizontal) {
    std::vector<Stroke> strokes;
    PIXA* parts = nullptr;
    BoxaPtr boxes(pixConnComp(lines, &parts, 8));
    if (boxes == nullptr)
        return strokes;
    const int n = boxaGetCount(boxes.get());
    for (int i = 0; i < n; ++i) {
        l_int32 x, y, w, h;
        boxaGetBoxGeometry(boxes.get(), i, &x, &y, &w, &h);
        PIX* part = pixaGetPix(parts, i, L_CLONE);
        l_int32 count = 0;
        pixCountPixels(part, &count, nullptr);
        pixDestroy(&part);
        const double length = horizontal ? w : h;
        strokes.push_back({{x, y, w, h}, count / std::max(1.0, length)});
    }
    pixaDestroy(&parts);
    return strokes;
}

// Lines of dots: the small specks of ink in rows, joined across their gaps.
PixPtr dottedLines(PIX* ink, double dpi) {
    const int dot = px(kLargestDotMm, dpi);
    l_int32 changed = 0;
    PixPtr dots(pixSelectBySize(ink, dot, dot, 8, L_SELECT_IF_BOTH, L_SELECT_IF_LTE, &changed));
    PixPtr joined(pixCloseSafeBrick(nullptr, dots.get(), px(kDotGapMm, dpi), 1));
    return PixPtr(pixOpenBrick(nullptr, joined.get(), px(kShortestDottedMm, dpi), 1));
}

std::vector<Room> roomsOf(PIX* grid) {
    std::vector<Room> rooms;
    PixPtr white(pixInvert(nullptr, grid));
    PIXA* parts = nullptr;
    BoxaPtr boxes(pixConnComp(white.get(), &parts, 4));
    if (boxes == nullptr)
        return rooms;
    const int width = pixGetWidth(grid), height = pixGetHeight(grid);
    const int n = boxaGetCount(boxes.get());
    for (int i = 0; i < n; ++i) {
        l_int32 x, y, w, h;
        boxaGetBoxGeometry(boxes.get(), i, &x, &y, &w, &h);
        if (x == 0 || y == 0 || x + w >= width || y + h >= height)
            continue; // the paper round the strokes
        PIX* part = pixaGetPix(parts, i, L_CLONE);
        l_int32 count = 0;
        pixCountPixels(part, &count, nullptr);
        pixDestroy(&part);
        const bool fills = count >= 0.85 * static_cast<double>(w) * h;
        rooms.push_back({{x, y, w, h}, fills});
    }
    pixaDestroy(&parts);
    return rooms;
}

} // namespace

PageStrokes findStrokes(PIX* ink, double dpi) {
    PageStrokes page;
    page.thinInk = solidPartsRemoved(ink, dpi);
    PIX* thin = page.thinInk.get();
    const int gap = px(kWornGapMm, dpi) | 1;
    const int shortest = px(kShortestStrokeMm, dpi);

    PixPtr joinedH(pixCloseSafeBrick(nullptr, thin, gap, 1));
    PixPtr horizontal(pixOpenBrick(nullptr, joinedH.get(), shortest, 1));
    PixPtr joinedV(pixCloseSafeBrick(nullptr, thin, 1, gap));
    PixPtr vertical(pixOpenBrick(nullptr, joinedV.get(), 1, shortest));
    PixPtr dotted = dottedLines(thin, dpi);
    pixOr(horizontal.get(), horizontal.get(), dotted.get());

    PixPtr grid(pixOr(nullptr, horizontal.get(), vertical.get()));
    page.rooms = roomsOf(grid.get());
    page.horizontal = strokesOf(horizontal.get(), true);
    page.vertical = strokesOf(vertical.get(), false);
    return page;
}

} // namespace detect
