/*
 * Works out how large the page appears and turns mouse positions back into twips. A choice becomes
 * a zoom in thousandths through effective, mappingAt makes a twips mapping from that, and the
 * remaining functions compute pictures, points and field rectangles with such mappings. The
 * functions keep no state, so their results depend on the arguments alone. Two mappings often
 * travel together: the zoomed one reads device pixels, the screen's own one supplies the grid on
 * which twips are stored.
 */
#include "view_zoom.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace zorvan {

using platform::DevicePoint;
using platform::DeviceRect;
using platform::TwipsMapping;

namespace zoom {

namespace {

constexpr Permille kPerTrueSize = 1000;
constexpr Permille kSmallestFit = 100;
constexpr Permille kLargest = 2000;

const char* const kWholePageText = "Seite";
const char* const kPageWidthText = "Breite";

// Rounds to the nearest whole resolution: 96 at zoom 333 gives (31968 + 500) / 1000 = 32. The
// product is taken in 64 bits, and the result is at least 1 because the conversions divide by it.
int scaled(int logPixels, Permille zoom) {
    return std::max(1,
                    static_cast<int>((static_cast<long long>(logPixels) * zoom + kPerTrueSize / 2) /
                                     kPerTrueSize));
}

// Whether `pixels` show all of `twips` at `zoom`, as the layout of the
// window finds it: the pixels taken back to twips reach the page's edge.
bool fitsAt(int twips, int logPixels, int pixels, Permille zoom) {
    return platform::pixelsToTwips(pixels, scaled(logPixels, zoom)) >= twips;
}

// The largest zoom at which `pixels` show all of `twips`. The twips shown
// fall as the zoom grows, so a search by halves finds it.
Permille largestFitting(int twips, int logPixels, int pixels) {
    // A page without extent fits at any zoom, so the upper limit stands.
    if (twips <= 0)
        return kLargest;
    Permille low = kSmallestFit, high = kLargest;
    if (fitsAt(twips, logPixels, pixels, high))
        return high;
    // Too small a window, even one of negative width, ends at the lower limit although the page
    // does not fit there.
    if (!fitsAt(twips, logPixels, pixels, low))
        return low;
    // From here on low fits and high does not. Neighbouring zooms can round to the same
    // resolution, and the search ends on the last of them: 12240 twips in 816 pixels at 96 per
    // inch give 1005, since 1005 still rounds to 96 and 1006 to 97.
    while (high - low > 1) {
        const Permille middle = (low + high) / 2;
        if (fitsAt(twips, logPixels, pixels, middle))
            low = middle;
        else
            high = middle;
    }
    return low;
}

std::int16_t narrowed(int value) {
    return static_cast<std::int16_t>(value);
}

} // namespace

Choice stepped(Permille now, bool in) {
    if (in) {
        for (int level : kLevels)
            if (level * 10 > now)
                return {Kind::level, level};
        return {Kind::level, kLevels[std::size(kLevels) - 1]};
    }
    // The test comes before the decrement, so index 0 is still visited with the unsigned counter.
    // A zoom between levels goes to the nearest one below: 1005 steps out to 100, 1000 to 75.
    for (auto at = std::size(kLevels); at-- > 0;)
        if (kLevels[at] * 10 < now)
            return {Kind::level, kLevels[at]};
    return {Kind::level, kLevels[0]};
}

TwipsMapping mappingAt(const TwipsMapping& screen, Permille zoom) {
    return {scaled(screen.logPixelsX, zoom), scaled(screen.logPixelsY, zoom)};
}

Permille effective(const Choice& choice, const TwipsMapping& screen, int pageWidth, int pageHeight,
                   DevicePoint client, int scrollBarWidth) {
    switch (choice.kind) {
    case Kind::level:
        return choice.percent * 10;
    case Kind::wholePage:
        // The smaller of the two zooms is the one at which both sides fit.
        return std::min(largestFitting(pageWidth, screen.logPixelsX, client.x),
                        largestFitting(pageHeight, screen.logPixelsY, client.y));
    case Kind::pageWidth: {
        // Tried first without a scroll bar, because the bar's width is lost only when the height
        // does not fit at this zoom.
        const Permille wide = largestFitting(pageWidth, screen.logPixelsX, client.x);
        if (fitsAt(pageHeight, screen.logPixelsY, client.y, wide))
            return wide;
        // Taller than the window: the vertical scroll bar takes its part.
        return largestFitting(pageWidth, screen.logPixelsX, client.x - scrollBarWidth);
    }
    }
    return kPerTrueSize;
}

TwipsMapping pictureMapping(const TwipsMapping& zoomed, double pixelRatio) {
    // A ratio of zero or less, or one that is not a number, counts as 1.
    const double ratio = pixelRatio > 0 ? pixelRatio : 1.0;
    return {std::max(1, static_cast<int>(std::lround(zoomed.logPixelsX * ratio))),
            std::max(1, static_cast<int>(std::lround(zoomed.logPixelsY * ratio)))};
}

DevicePoint pictureSize(int width, int height, const TwipsMapping& mapping) {
    // The cast cuts the fraction off: 11906 twips at 96 pixels per inch are 793.73, so 793 pixels.
    // Rounding here would give a size one pixel off the adapted picture.
    return {static_cast<int>(static_cast<double>(width) / 1440.0 * mapping.logPixelsX),
            static_cast<int>(static_cast<double>(height) / 1440.0 * mapping.logPixelsY)};
}

int snappedTwips(int twips, const TwipsMapping& screen, bool vertical) {
    const int logPixels = vertical ? screen.logPixelsY : screen.logPixelsX;
    // The way to whole pixels and back puts the value on the grid; at 96 pixels per inch the
    // results are multiples of 15 twips.
    return platform::pixelsToTwips(platform::twipsToPixels(twips, logPixels), logPixels);
}

DevicePoint pointTwips(DevicePoint pixel, const TwipsMapping& zoomed, const TwipsMapping& screen) {
    const DevicePoint twips = platform::DPtoLP(zoomed, pixel);
    return {snappedTwips(twips.x, screen, false), snappedTwips(twips.y, screen, true)};
}

platform::Rect fieldRectAt(const DeviceRect& inside, DevicePoint scroll, const TwipsMapping& zoomed,
                           const TwipsMapping& screen, const platform::Rect& current) {
    // The scroll offset is taken off before comparing and added after snapping, so the grid starts
    // at the window's edge, not the page's. Each edge is decided by itself: dragging the right
    // edge leaves the twips of the left one alone.
    const auto edge = [&](int device, int kept, int offset, bool vertical) {
        const int logPixels = vertical ? zoomed.logPixelsY : zoomed.logPixelsX;
        if (platform::twipsToPixels(kept - offset, logPixels) == device)
            return kept;
        return offset + snappedTwips(platform::pixelsToTwips(device, logPixels), screen, vertical);
    };
    return {narrowed(edge(inside.left, current.left, scroll.x, false)),
            narrowed(edge(inside.top, current.top, scroll.y, true)),
            narrowed(edge(inside.right, current.right, scroll.x, false)),
            narrowed(edge(inside.bottom, current.bottom, scroll.y, true))};
}

bool keepsPicture(int page, int shown) {
    return std::abs(page - shown) <= 1;
}

std::string settingText(const Choice& choice) {
    switch (choice.kind) {
    case Kind::wholePage:
        return kWholePageText;
    case Kind::pageWidth:
        return kPageWidthText;
    case Kind::level:
        break;
    }
    return std::to_string(choice.percent);
}

std::optional<Choice> choiceOfSetting(const std::string& text) {
    // The percent of a fitted choice is set to 100 because comparing two choices compares that
    // member too.
    if (text == kWholePageText)
        return Choice{Kind::wholePage, kTrueSize};
    if (text == kPageWidthText)
        return Choice{Kind::pageWidth, kTrueSize};
    for (int level : kLevels)
        if (text == std::to_string(level))
            return Choice{Kind::level, level};
    return std::nullopt;
}

} // namespace zoom

} // namespace zorvan
