/*
 * Pairs the fields of a page's truth with those the detector found and keeps the counts and edge
 * distances from which recall, precision and a 95th percentile are worked out. A picture file is
 * first decoded and run through the detector, which gives the found fields to compare. One score
 * can take in page after page, or other scores, since it holds raw counts and distances and
 * derives the ratios when asked.
 */
#include "form_score.h"

#include <algorithm>
#include <cmath>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

#include "image.h"
#include "progress.h"

using namespace zorvan;

namespace formgen {
namespace {

constexpr double kTwipsPerMm = 1440 / 25.4;
constexpr double kSameFieldOverlap = 0.5;

// Common area over the area of the union. Two 100 by 100 squares shifted by 50 share 5000 of
// 15000, which gives 1/3 and is too little for a match. Rectangles that merely touch give 0, and
// past that check both areas are positive, so the divisor is too.
double overlap(const detect::TwipsRect& a, const detect::TwipsRect& b) {
    const double w = std::min(a.right, b.right) - std::max(a.left, b.left);
    const double h = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
    if (w <= 0 || h <= 0)
        return 0;
    const double common = w * h;
    const double areaA = static_cast<double>(a.width()) * a.height();
    const double areaB = static_cast<double>(b.width()) * b.height();
    return common / (areaA + areaB - common);
}

} // namespace

// Greedy: true fields choose in their given order, and a found field once taken is gone for the
// later ones.
void Score::add(const std::vector<TruthField>& truth,
                const std::vector<detect::FoundField>& found) {
    std::vector<bool> taken(found.size());
    // Counted before matching, so found fields that match nothing still lower the precision of
    // their kind.
    for (const auto& f : found)
        ++kinds[static_cast<std::size_t>(f.kind)].found;
    for (const auto& t : truth) {
        KindCount& c = kinds[static_cast<std::size_t>(t.kind)];
        ++c.truth;
        int best = -1;
        double bestOverlap = kSameFieldOverlap;
        for (std::size_t i = 0; i < found.size(); ++i) {
            const double o = overlap(t.rect, found[i].rect);
            // An overlap of exactly one half is enough, and among equal overlaps the later found
            // field wins.
            if (!taken[i] && o >= bestOverlap) {
                best = static_cast<int>(i);
                bestOverlap = o;
            }
        }
        if (best < 0)
            continue;
        taken[static_cast<std::size_t>(best)] = true;
        ++c.truthFound;
        const auto& f = found[static_cast<std::size_t>(best)];
        // Kinds need not agree. A true comb cell found as a box raises `truthFound` for comb cells
        // and `foundTrue` for boxes.
        ++kinds[static_cast<std::size_t>(f.kind)].foundTrue;
        auto& edges = edgesMm[static_cast<std::size_t>(t.kind)];
        edges.push_back(std::abs(f.rect.left - t.rect.left) / kTwipsPerMm);
        edges.push_back(std::abs(f.rect.bottom - t.rect.bottom) / kTwipsPerMm);
    }
}

// Sums counts and pools distances instead of averaging ratios, so a page with many fields weighs
// more than one with few.
void Score::add(const Score& other) {
    for (std::size_t k = 0; k < kinds.size(); ++k) {
        kinds[k].truth += other.kinds[k].truth;
        kinds[k].found += other.kinds[k].found;
        kinds[k].truthFound += other.kinds[k].truthFound;
        kinds[k].foundTrue += other.kinds[k].foundTrue;
    }
    for (std::size_t k = 0; k < edgesMm.size(); ++k)
        edgesMm[k].insert(edgesMm[k].end(), other.edgesMm[k].begin(), other.edgesMm[k].end());
}

KindCount Score::all() const {
    KindCount sum;
    for (const auto& c : kinds) {
        sum.truth += c.truth;
        sum.found += c.found;
        sum.truthFound += c.truthFound;
        sum.foundTrue += c.foundTrue;
    }
    return sum;
}

namespace {

// Taken by value because sorting must not reorder the score's own lists. The index is cut down to
// a whole number: 20 distances give 0.95 * 19 = 18.05, so the second largest is returned. An empty
// list gives 0, the same as a perfect fit.
double percentile95(std::vector<double> edges) {
    if (edges.empty())
        return 0;
    std::sort(edges.begin(), edges.end());
    return edges[static_cast<std::size_t>(0.95 * static_cast<double>(edges.size() - 1))];
}

} // namespace

double Score::edge95Mm() const {
    std::vector<double> all;
    for (const auto& edges : edgesMm)
        all.insert(all.end(), edges.begin(), edges.end());
    return percentile95(std::move(all));
}

double Score::edge95Mm(detect::FieldKind kind) const {
    return percentile95(edgesMm[static_cast<std::size_t>(kind)]);
}

// A kind with no true fields counts as fully found, which also avoids dividing by zero; precision
// does the same for no found fields.
double recall(const KindCount& c) {
    return c.truth == 0 ? 1 : double(c.truthFound) / c.truth;
}
double precision(const KindCount& c) {
    return c.found == 0 ? 1 : double(c.foundTrue) / c.found;
}

const char* kindName(detect::FieldKind kind) {
    switch (kind) {
    case detect::FieldKind::box:
        return "box";
    case detect::FieldKind::line:
        return "line";
    case detect::FieldKind::checkBox:
        return "check box";
    case detect::FieldKind::comb:
        return "comb cell";
    case detect::FieldKind::tableCell:
        return "table cell";
    }
    return "";
}

detect::Detection detectInFile(const std::string& path) {
    std::unique_ptr<Image> image(Image::processHeader(path.c_str()));
    if (image == nullptr)
        return {detect::DetectFault::damaged, {}, 0};
    SilentProgress meter;
    const int file = ::open(path.c_str(), O_RDONLY);
    const int read = image->readImage(file, meter);
    ::close(file);
    if (read != 0 || image->dibBytes() == nullptr)
        return {detect::DetectFault::damaged, {}, 0};
    // The page refers to the bytes held by `image`, which must therefore live until the detector
    // returns. The whole picture is taken as one A4 sheet, whatever its pixel size.
    detect::PagePicture page{
        {image->dibBytes(), image->dibByteCount()}, kA4WidthTwips, kA4HeightTwips};
    detect::DetectOptions options;
    options.defaultFontHeight = kDefaultFontHeight;
    return detect::detectFields(page, options);
}

} // namespace formgen
