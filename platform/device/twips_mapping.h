// The twips mapping of every device context of the system: window extent
// 1440 x 1440 on a viewport of LOGPIXELSX x LOGPIXELSY, so one logical unit
// is one twip, x to the right and y downwards, origin at the top-left corner.
// The conversions round the same way on every device (screen, page images,
// printer): to the nearest pixel or twip, halves away from zero.
#pragma once

namespace platform {

constexpr int kTwipsPerInch = 1440;

struct TwipsMapping {
    int logPixelsX = 96;
    int logPixelsY = 96;
};

struct DevicePoint {
    int x = 0;
    int y = 0;
    bool operator==(const DevicePoint&) const = default;
};

struct DeviceRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const DeviceRect&) const = default;
};

// One axis: twips to pixels and back.
int twipsToPixels(int twips, int logPixels);
int pixelsToTwips(int pixels, int logPixels);

DevicePoint LPtoDP(const TwipsMapping& mapping, DevicePoint logical);
DevicePoint DPtoLP(const TwipsMapping& mapping, DevicePoint device);
DeviceRect LPtoDP(const TwipsMapping& mapping, const DeviceRect& logical);
DeviceRect DPtoLP(const TwipsMapping& mapping, const DeviceRect& device);

} // namespace platform
