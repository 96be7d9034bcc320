#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>

#include "view_zoom.h"

using namespace zorvan;

using platform::DevicePoint;
using platform::DeviceRect;
using platform::TwipsMapping;

namespace {

const TwipsMapping k96dpi{96, 96};
constexpr int kA4Width = 11906;
constexpr int kA4Height = 16838;

// Pixels per inch across and down, comparable.
std::pair<int, int> dpi(const TwipsMapping& m) {
    return {m.logPixelsX, m.logPixelsY};
}

zoom::Choice level(int percent) {
    return {zoom::Kind::level, percent};
}

} // namespace

TEST(ViewZoom, LevelsScaleTheLogicalResolution) {
    const struct {
        int percent;
        int logPixels;
    } cases[] = {{50, 48}, {75, 72}, {100, 96}, {150, 144}, {200, 192}};
    for (const auto& c : cases) {
        const zoom::Permille z = zoom::effective(level(c.percent), k96dpi, kA4Width, kA4Height,
                                                 DevicePoint{500, 500}, 16);
        EXPECT_EQ(dpi(zoom::mappingAt(k96dpi, z)), std::make_pair(c.logPixels, c.logPixels))
            << c.percent;
    }
    // A screen of 120 dpi: 75 % is 90 pixels per inch.
    EXPECT_EQ(dpi(zoom::mappingAt(TwipsMapping{120, 120}, 750)), std::make_pair(90, 90));
}

TEST(ViewZoom, StepsGoToTheNextLevelAndStopAtTheEnds) {
    const struct {
        zoom::Permille now;
        bool in;
        int percent;
    } cases[] = {
        {1000, true, 150},  {1000, false, 75}, {2000, true, 200}, {500, false, 50},
        {500, true, 75},    {630, true, 75},   {630, false, 50},  {1134, true, 150},
        {1134, false, 100}, {300, false, 50},
    };
    for (const auto& c : cases)
        EXPECT_EQ(zoom::stepped(c.now, c.in), level(c.percent)) << c.now << " " << c.in;
}

TEST(ViewZoom, WholePageFitsBothSidesAndIsTheLargestThatDoes) {
    const DevicePoint client{600, 800};
    const zoom::Permille z =
        zoom::effective({zoom::Kind::wholePage, 100}, k96dpi, kA4Width, kA4Height, client, 16);
    const auto fits = [&](zoom::Permille at) {
        const TwipsMapping m = zoom::mappingAt(k96dpi, at);
        // As the window's layout finds it: the pixels in twips reach the
        // page's edges.
        return platform::pixelsToTwips(client.x, m.logPixelsX) >= kA4Width &&
               platform::pixelsToTwips(client.y, m.logPixelsY) >= kA4Height;
    };
    EXPECT_TRUE(fits(z));
    // The next pixel per inch no longer fits (the mapping has whole pixels
    // per inch, so the next zoom that changes it).
    zoom::Permille next = z + 1;
    while (dpi(zoom::mappingAt(k96dpi, next)) == dpi(zoom::mappingAt(k96dpi, z)))
        ++next;
    EXPECT_FALSE(fits(next));
    // The height decides on an upright A4 page: about 71 %.
    EXPECT_NEAR(z, 712, 6);
}

TEST(ViewZoom, PageWidthLeavesRoomForTheVerticalScrollBar) {
    // Wide enough for 113 %, but the page is then taller than the window.
    const zoom::Permille z = zoom::effective({zoom::Kind::pageWidth, 100}, k96dpi, kA4Width,
                                             kA4Height, DevicePoint{900, 600}, 16);
    const TwipsMapping m = zoom::mappingAt(k96dpi, z);
    EXPECT_GE(platform::pixelsToTwips(900 - 16, m.logPixelsX), kA4Width);
    EXPECT_LT(platform::pixelsToTwips(900 - 16, m.logPixelsX + 1), kA4Width);
    // A window taller than the page at that width needs no bar.
    const zoom::Permille tall = zoom::effective({zoom::Kind::pageWidth, 100}, k96dpi, kA4Width,
                                                kA4Height, DevicePoint{400, 2000}, 16);
    EXPECT_LE(platform::twipsToPixels(kA4Width, zoom::mappingAt(k96dpi, tall).logPixelsX), 400);
    EXPECT_GT(platform::twipsToPixels(kA4Width, zoom::mappingAt(k96dpi, tall).logPixelsX + 1), 400);
}

TEST(ViewZoom, PictureIsAdaptedForTheDevicePixels) {
    // The A4 page at 96 pixels per inch is 793 x 1122 pixels, as the
    // adaptation makes it for the screen.
    EXPECT_EQ(zoom::pictureSize(kA4Width, kA4Height, k96dpi), (DevicePoint{793, 1122}));
    const struct {
        TwipsMapping zoomed;
        double ratio;
        TwipsMapping picture;
        DevicePoint size;
    } cases[] = {
        {{96, 96}, 1.0, {96, 96}, {793, 1122}},      {{96, 96}, 2.0, {192, 192}, {1587, 2245}},
        {{192, 192}, 2.0, {384, 384}, {3174, 4490}}, {{48, 48}, 2.0, {96, 96}, {793, 1122}},
        {{72, 72}, 1.5, {108, 108}, {892, 1262}},    {{96, 96}, 0.0, {96, 96}, {793, 1122}},
    };
    for (const auto& c : cases) {
        const TwipsMapping picture = zoom::pictureMapping(c.zoomed, c.ratio);
        EXPECT_EQ(dpi(picture), dpi(c.picture)) << c.zoomed.logPixelsX << " x " << c.ratio;
        EXPECT_EQ(zoom::pictureSize(kA4Width, kA4Height, picture), c.size);
    }
}

