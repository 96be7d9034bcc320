// The example on a desktop scaled by 2 (QT_SCALE_FACTOR=2, a 192-dpi
// screen): the page keeps its true size, and the scan is drawn at the
// screen's device pixels, as sharp as the text, not the 96-dpi picture
// blown up. With ZV_SHOT_DIR set, the window is saved there as a PNG.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <cstdlib>

#include "formular.h"
#include "formwin.h"
#include "menu_commands.h"
#include "page_picture.h"
#include "scripted_messages.h"
#include "temp_dir.h"
#include "twips_mapping.h"
#include "view_zoom.h"

using namespace zorvan;

namespace {

// The scale factor is read when the application starts, before main's
// QApplication: the environment is set while the test's statics are made.
const bool scaled = qputenv("QT_SCALE_FACTOR", "2");

// The left- and rightmost dark pixels in rows `top` to `bottom`.
std::pair<int, int> darkSpan(const QImage& image, int top, int bottom) {
    int left = image.width();
    int right = -1;
    for (int y = std::max(top, 0); y <= std::min(bottom, image.height() - 1); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 100) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return {left, right};
}

// How many of the 2 x 2 blocks of device pixels in `area` are not of one
// colour: none when a picture of half the resolution was blown up.
int mixedBlocks(const QImage& image, const QRect& area) {
    int mixed = 0;
    for (int y = area.top() & ~1; y + 1 <= area.bottom(); y += 2)
        for (int x = area.left() & ~1; x + 1 <= area.right(); x += 2) {
            const QRgb c = image.pixel(x, y);
            if (image.pixel(x + 1, y) != c || image.pixel(x, y + 1) != c ||
                image.pixel(x + 1, y + 1) != c)
                ++mixed;
        }
    return mixed;
}

} // namespace

TEST(PixelRatio, TheExampleKeepsItsTrueSizeAndIsDrawnAtDevicePixels) {
    ASSERT_TRUE(scaled);
    TempDir config;
    const std::string examples = std::string(ZV_SOURCE_DIR) + "/examples";
    config.writeText("Zorvan.ini", "[Zorvan]\nFormulare=" + examples + "\nDaten=" + examples +
                                       "\nMa\xdf"
                                       "e=" +
                                       examples + "/beispiel.par\n");
    config.useAsConfigHome();
    platform::ScriptedMessages boxes;
    FormWindow window({"antrag.fpo", "antrag.dat"}, "/opt/zorvan/zorvan");
    window.resize(900, 1000);
    window.show();
    QApplication::processEvents();
    ASSERT_TRUE(boxes.shown().empty()) << boxes.last().text;
    ASSERT_EQ(window.pageArea()->devicePixelRatioF(), 2.0);
    ASSERT_EQ(window.pageArea()->logicalDpiY(), 96);

    window.verticalBar()->setValue(window.verticalBar()->maximum());
    QApplication::processEvents();
    const QImage shot = window.pageArea()->grab().toImage();
    ASSERT_EQ(shot.width(), 2 * window.pageArea()->width());
    // Ten centimetres of the scan's ruler, 260 mm down the page: 378 pixels
    // of 96 dpi, 756 device pixels.
    const int rulerRow = (14740 - window.verticalBar()->value()) * 2 / 15;
    const auto [left, right] = darkSpan(shot, rulerRow - 18, rulerRow + 18);
    EXPECT_NEAR(left, 2 * 76, 4); // 20 mm in
    EXPECT_NEAR(right - left, 756, 4);
    // The print of the scan above the ruler has edges between the device
    // pixels of a 96-dpi pixel.
    const QRect scan(0, 0, shot.width(), std::max(0, rulerRow - 40));
    EXPECT_GT(mixedBlocks(shot, scan), 500);
    // Pixel for pixel the scan adapted for 192 dpi, around the ruler where
    // no field covers the page.
    const QImage picture =
        adaptedPicture(*theForm.page(0)(),
                       zoom::pictureSize(theForm.getWidth(0), theForm.getHeight(0), {192, 192}));
    const int scrolled = platform::twipsToPixels(window.verticalBar()->value(), 192);
    int differing = 0;
    for (int y = rulerRow - 30; y <= rulerRow + 30; ++y)
        for (int x = 0; x < std::min(shot.width(), picture.width()); ++x)
            if (shot.pixel(x, y) != picture.pixel(x, y + scrolled))
                ++differing;
    EXPECT_EQ(differing, 0);
    // One picture at device resolution, the page shown.
    EXPECT_EQ(viewPictures().count(), 1u);

    // At 200 % the picture is made for 384 dpi and still drawn pixel for
    // pixel.
    window.command(kCmdZoom200);
    window.verticalBar()->setValue(window.verticalBar()->maximum());
    QApplication::processEvents();
    const QImage closer = window.pageArea()->grab().toImage();
    const QImage picture384 =
        adaptedPicture(*theForm.page(0)(),
                       zoom::pictureSize(theForm.getWidth(0), theForm.getHeight(0), {384, 384}));
    const int row384 = platform::twipsToPixels(14740 - window.verticalBar()->value(), 384);
    const int scrolled384 = platform::twipsToPixels(window.verticalBar()->value(), 384);
    ASSERT_LT(row384 + 60, closer.height());
    ASSERT_GT(row384 - 60, 0);
    differing = 0;
    for (int y = row384 - 60; y <= row384 + 60; ++y)
        for (int x = 0; x < std::min(closer.width(), picture384.width()); ++x)
            if (closer.pixel(x, y) != picture384.pixel(x, y + scrolled384))
                ++differing;
    EXPECT_EQ(differing, 0);
    window.command(kCmdZoom100);

    if (const char* shots = std::getenv("ZV_SHOT_DIR")) {
        window.verticalBar()->setValue(0);
        QApplication::processEvents();
        window.grab().save(QString::fromLocal8Bit(shots) + "/ratio-2.png");
    }
    window.close();
}
