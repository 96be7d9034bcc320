/*
 * Works out how large a picture is on paper, in millimetres, and finds the named format closest to
 * it. Where the size comes from depends on the image's class, and without usable figures there is
 * no size to match. Width is compared with width and height with height, never swapped.
 */
#include "scan_paper.h"

#include <algorithm>
#include <cmath>

#include "image.h"
#include "scanimage.h"

namespace zorvan {

namespace {

constexpr double kMmPerInch = 25.4;

// Millimetres of a format's number: tenths of a cm or hundredths of an inch.
double millimetres(unsigned short value, Unit unit) {
    // Tenths of a cm are millimetres already; 850 hundredths of an inch give 850 * 25.4 / 100 =
    // 215.9 mm.
    return unit == Unit::cm ? value : value * kMmPerInch / 100.0;
}

std::optional<PaperSize> fromPelsPerMeter(int width, int height, int xPerMetre, int yPerMetre) {
    if (width <= 0 || height <= 0 || xPerMetre <= 0 || yPerMetre <= 0)
        return std::nullopt;
    // The factor 1000.0 keeps the division in floating point: 2480 pixels at 11811 per metre give
    // about 209.97 mm.
    return PaperSize{width * 1000.0 / xPerMetre, height * 1000.0 / yPerMetre};
}

} // namespace

std::optional<PaperSize> physicalSize(Image& image) {
    if (auto* scan = dynamic_cast<ScanImage*>(&image)) {
        const ScanHeader& header = scan->header();
        if (header.widthMm > 0 && header.heightMm > 0)
            return PaperSize{header.widthMm, header.heightMm};
        // A scan with either side unknown gets no size; its pixels are not tried instead.
        return std::nullopt;
    }
    if (dynamic_cast<BMImage*>(&image) != nullptr)
        return fromPelsPerMeter(image.getWidth(), image.getHeight(), image.getHRes(),
                                image.getVRes());
    if (dynamic_cast<PCXImage*>(&image) != nullptr) {
        // PCX headers give dots per inch.
        const int xDpi = image.getHRes(), yDpi = image.getVRes();
        if (xDpi <= 0 || yDpi <= 0 || image.getWidth() <= 0 || image.getHeight() <= 0)
            return std::nullopt;
        return PaperSize{image.getWidth() * kMmPerInch / xDpi,
                         image.getHeight() * kMmPerInch / yDpi};
    }
    return std::nullopt;
}

const NamedParameter* matchingPaper(const PaperSize& size,
                                    const std::list<std::unique_ptr<NamedParameter>>& formats) {
    const NamedParameter* best = nullptr;
    double bestLarger = 0, bestSum = 0;
    for (const auto& format : formats) {
        const double dx = std::abs(millimetres(format->width, format->unit) - size.widthMm);
        const double dy = std::abs(millimetres(format->height, format->unit) - size.heightMm);
        // A hair of rounding must not turn exactly 2 mm into a miss.
        if (dx > kPaperToleranceMm + 1e-9 || dy > kPaperToleranceMm + 1e-9)
            continue;
        const double larger = std::max(dx, dy), sum = dx + dy;
        // The worse side decides, then the sum: deviations 1 and 1 beat 0 and 1.5. On a full tie
        // the earlier format stays.
        if (best == nullptr || larger < bestLarger || (larger == bestLarger && sum < bestSum)) {
            best = format.get();
            bestLarger = larger;
            bestSum = sum;
        }
    }
    // Null when nothing fits; otherwise the list still owns the format.
    return best;
}

} // namespace zorvan
