// Showing an adapted page image: any rectangle of the page copied in twips,
// on a true-colour screen and from a palette device's bitmap.
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include "image_helpers.h"
#include "imageview.h"
#include "twips_painter.h"

using namespace zorvan;

using namespace testimg;

namespace {

QImage screenAt96() {
    QImage target(120, 120, QImage::Format_RGB32);
    target.fill(Qt::white);
    target.setDotsPerMeterX(3780);
    target.setDotsPerMeterY(3780);
    return target;
}

} // namespace

TEST(ImageView, AnyRectangleOfThePageIsCopiedPixelForPixel) {
    for (const Device& device : {Device(96, 96), Device(96, 96, RC_PALETTE)}) {
        // The 37 x 23 picture adapted to 74 x 46 pixels (1110 x 690 twips).
        auto dib = readFileBytes(fixture("im8.bmp"));
        dib.erase(dib.begin(), dib.begin() + 14);
        auto image = imageOf(dib);
        SilentProgress meter;
        ASSERT_EQ(image->mkMemHdc(device, 1110, 690, meter), 0);
        const QImage page = memoryImage(*image);
        ASSERT_EQ(page.size(), QSize(74, 46));

        QImage target = screenAt96();
        QPainter painter(&target);
        platform::setMapMode(painter, platform::twipsMappingOf(target));
        // Page part from (150, 300) twips, 600 x 300 twips, to (75, 75) twips.
        blitTwips(painter, platform::twipsMappingOf(target), {75, 75, 675, 375}, *image,
                  {150, 300});
        painter.end();
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 40; ++x)
                ASSERT_EQ(target.pixel(5 + x, 5 + y), page.pixel(10 + x, 20 + y))
                    << device.paletteBased() << " at " << x << "," << y;
        EXPECT_EQ(target.pixelColor(4, 4), QColor(Qt::white));
        EXPECT_EQ(target.pixelColor(45, 25), QColor(Qt::white));
        // The adapted page shows the picture's own colours.
        // Page pixel (21, 11): source pixel (22 x 37 / 74) = 11; row 34 from
        // the bottom is source row (35 x 23 / 46) = 17 from the bottom.
        const QColor c = page.pixelColor(21, 11);
        const Rgb want = dibPixel(dib.data(), 11, 22 - 17);
        EXPECT_EQ((Rgb{c.red(), c.green(), c.blue()}), want);
    }
}
