// The detector's own brick operations, connected parts and turn measure
// against Leptonica's on pictures with runs of every length: scattered
// specks, strokes with breaks and solid blocks, away from the page's edge
// (where the two treat the outside differently).
#include <gtest/gtest.h>

#include <algorithm>
#include <allheaders.h>
#include <cmath>
#include <random>
#include <tuple>
#include <vector>

#include "page_skew.h"
#include "run_components.h"
#include "stroke_runs.h"

using namespace zorvan;
using detect::PixPtr;

namespace {

// A brick of 15 centred on a pixel reaches 7 pixels to either side, so with 40 clear pixels round
// the drawing no dilation or closing used here comes near the page's edge.
constexpr int kMargin = 40; // paper round the drawing

// Specks, horizontal and vertical strokes with breaks, and blocks.
PixPtr drawing(unsigned seed, int width, int height) {
    // A seed gives the same random numbers on the next run, so the seed shown by SCOPED_TRACE is
    // enough to draw a failing picture again. `below(n)` yields 0 to n - 1 and needs n above zero,
    // since it takes a remainder by n.
    std::mt19937 random(seed);
    auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    PixPtr pix(pixCreate(width, height, 1));
    const int w = width - 2 * kMargin, h = height - 2 * kMargin;
    // One speck for every 40 pixels of the inner area: 240 x 160 gives 960 tries for the first
    // picture. Two may hit the same pixel, so the count is an upper bound.
    for (int i = 0; i < w * h / 40; ++i)
        pixSetPixel(pix.get(), kMargin + below(w), kMargin + below(h), 1);
    for (int i = 0; i < 40; ++i) {
        const bool across = i % 2 == 0;
        // A stroke is at most half the inner side plus one pixel long. That keeps the ranges
        // handed to `below` for x and y positive: the narrowest picture has w = 50, so length is
        // at most 26 and at least 24 places remain.
        const int length = 2 + below(across ? w / 2 : h / 2), thick = 1 + below(3);
        const int x = kMargin + below(w - (across ? length : thick));
        const int y = kMargin + below(h - (across ? thick : length));
        pixRasterop(pix.get(), x, y, across ? length : thick, across ? thick : length, PIX_SET,
                    nullptr, 0, 0);
        // A break of 1 to 6 pixels somewhere along it.
        const int at = below(length), gap = 1 + below(6);
        // The gap starts inside the stroke but may run past its end, which just shortens the
        // stroke. It clears whatever else was drawn there too, so earlier strokes and specks can
        // be cut as well.
        if (across)
            pixRasterop(pix.get(), x + at, y, gap, thick, PIX_CLR, nullptr, 0, 0);
        else
            pixRasterop(pix.get(), x, y + at, thick, gap, PIX_CLR, nullptr, 0, 0);
    }
    for (int i = 0; i < 5; ++i)
        pixRasterop(pix.get(), kMargin + below(w - 20), kMargin + below(h - 20), 3 + below(17),
                    3 + below(17), PIX_SET, nullptr, 0, 0);
    return pix;
}

bool same(PIX* a, PIX* b) {
    // pixEqual returns a status and writes its answer through the pointer. Starting at 0 makes a
    // pair that cannot be compared count as different.
    l_int32 equal = 0;
    pixEqual(a, b, &equal);
    return equal != 0;
}

// Seeds and sizes: widths on and off whole words.
const std::vector<std::tuple<unsigned, int, int>> kPictures = {
    {1, 320, 240}, {2, 333, 257}, {3, 517, 411}, {4, 130, 500}};

TEST(StrokeRuns, AsLeptonicasBrickOperations) {
    // 320 pixels fill ten 32-bit words exactly, while 333, 517 and 130 leave 13, 5 and 2 pixels in
    // the last word.
    for (const auto& [seed, width, height] : kPictures) {
        SCOPED_TRACE(seed);
        const PixPtr pix = drawing(seed, width, height);
        // Size 1 must give the picture back unchanged. The other sizes are odd, so the brick has a
        // middle pixel and there is no question of which side gets the extra one.
        for (int size : {1, 3, 5, 9, 15}) {
            SCOPED_TRACE(size);
            PixPtr dilatedH(pixDilateBrick(nullptr, pix.get(), size, 1));
            PixPtr erodedH(pixErodeBrick(nullptr, pix.get(), size, 1));
            PixPtr dilatedV(pixDilateBrick(nullptr, pix.get(), 1, size));
            PixPtr erodedV(pixErodeBrick(nullptr, pix.get(), 1, size));
            // A brick of size x 1 works along the rows and one of 1 x size down the columns, so
            // widened and narrowed are paired with the first kind, heightened and lowered with the
            // second.
            EXPECT_TRUE(same(detect::widened(pix.get(), size).get(), dilatedH.get()));
            EXPECT_TRUE(same(detect::narrowed(pix.get(), size).get(), erodedH.get()));
            EXPECT_TRUE(same(detect::heightened(pix.get(), size).get(), dilatedV.get()));
            EXPECT_TRUE(same(detect::lowered(pix.get(), size).get(), erodedV.get()));
        }
        for (const detect::StrokeShape shape :
             {detect::StrokeShape{1, 5, 15}, detect::StrokeShape{1, 9, 44},
              detect::StrokeShape{2, 3, 7}}) {
            // The expected strokes come from three steps in this order: thicken across the stroke
            // by `step` pixels on either side, close gaps along it, then drop what is too short.
            // For {2, 3, 7} the rows are thickened with a brick of 5, gaps of up to 2 pixels
            // close, and runs under 7 vanish. Opening before closing would lose the pieces of a
            // broken stroke.
            const int across = 1 + 2 * shape.step;
            PixPtr thickH(pixDilateBrick(nullptr, pix.get(), 1, across));
            PixPtr closedH(pixCloseBrick(nullptr, thickH.get(), shape.gap, 1));
            PixPtr openedH(pixOpenBrick(nullptr, closedH.get(), shape.shortest, 1));
            EXPECT_TRUE(same(detect::horizontalStrokes(pix.get(), shape).get(), openedH.get()));
            // The same three steps with the axes exchanged.
            PixPtr thickV(pixDilateBrick(nullptr, pix.get(), across, 1));
            PixPtr closedV(pixCloseBrick(nullptr, thickV.get(), 1, shape.gap));
            PixPtr openedV(pixOpenBrick(nullptr, closedV.get(), 1, shape.shortest));
            EXPECT_TRUE(same(detect::verticalStrokes(pix.get(), shape).get(), openedV.get()));
        }
    }
}

TEST(StrokeRuns, DoubledAsLeptonicasReplication) {
    for (const auto& [seed, width, height] : kPictures) {
        SCOPED_TRACE(seed);
        const PixPtr pix = drawing(seed, width, height);
        PixPtr expanded(pixExpandReplicate(pix.get(), 2));
        // With 1 taken off, the last column and row of the doubled picture are cut: 333 x 257
        // becomes 665 x 513 instead of 666 x 514. The target size then ends in the middle of a
        // source pixel.
        for (const int less : {0, 1}) {
            const int w = 2 * width - less, h = 2 * height - less;
            PixPtr cut(pixCreate(w, h, 1));
            pixRasterop(cut.get(), 0, 0, w, h, PIX_SRC, expanded.get(), 0, 0);
            EXPECT_TRUE(same(detect::doubled(pix.get(), w, h).get(), cut.get()));
        }
    }
}

struct Box {
    int x, y, w, h;
    bool operator<(const Box& o) const {
        return std::tie(y, x, w, h) < std::tie(o.y, o.x, o.w, o.h);
    }
    bool operator==(const Box& o) const = default;
};

TEST(StrokeRuns, PartsAsLeptonicasConnectedComponents) {
    for (const auto& [seed, width, height] : kPictures) {
        SCOPED_TRACE(seed);
        const PixPtr pix = drawing(seed, width, height);
        for (const int connectivity : {4, 8}) {
            SCOPED_TRACE(connectivity);
            PIXA* parts = nullptr;
            // Gives the bounding boxes and, through `parts`, a cut-out picture of each part under
            // the same index. Both arrays belong to the test and are destroyed below.
            BOXA* boxes = pixConnComp(pix.get(), &parts, connectivity);
            std::vector<Box> expected;
            std::vector<long> pixels;
            for (int i = 0; i < boxaGetCount(boxes); ++i) {
                l_int32 x, y, w, h, count = 0;
                boxaGetBoxGeometry(boxes, i, &x, &y, &w, &h);
                // L_CLONE hands out another counted reference to the same picture, so the
                // pixDestroy two lines on only gives that reference back.
                PIX* part = pixaGetPix(parts, i, L_CLONE);
                pixCountPixels(part, &count, nullptr);
                pixDestroy(&part);
                expected.push_back({x, y, w, h});
                pixels.push_back(count);
            }
            boxaDestroy(&boxes);
            pixaDestroy(&parts);
            std::vector<Box> found;
            long foundPixels = 0;
            for (const detect::Component& c : detect::componentsOf(pix.get(), connectivity == 8)) {
                found.push_back({c.x, c.y, c.w, c.h});
                foundPixels += c.pixels;
            }
            // Both in the order of the parts' first pixels.
            EXPECT_EQ(found, expected);
            long total = 0;
            for (long p : pixels)
                total += p;
            // The boxes are compared one by one, the pixel counts as a sum over all parts.
            EXPECT_EQ(foundPixels, total);
        }
    }
}

TEST(PageSkew, TurnOfRuledPage) {
    // Both directions and no turn at all, each within the 3.5 degrees given to
    // straighteningDegrees below.
    for (const double degrees : {0.0, 0.3, -0.7, 1.0, -2.5}) {
        SCOPED_TRACE(degrees);
        PixPtr page(pixCreate(1200, 1700, 1));
        // 41 rules, 2 pixels thick and 1000 long, from y = 100 to y = 1580. At 2.5 degrees their
        // ends move by about 22 pixels, well inside the margin of 100.
        for (int y = 100; y < 1600; y += 37)
            pixRasterop(page.get(), 100, y, 1000, 2, PIX_SET, nullptr, 0, 0);
        PixPtr turned(pixRotate(page.get(), static_cast<l_float32>(degrees * M_PI / 180),
                                L_ROTATE_SHEAR, L_BRING_IN_WHITE, 0, 0));
        // A row of 1200 pixels ends in the middle of a 32-bit word. The 16 bits after it are no
        // part of the page and are cleared, so that the rotation leaves no ink there for code that
        // reads whole words.
        pixSetPadBits(turned.get(), 0);
        // The turn that straightens it is the opposite of its own, to within
        // a pixel over the page's width (0.05 degrees).
        EXPECT_NEAR(detect::straighteningDegrees(turned.get(), 3.5), -degrees, 0.05);
    }
    // A page without ink has no direction to measure; the answer must be exactly 0, so the
    // comparison has no tolerance.
    PixPtr blank(pixCreate(300, 300, 1));
    EXPECT_EQ(detect::straighteningDegrees(blank.get(), 3.5), 0);
}

} // namespace