TEST(ViewZoom, MousePointGivesTheTwipsOfTrueSize) {
    // A click at 200 % on the place of the paper that a click at 100 % hits
    // at pixel p lies at 2p (or 2p + 1); at 50 % every second pixel of 100 %
    // can be hit.
    for (int p = 0; p < 900; ++p) {
        const DevicePoint atTrueSize = zoom::pointTwips({p, p}, k96dpi, k96dpi);
        EXPECT_EQ(atTrueSize, platform::DPtoLP(k96dpi, DevicePoint{p, p}));
        EXPECT_EQ(zoom::pointTwips({2 * p, 2 * p}, {192, 192}, k96dpi), atTrueSize) << p;
        EXPECT_EQ(zoom::pointTwips({2 * p + 1, 2 * p}, {192, 192}, k96dpi).y, atTrueSize.y);
        if (p % 2 == 0) {
            EXPECT_EQ(zoom::pointTwips({p / 2, p / 2}, {48, 48}, k96dpi), atTrueSize) << p;
        }
    }
    // Between the levels every point is on the grid of 100 % and within one
    // of its pixels of the paper's place.
    for (const int logPixels : {72, 144, 61, 130}) {
        for (int p = 0; p < 700; ++p) {
            const DevicePoint paper =
                platform::DPtoLP(TwipsMapping{logPixels, logPixels}, DevicePoint{p, p});
            const DevicePoint t =
                zoom::pointTwips({p, p}, TwipsMapping{logPixels, logPixels}, k96dpi);
            EXPECT_EQ(t.x % 15, 0) << logPixels << " " << p;
            EXPECT_LE(std::abs(t.x - paper.x), 15) << logPixels << " " << p;
        }
    }
}

TEST(ViewZoom, FieldKeepsTheEdgesTheUserDidNotMove) {
    // A field of 45 twips edges at 75 %: 2.25 pixels shows as 2, which
    // would come back as 40 twips.
    const platform::Rect field{45, 45, 1500, 345};
    const TwipsMapping at75{72, 72};
    const DevicePoint scroll{0, 0};
    const DeviceRect shown = platform::LPtoDP(at75, DeviceRect{45, 45, 1500, 345});
    EXPECT_EQ(zoom::fieldRectAt(shown, scroll, at75, k96dpi, field), field);
    // Its right edge dragged 7 pixels to the right: the right edge comes to
    // the grid of 100 %, the others stay.
    DeviceRect wider = shown;
    wider.right += 7;
    const platform::Rect resized = zoom::fieldRectAt(wider, scroll, at75, k96dpi, field);
    EXPECT_EQ(resized.left, 45);
    EXPECT_EQ(resized.top, 45);
    EXPECT_EQ(resized.bottom, 345);
    EXPECT_EQ(resized.right % 15, 0);
    EXPECT_LE(std::abs(resized.right - (1500 + 7 * 20)), 15);
    // With the view scrolled: page coordinates, and the edges still kept.
    const DevicePoint scrolled{288, 480};
    const DeviceRect away =
        platform::LPtoDP(at75, DeviceRect{45 - 288, 45 - 480, 1500 - 288, 345 - 480});
    EXPECT_EQ(zoom::fieldRectAt(away, scrolled, at75, k96dpi, field), field);
}

TEST(ViewZoom, HighResolutionOnlyForTheShownPageAndItsNeighbours) {
    EXPECT_TRUE(zoom::keepsPicture(3, 3));
    EXPECT_TRUE(zoom::keepsPicture(2, 3));
    EXPECT_TRUE(zoom::keepsPicture(4, 3));
    EXPECT_FALSE(zoom::keepsPicture(5, 3));
    EXPECT_FALSE(zoom::keepsPicture(0, 9));
}

TEST(ViewZoom, SettingTextsGoBothWays) {
    const zoom::Choice choices[] = {level(50),
                                    level(75),
                                    level(100),
                                    level(150),
                                    level(200),
                                    {zoom::Kind::wholePage, 100},
                                    {zoom::Kind::pageWidth, 100}};
    for (const zoom::Choice& c : choices)
        EXPECT_EQ(zoom::choiceOfSetting(zoom::settingText(c)), c) << zoom::settingText(c);
    EXPECT_EQ(zoom::settingText(level(75)), "75");
    EXPECT_EQ(zoom::settingText({zoom::Kind::wholePage, 100}), "Seite");
    for (const char* bad : {"", "60", "100 %", "seite", "-50"})
        EXPECT_FALSE(zoom::choiceOfSetting(bad)) << bad;
}
