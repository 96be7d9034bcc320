#include "page_skew.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace zorvan {

namespace detect {
namespace {

// The page is looked at in upright strips of this many pixels, each shifted
// as a whole: at 3 degrees a strip's own slope is below a pixel.
constexpr int kStripPixels = 16;
constexpr double kSweepStepDegrees = 1.0;
constexpr double kFinestStepDegrees = 0.01;

// The ink of each strip in each row, strip by strip.
struct StripCounts {
    int strips = 0, rows = 0;
    std::vector<std::int16_t> counts; // strips x rows
};

// Set bits of a 16-bit strip, in plain operations the compiler makes wide
// (a popcount instruction is not there on every machine).
inline int bitsOf(l_uint32 v) {
    v = v - ((v >> 1) & 0x5555u);
    v = (v & 0x3333u) + ((v >> 2) & 0x3333u);
    v = (v + (v >> 4)) & 0x0f0fu;
    return static_cast<int>((v + (v >> 8)) & 0x1fu);
}

StripCounts stripCounts(PIX* ink) {
    StripCounts c;
    c.rows = pixGetHeight(ink);
    c.strips = (pixGetWidth(ink) + kStripPixels - 1) / kStripPixels;
    c.counts.assign(static_cast<std::size_t>(c.strips) * c.rows, 0);
    const int wpl = pixGetWpl(ink);
    const l_uint32* data = pixGetData(ink);
    // Strip by strip, so that each strip's counts are written in a run.
    for (int s = 0; s < c.strips; ++s) {
        const l_uint32* word = data + s / 2;
        const int drop = (s & 1) ? 0 : 16;
        std::int16_t* column = c.counts.data() + static_cast<std::size_t>(s) * c.rows;
        for (int y = 0; y < c.rows; ++y, word += wpl)
            column[y] = static_cast<std::int16_t>(bitsOf((*word >> drop) & 0xffffu));
    }
    return c;
}

// How sharply the ink per row changes with the strips shifted down by the
// turn `degrees`, as a shear by that turn would move them.
class Scorer {
public:
    explicit Scorer(StripCounts counts)
        : c_(std::move(counts)), sums_(static_cast<std::size_t>(c_.rows)) {}

    double operator()(double degrees) {
        std::fill(sums_.begin(), sums_.end(), 0);
        const double slope = std::tan(degrees * M_PI / 180);
        for (int s = 0; s < c_.strips; ++s) {
            const int shift = static_cast<int>(std::lround((s + 0.5) * kStripPixels * slope));
            const int from = std::max(0, -shift), to = std::min(c_.rows, c_.rows - shift);
            add(c_.counts.data() + static_cast<std::size_t>(s) * c_.rows + from,
                sums_.data() + shift + from, to - from);
        }
        // In whole numbers: a chain of integer additions is several times
        // quicker than one of doubles, and the sum is the same exactly.
        std::int64_t score = 0;
        for (int y = 1; y < c_.rows; ++y) {
            const int step =
                sums_[static_cast<std::size_t>(y)] - sums_[static_cast<std::size_t>(y - 1)];
            score += static_cast<std::int64_t>(step) * step;
        }
        return static_cast<double>(score);
    }

private:
    // Apart arrays, so that the compiler adds many at a time.
    static void add(const std::int16_t* __restrict from, std::int16_t* __restrict to, int n) {
        for (int i = 0; i < n; ++i)
            to[i] = static_cast<std::int16_t>(to[i] + from[i]);
    }

    StripCounts c_;
    std::vector<std::int16_t> sums_;
};

} // namespace

double straighteningDegrees(PIX* ink, double largest) {
    if (pixGetDepth(ink) != 1 || pixGetWidth(ink) < kStripPixels || pixGetHeight(ink) < 2)
        return 0;
    Scorer score(stripCounts(ink));
    // A row of ink is at most as wide as the page; the sums stay short.
    double best = 0, bestScore = score(0);
    const int steps = static_cast<int>(largest / kSweepStepDegrees);
    for (int i = -steps; i <= steps; ++i) {
        const double a = i * kSweepStepDegrees;
        if (i == 0)
            continue;
        const double v = score(a);
        if (v > bestScore) {
            bestScore = v;
            best = a;
        }
    }
    if (bestScore <= 0)
        return 0;
    for (double step = kSweepStepDegrees / 2; step >= kFinestStepDegrees; step /= 2) {
        const double below = score(best - step), above = score(best + step);
        if (below > bestScore && below >= above) {
            bestScore = below;
            best -= step;
        } else if (above > bestScore) {
            bestScore = above;
            best += step;
        }
    }
    return best;
}

} // namespace detect

} // namespace zorvan
