#include <gtest/gtest.h>

#include "view_layout.h"

using namespace zorvan;

namespace {

const platform::TwipsMapping k96dpi{96, 96};
const WindowMetrics kMetrics{16, 16, 0, 20};
constexpr int kA4Width = 11906;
constexpr int kA4Height = 16838;

ViewState noBars() {
    return ViewState{0, 0, 0, 0};
}

} // namespace

TEST(ViewLayout, ShrinksAWideWindowToTheA4PageAndKeepsTheVerticalBar) {
    // A new window (both bars) whose client area is wider than the page.
    const LayoutResult first =
        layoutView({900, 600}, ViewState{}, kA4Width, kA4Height, kMetrics, k96dpi);
    ASSERT_TRUE(first.shrinkTo);
    // 794 pixels show the page's 11,906 twips, plus the vertical bar; the
    // height, short of the page, gets its one pixel more.
    EXPECT_EQ(*first.shrinkTo, (PixelSize{794 + 16, 617 + 20}));

    // The window took that size; its client area is what remains inside both
    // bars it still shows.
    const LayoutResult second =
        layoutView({794, 601}, ViewState{}, kA4Width, kA4Height, kMetrics, k96dpi);
    ASSERT_FALSE(second.shrinkTo);
    EXPECT_EQ(second.view.hRange, 0);
    EXPECT_EQ(second.view.vRange, kA4Height - 9255);
    EXPECT_GE(second.view.visibleWidth, kA4Width);
    EXPECT_EQ(second.view.visibleHeight, 9255);
}

TEST(ViewLayout, HorizontalBarAppearsOnePixelShortOfThePage) {
    // A page of 10 x 1 inches is 960 x 96 pixels at 96 dpi.
    const LayoutResult exact = layoutView({960, 200}, noBars(), 14400, 1440, kMetrics, k96dpi);
    ASSERT_TRUE(exact.shrinkTo); // far too high: shrinks, but needs no bar
    EXPECT_EQ(*exact.shrinkTo, (PixelSize{960, 96 + 20}));

    const LayoutResult fits = layoutView({960, 96}, noBars(), 14400, 1440, kMetrics, k96dpi);
    ASSERT_FALSE(fits.shrinkTo);
    EXPECT_EQ(fits.view.hRange, 0);
    EXPECT_EQ(fits.view.vRange, 0);

    // One pixel narrower, with room below the page for the bar.
    const LayoutResult narrower = layoutView({959, 112}, noBars(), 14400, 1440, kMetrics, k96dpi);
    ASSERT_FALSE(narrower.shrinkTo);
    EXPECT_EQ(narrower.view.hRange, 15); // the missing pixel in twips
    EXPECT_EQ(narrower.view.vRange, 0);
    EXPECT_EQ(narrower.view.visibleHeight, 1440);

    // Without that room the bar takes height from the page: a vertical bar
    // follows, and the horizontal range grows by its width.
    const LayoutResult both = layoutView({959, 96}, noBars(), 14400, 1440, kMetrics, k96dpi);
    EXPECT_EQ(both.view.vRange, 1440 - 80 * 15);
    EXPECT_EQ(both.view.hRange, 14400 - 943 * 15);
}

TEST(ViewLayout, TheVerticalBarCanMakeTheHorizontalOneNecessary) {
    const LayoutResult both = layoutView({965, 955}, noBars(), 14400, 14400, kMetrics, k96dpi);
    ASSERT_FALSE(both.shrinkTo);
    // Both ranges come from the final visible size: 949 x 939 pixels.
    EXPECT_EQ(both.view.visibleWidth, 949 * 15);
    EXPECT_EQ(both.view.visibleHeight, 939 * 15);
    EXPECT_EQ(both.view.hRange, 14400 - 949 * 15);
    EXPECT_EQ(both.view.vRange, 14400 - 939 * 15);
}

