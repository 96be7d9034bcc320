/*
 * Scales twips to pixels and back with one rounding helper, coordinate by coordinate. The way back
 * does not restore what rounding took: at 96 pixels per inch 20 twips become 1 pixel, and that
 * becomes 15 twips.
 */
#include "twips_mapping.h"

#include <cstdint>

namespace platform {

namespace {

// value * numerator / denominator, rounded to the nearest whole number with
// halves away from zero, as GDI rounds its mapping.
int scaleRounded(int value, int numerator, int denominator) {
    if (denominator <= 0)
        return 0;
    // The 64-bit product cannot overflow. Division cuts towards zero, so a negative product is
    // rounded by its size: at 120 pixels per inch 6 twips give (720 + 720) / 1440 = 1, and -6 give
    // -1.
    const std::int64_t product = static_cast<std::int64_t>(value) * numerator;
    const std::int64_t half = denominator / 2;
    const std::int64_t result =
        product >= 0 ? (product + half) / denominator : -((-product + half) / denominator);
    return static_cast<int>(result);
}

} // namespace

int twipsToPixels(int twips, int logPixels) {
    return scaleRounded(twips, logPixels, kTwipsPerInch);
}

int pixelsToTwips(int pixels, int logPixels) {
    return scaleRounded(pixels, kTwipsPerInch, logPixels);
}

DevicePoint LPtoDP(const TwipsMapping& mapping, DevicePoint logical) {
    return {twipsToPixels(logical.x, mapping.logPixelsX),
            twipsToPixels(logical.y, mapping.logPixelsY)};
}

DevicePoint DPtoLP(const TwipsMapping& mapping, DevicePoint device) {
    return {pixelsToTwips(device.x, mapping.logPixelsX),
            pixelsToTwips(device.y, mapping.logPixelsY)};
}

DeviceRect LPtoDP(const TwipsMapping& mapping, const DeviceRect& logical) {
    // Edges are rounded, not the size, so neighbours keep their common edge: at 96 per inch, 0 to
    // 20 twips is 1 pixel wide, 5 to 25 is 2.
    const DevicePoint a = LPtoDP(mapping, DevicePoint{logical.left, logical.top});
    const DevicePoint b = LPtoDP(mapping, DevicePoint{logical.right, logical.bottom});
    return {a.x, a.y, b.x, b.y};
}

DeviceRect DPtoLP(const TwipsMapping& mapping, const DeviceRect& device) {
    const DevicePoint a = DPtoLP(mapping, DevicePoint{device.left, device.top});
    const DevicePoint b = DPtoLP(mapping, DevicePoint{device.right, device.bottom});
    return {a.x, a.y, b.x, b.y};
}

} // namespace platform
