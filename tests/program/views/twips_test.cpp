// The twips mapping: conversions with one rounding on every device, and the
// painter set up to draw in twips.
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include "twips_mapping.h"
#include "twips_painter.h"

using namespace platform;

// Expected pixels are twips * dpi / 1440, rounded once: 11906 twips at 96 dpi give 793.73, so 794.
// At 96 dpi a pixel is 15 twips, so 7 twips still round to 0 and 8 already to 1.
TEST(TwipsMapping, RoundsToTheNearestHalvesAwayFromZero) {
    struct Case {
        int twips, dpi, pixels;
    };
    for (const Case c : {Case{1440, 96, 96}, Case{11906, 96, 794}, Case{16838, 96, 1123},
                         Case{7, 96, 0}, Case{8, 96, 1}, Case{15, 96, 1}, Case{-8, 96, -1},
                         Case{-7, 96, 0}, Case{1440, 300, 300}, Case{32767, 600, 13653},
                         // exact halves: 2.5, 7.5 and 602.5 pixels
                         Case{12, 300, 3}, Case{-12, 300, -3}, Case{36, 300, 8},
                         Case{1446, 600, 603}, Case{-1446, 600, -603}}) {
        EXPECT_EQ(twipsToPixels(c.twips, c.dpi), c.pixels) << c.twips << "@" << c.dpi;
    }
    EXPECT_EQ(pixelsToTwips(1, 576), 3); // 2.5 twips
    EXPECT_EQ(pixelsToTwips(-1, 576), -3);
    // Each edge is converted on its own with its axis's resolution: 1446 * 300 / 1440 = 301.25
    // gives 301.
    EXPECT_EQ(LPtoDP(TwipsMapping{300, 300}, DeviceRect{12, -12, 36, 1446}),
              (DeviceRect{3, -3, 8, 301}));
    EXPECT_EQ(pixelsToTwips(96, 96), 1440);
    EXPECT_EQ(pixelsToTwips(1, 96), 15);
    EXPECT_EQ(pixelsToTwips(1, 300), 5);
    EXPECT_EQ(pixelsToTwips(-1, 72), -20);
    // Unequal resolutions show up swapped axes: 720 twips are 48 pixels across but 60 down.
    const TwipsMapping screen{96, 120};
    EXPECT_EQ(LPtoDP(screen, DevicePoint{720, 720}), (DevicePoint{48, 60}));
    EXPECT_EQ(DPtoLP(screen, DevicePoint{48, 60}), (DevicePoint{720, 720}));
    EXPECT_EQ(LPtoDP(screen, DeviceRect{0, 0, 1440, 144}), (DeviceRect{0, 0, 96, 12}));
    // A pixel position survives the way to twips and back on every device.
    for (int dpi : {72, 96, 120, 300, 600})
        for (int p = -50; p <= 2000; ++p)
            ASSERT_EQ(twipsToPixels(pixelsToTwips(p, dpi), dpi), p) << p << "@" << dpi;
}

TEST(TwipsMapping, APainterInTwipsDrawsAtTruePixels) {
    QImage target(200, 200, QImage::Format_RGB32);
    // A new QImage has undefined pixels; the white checks below need this fill.
    target.fill(Qt::white);
    // Qt stores whole dots per metre: 3780 * 0.0254 = 96.01, which must come out as 96.
    target.setDotsPerMeterX(3780); // 96 dpi
    target.setDotsPerMeterY(3780);
    const TwipsMapping mapping = twipsMappingOf(target);
    EXPECT_EQ(mapping.logPixelsX, 96);
    QPainter painter(&target);
    setMapMode(painter, mapping);
    // The combined transform covers both world matrix and window/viewport, so either way of
    // setting the scale passes.
    EXPECT_EQ(painter.combinedTransform().map(QPoint(1440, 720)), QPoint(96, 48));
    painter.fillRect(QRect(1440, 1440, 150, 150), Qt::black); // 10 x 10 pixels
    painter.end();
    // The square starts at 1440 / 15 = 96 and covers pixels 96 to 105; 95 and 106 lie just
    // outside.
    EXPECT_EQ(target.pixelColor(96, 96), QColor(Qt::black));
    EXPECT_EQ(target.pixelColor(105, 105), QColor(Qt::black));
    EXPECT_EQ(target.pixelColor(106, 106), QColor(Qt::white));
    EXPECT_EQ(target.pixelColor(95, 95), QColor(Qt::white));
}