// A client area wider or higher than 32,767 twips (beyond about 2,185
// pixels at 96 dpi, a maximised window on a large screen) shows the page and
// nothing more: the 16-bit visible sizes stay the page's, never negative.
TEST(ViewLayout, ALargeScreenShowsThePageWithoutWrappingTheVisibleSize) {
    struct Case {
        PixelSize client;
        platform::TwipsMapping mapping;
    };
    for (const Case& c : {Case{{2400, 1300}, k96dpi}, Case{{3840, 2160}, k96dpi},
                          Case{{7680, 4320}, {192, 192}}, Case{{60000, 60000}, k96dpi}}) {
        SCOPED_TRACE(::testing::Message() << c.client.width << " x " << c.client.height);
        const LayoutResult wide =
            layoutView(c.client, ViewState{}, kA4Width, kA4Height, kMetrics, c.mapping);
        EXPECT_TRUE(wide.shrinkTo); // a window that can shrink does
        EXPECT_EQ(wide.view.visibleWidth, kA4Width);
        EXPECT_EQ(wide.view.hRange, 0);
        EXPECT_GT(wide.view.visibleHeight, 0);
        EXPECT_LE(wide.view.visibleHeight, kA4Height);
        EXPECT_EQ(wide.view.vRange, kA4Height - wide.view.visibleHeight);
    }
    // A tiny client area shows nothing rather than a negative size.
    const LayoutResult tiny = layoutView({0, 0}, noBars(), kA4Width, kA4Height, kMetrics, k96dpi);
    EXPECT_EQ(tiny.view.visibleWidth, 0);
    EXPECT_EQ(tiny.view.visibleHeight, 0);
    EXPECT_EQ(tiny.view.hRange, kA4Width);
    EXPECT_EQ(tiny.view.vRange, kA4Height);
}

TEST(ViewLayout, ScrollSteps) {
    struct Case {
        ScrollCode code;
        int position, thumb;
        std::optional<int> expected;
    } cases[] = {
        {ScrollCode::LineDown, 0, 0, 240},
        {ScrollCode::LineUp, 100, 0, 0}, // never before the page
        {ScrollCode::PageDown, 0, 0, 9240},
        {ScrollCode::PageDown, 9000, 0, 16838}, // never past the page
        {ScrollCode::PageUp, 9240, 0, 0},
        {ScrollCode::ThumbPosition, 0, 4321, 4321},
        {ScrollCode::ThumbTrack, 0, 4321, std::nullopt}, // only on release
        {ScrollCode::Other, 0, 0, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(scrollTarget(c.code, c.position, c.thumb, 16838, 240, 9240), c.expected);
    EXPECT_EQ(scrollTarget(ScrollCode::LineDown, 0, 0, 11906, 144, 11906), 144);
}

TEST(ViewLayout, GridLines) {
    // A cm page scrolled by 1000 twips: first line 134 twips in, labelled 2.
    const auto lines = gridLines(567, 1000, 11000, 11906);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), (GridLine{134, 2}));
    EXPECT_EQ(lines[1], (GridLine{701, 3}));
    EXPECT_LT(lines.back().at, 11000);

    // Unscrolled: no line on the page edge itself; the page end limits.
    const auto inch = gridLines(1440, 0, 20000, 4000);
    EXPECT_EQ(inch, (std::vector<GridLine>{{1440, 1}, {2880, 2}}));
    EXPECT_TRUE(gridLines(0, 0, 1000, 1000).empty());
}

TEST(ViewLayout, WidenAndShrinkRects) {
    platform::DeviceRect inner{10, 1, 50, 30};
    widenRectBy(inner, 4, 4);
    // Room on the left: both sides grow; none above: only the bottom grows.
    EXPECT_EQ(inner, (platform::DeviceRect{6, 1, 54, 38}));
    shrinkRectBy(inner, 4, 4);
    EXPECT_EQ(inner, (platform::DeviceRect{10, 5, 50, 34}));
}
