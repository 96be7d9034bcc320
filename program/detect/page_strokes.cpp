#include "page_strokes.h"

#include "row_runs.h"
#include "run_components.h"
#include "stroke_runs.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace zorvan {

namespace detect {
namespace {

constexpr double kMmPerInch = 25.4;

// Ink this thick in both directions is solid, no stroke of a box.
constexpr double kSolidMm = 0.9;
// Breaks of a worn stroke that still count as one stroke.
constexpr double kWornGapMm = 0.7;
// Rooms are looked for at no finer resolution than this.
constexpr double kFinestRoomsDpi = 120;
// The strokes round a box are no thicker than this.
constexpr double kThickestWallMm = 1.0;
// Walls that run on this far past a corner belong to something else.
constexpr double kRunOnMm = 1.0;
// The steps of a turned hairline, pixels.
constexpr int kStepPixels = 1;
// How far short of a corner a stroke may end.
constexpr double kCornerGapMm = 0.6;
// The shortest side of a check box; strokes shorter than this are print.
constexpr double kShortestStrokeMm = 2.6;
// Dots of a dotted line: at most this large, at most this far apart, and
// together at least this long.
constexpr double kLargestDotMm = 0.8;
// How far the parts of a letter lie from its nearest upright run.
constexpr double kLetterReachMm = 0.6;
constexpr double kDotGapMm = 3.0;
constexpr double kShortestDottedMm = 15;

int px(double mm, double dpi) {
    return std::max(1, static_cast<int>(std::lround(mm * dpi / kMmPerInch)));
}

PixPtr solidPartsRemoved(PIX* ink, double dpi) {
    const int side = std::max(3, px(kSolidMm, dpi)) | 1;
    PixPtr eroded = narrowed(lowered(ink, side).get(), side);
    l_int32 empty = 1;
    pixZero(eroded.get(), &empty);
    if (empty)
        return PixPtr(pixCopy(nullptr, ink));
    // The solid parts (the eroded ink grown back) with their antialiased
    // rims of two pixels.
    const int grownSide = side + 4;
    PixPtr grown = heightened(widened(eroded.get(), grownSide).get(), grownSide);
    return PixPtr(pixSubtract(nullptr, ink, grown.get()));
}

std::vector<Stroke> strokesOf(PIX* lines, bool horizontal) {
    std::vector<Stroke> strokes;
    for (const Component& part : componentsOf(lines, true)) {
        const double length = horizontal ? part.w : part.h;
        // Without the pixels that joined the steps.
        const double thickness =
            static_cast<double>(part.pixels) / std::max(1.0, length) - 2 * kStepPixels;
        strokes.push_back({{part.x, part.y, part.w, part.h}, std::max(1.0, thickness)});
    }
    return strokes;
}

// Lines of dots: the small specks of ink in rows, joined across their gaps.
// A speck is ink far from any upright run longer than a dot; each part of
// a letter lies near such a run, a stem or a side of its own.
PixPtr dottedLinesAt(PIX* ink, double dpi) {
    // Only upright runs: the dots of a line, close together, may touch each
    // other, never in height.
    const int longer = (px(kLargestDotMm, dpi) + 1) | 1;
    const int near = 2 * px(kLetterReachMm, dpi) + 1;
    // The opening's dilation and the reach upright in one: two centred
    // dilations of odd heights are one of their heights added, less one.
    PixPtr down = heightened(lowered(ink, longer).get(), longer + near - 1);
    PixPtr nearRuns = widened(down.get(), near);
    PixPtr dots(pixSubtract(nullptr, ink, nearRuns.get()));
    // As a turned hairline, a turned row of dots runs in steps of a pixel:
    // joined across them, then brought back to its own height.
    const StrokeShape shape{kStepPixels, px(kDotGapMm, dpi), px(kShortestDottedMm, dpi)};
    PixPtr lines = horizontalStrokes(dots.get(), shape);
    return lowered(lines.get(), 1 + 2 * kStepPixels);
}

// At half the resolution, as the rooms: the dots are a pixel or two there,
// and the line's edge moves by a pixel at most.
PixPtr dottedLines(PIX* ink, double dpi) {
    const int width = pixGetWidth(ink), height = pixGetHeight(ink);
    if (dpi < kFinestRoomsDpi || width < 2 || height < 2)
        return dottedLinesAt(ink, dpi);
    PixPtr half(pixReduceRankBinary2(ink, 1, nullptr));
    PixPtr lines = dottedLinesAt(half.get(), dpi / 2);
    return doubled(lines.get(), width, height);
}

// How far the stroke runs from (x, y) in the step (dx, dy), up to `most`.
int runFrom(PIX* grid, int x, int y, int dx, int dy, int most) {
    int run = 0;
    for (; run <= most; ++run, x += dx, y += dy) {
        if (!setAt(grid, x, y))
            break;
    }
    return run;
}

// A room in print (between the lines of a paragraph, inside a bold
// heading) is walled by the letters' merged masses; a box by thin strokes.
bool thinWalls(PIX* grid, int x, int y, int w, int h, int thickest) {
    constexpr int kSamples = 7;
    for (int side = 0; side < 4; ++side) {
        std::array<int, kSamples> runs{};
        for (int i = 0; i < kSamples; ++i) {
            const int along = (i + 1) * (side < 2 ? w : h) / (kSamples + 1);
            switch (side) {
            case 0:
                runs[i] = runFrom(grid, x + along, y - 1, 0, -1, thickest);
                break;
            case 1:
                runs[i] = runFrom(grid, x + along, y + h, 0, 1, thickest);
                break;
            case 2:
                runs[i] = runFrom(grid, x - 1, y + along, -1, 0, thickest);
                break;
            default:
                runs[i] = runFrom(grid, x + w, y + along, 1, 0, thickest);
            }
        }
        std::nth_element(runs.begin(), runs.begin() + kSamples / 2, runs.end());
        if (runs[kSamples / 2] > thickest)
            return false;
    }
    return true;
}

// The side walls of the room end at its corners, as the stems of letters
// do not where they happen to close a room.
bool bare(PIX* grid, int x, int y, int w, int h, int beyond) {
    // Only the side walls are followed: a check box's label may start
    // close beside it, but nothing stands right above or below it.
    return !setAt(grid, x - 1, y - beyond) && !setAt(grid, x + w, y - beyond) &&
           !setAt(grid, x - 1, y + h + beyond) && !setAt(grid, x + w, y + h + beyond);
}

std::vector<Room> roomsAt(PIX* grid, double dpi) {
    const int thickest = px(kThickestWallMm, dpi) + 2 * kStepPixels;
    // Past the other wall's thickness and the corners' reach.
    const int beyond = thickest + px(kCornerGapMm + kRunOnMm, dpi);
    std::vector<Room> rooms;
    // Only the white that the strokes close round: the paper outside them,
    // most of the page, is filled away first.
    const Holes holes = holesOf(grid);
    PIX* white = holes.white.get();
    const int width = pixGetWidth(grid), height = pixGetHeight(grid);
    for (const Component& part : holes.parts) {
        const int x = part.x, y = part.y, w = part.w, h = part.h;
        if (x == 0 || y == 0 || x + w >= width || y + h >= height)
            continue; // the paper round the strokes
        // Rooms inside this one count as its white too: a box holds none.
        BOX* box = boxCreate(x, y, w, h);
        l_int32 count = 0;
        pixCountPixelsInRect(white, box, &count, bitCounts());
        boxDestroy(&box);
        const bool fills =
            count >= 0.85 * static_cast<double>(w) * h && thinWalls(grid, x, y, w, h, thickest);
        // Up to the strokes' own edges, before they were made thicker.
        rooms.push_back(
            {{x - kStepPixels, y - kStepPixels, w + 2 * kStepPixels, h + 2 * kStepPixels},
             fills,
             fills && bare(grid, x, y, w, h, beyond)});
    }
    return rooms;
}

// The rooms are found on the grid at half the resolution, where filling the
// paper round them costs a quarter; their edges move by a pixel at most.
std::vector<Room> roomsOf(PIX* grid, double dpi) {
    if (dpi < kFinestRoomsDpi || pixGetWidth(grid) < 2 || pixGetHeight(grid) < 2)
        return roomsAt(grid, dpi);
    PixPtr half(pixReduceRankBinary2(grid, 1, nullptr));
    std::vector<Room> rooms = roomsAt(half.get(), dpi / 2);
    for (Room& room : rooms)
        room.box = {2 * room.box.x, 2 * room.box.y, 2 * room.box.w, 2 * room.box.h};
    return rooms;
}

} // namespace

PageStrokes findStrokes(PIX* ink, double dpi) {
    PageStrokes page;
    page.thinInk = solidPartsRemoved(ink, dpi);
    PIX* thin = page.thinInk.get();
    const int gap = px(kWornGapMm, dpi) | 1;
    const int shortest = px(kShortestStrokeMm, dpi);

    // A hairline turned a little, or straightened, runs in steps of a pixel;
    // a pixel more on either side makes its steps one stroke.
    const StrokeShape shape{kStepPixels, gap, shortest};
    PixPtr horizontal = horizontalStrokes(thin, shape);
    PixPtr vertical = verticalStrokes(thin, shape);
    PixPtr dotted = dottedLines(thin, dpi);
    page.dotted = strokesOf(dotted.get(), true);
    pixOr(horizontal.get(), horizontal.get(), dotted.get());

    // Strokes that stop just short of the corner they should meet (rounded,
    // worn or shifted by the straightening) still close their room.
    const int reach = 2 * px(kCornerGapMm, dpi) + 1;
    PixPtr longer = widened(horizontal.get(), reach);
    PixPtr taller = heightened(vertical.get(), reach);
    PixPtr grid(pixOr(nullptr, longer.get(), taller.get()));
    page.rooms = roomsOf(grid.get(), dpi);
    page.horizontal = strokesOf(horizontal.get(), true);
    page.vertical = strokesOf(vertical.get(), false);
    return page;
}

} // namespace detect

} // namespace zorvan
