// The page picture at the view's resolution: ImageMagick's bitmaps of every
// depth adapted by the closed form, drawn one picture pixel to one device
// pixel at a device pixel ratio of 2, and kept only for the shown page and
// its neighbours.
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <gtest/gtest.h>

#include "image_helpers.h"
#include "page_picture.h"
#include "twips_painter.h"

using namespace zorvan;

using namespace testimg;

namespace {

std::unique_ptr<Image> fixtureImage(const std::string& name) {
    auto dib = readFileBytes(fixture(name));
    dib.erase(dib.begin(), dib.begin() + 14);
    return imageOf(dib);
}

// The source pixel the adaptation takes for destination pixel `d` of `nd`
// from `ns` (counted from the left, or from the bottom row).
int chosen(int d, int ns, int nd) {
    return std::min((d + 1) * ns / nd, ns - 1);
}

} // namespace

TEST(PagePicture, EveryDepthIsAdaptedByTheClosedFormWithItsColours) {
    const char* const files[] = {"im1.bmp", "im4.bmp", "im8.bmp", "im24.bmp"};
    const platform::DevicePoint sizes[] = {{74, 46}, {19, 12}, {37, 23}, {5, 1}};
    for (const char* file : files) {
        const auto image = fixtureImage(file);
        const Truth truth = readTruth(
            fixture(std::string(file).replace(std::string(file).find(".bmp"), 4, ".truth.ppm")));
        for (const platform::DevicePoint size : sizes) {
            const QImage picture = adaptedPicture(*image, size);
            ASSERT_EQ(picture.size(), QSize(size.x, size.y)) << file;
            for (int y = 0; y < size.y; ++y) {
                // Rows: the bottom row of each is row 0 of the closed form.
                const int sourceRow =
                    truth.height - 1 - chosen(size.y - 1 - y, truth.height, size.y);
                for (int x = 0; x < size.x; ++x) {
                    const Rgb want =
                        truth.pixels[static_cast<std::size_t>(sourceRow) * truth.width +
                                     chosen(x, truth.width, size.x)];
                    const QRgb got = picture.pixel(x, y);
                    ASSERT_EQ((Rgb{qRed(got), qGreen(got), qBlue(got)}), want)
                        << file << " " << size.x << "x" << size.y << " at " << x << "," << y;
                }
            }
        }
    }
}

TEST(PagePicture, NoPictureWithoutADib) {
    Image empty;
    EXPECT_TRUE(adaptedPicture(empty, {10, 10}).isNull());
    const auto image = fixtureImage("im8.bmp");
    EXPECT_TRUE(adaptedPicture(*image, {0, 10}).isNull());
}

TEST(PagePicture, DrawnPixelForPixelAtADevicePixelRatioOf2) {
    // The 37 x 23 picture on a page of 1110 x 690 twips: 148 x 92 device
    // pixels at 96 dpi and a ratio of 2.
    const auto image = fixtureImage("im24.bmp");
    QImage target(60, 40, QImage::Format_RGB32);
    target.setDevicePixelRatio(2.0);
    target.fill(Qt::white);
    PagePictures pictures;
    {
        QPainter painter(&target);
        platform::setMapMode(painter, {96, 96});
        // The view scrolled 150 x 90 twips into the page: 20 x 12 device
        // pixels.
        pictures.draw(painter, {96, 96}, {0, 0, 900, 600}, {150, 90}, *image, 0, 1110, 690);
    }
    ASSERT_EQ(pictures.count(), 1u);
    const QImage* picture = pictures.picture(*image, 0, 1110, 690, {192, 192});
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(picture->size(), QSize(148, 92));
    ASSERT_EQ(target.size(), QSize(60, 40)); // device pixels
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x)
            ASSERT_EQ(target.pixel(x, y), picture->pixel(x + 20, y + 12)) << x << "," << y;
}

TEST(PagePicture, KeptForTheShownPageAndItsNeighboursAndMadeAgainWhenTheSourceChanges) {
    const auto image = fixtureImage("im8.bmp");
    PagePictures pictures;
    const QImage* first = pictures.picture(*image, 0, 1110, 690, {192, 192});
    ASSERT_NE(first, nullptr);
    const qint64 key = first->cacheKey();
    EXPECT_EQ(pictures.picture(*image, 0, 1110, 690, {192, 192})->cacheKey(), key);
    // Another zoom or paper size: made again.
    EXPECT_EQ(pictures.picture(*image, 0, 1110, 690, {144, 144})->size(), QSize(111, 69));
    EXPECT_EQ(pictures.picture(*image, 0, 1440, 690, {144, 144})->size(), QSize(144, 69));
    EXPECT_EQ(pictures.count(), 1u);
    // Paging through ten pages keeps three pictures at most.
    for (int page = 0; page < 10; ++page) {
        ASSERT_NE(pictures.picture(*image, page, 1110, 690, {192, 192}), nullptr);
        EXPECT_LE(pictures.count(), 3u);
    }
    EXPECT_EQ(pictures.count(), 2u); // pages 8 and 9
    EXPECT_EQ(pictures.bytesHeld(), 2u * 148 * 92);
    pictures.clear();
    EXPECT_EQ(pictures.bytesHeld(), 0u);
}

TEST(PagePicture, NeighboursArePreparedAndNoOtherPage) {
    const auto image = fixtureImage("im8.bmp");
    PagePictures pictures;
    ASSERT_NE(pictures.picture(*image, 4, 1110, 690, {192, 192}), nullptr);
    // The view at 200 % on a screen of one device pixel a pixel.
    pictures.prepare(*image, 5, 1110, 690, {192, 192}, 1.0, 4);
    pictures.prepare(*image, 3, 1110, 690, {192, 192}, 1.0, 4);
    pictures.prepare(*image, 6, 1110, 690, {192, 192}, 1.0, 4); // no neighbour
    EXPECT_EQ(pictures.count(), 3u);
    // Paging on: the picture of the page shown next is there already.
    const QImage* next = pictures.picture(*image, 5, 1110, 690, {192, 192});
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(pictures.count(), 2u); // 4 and 5; 3 went
    // At true size the bitmap the image was read with serves.
    PagePictures trueSize;
    SilentProgress quiet;
    ASSERT_EQ(image->mkMemHdc(Device(96, 96), 1110, 690, quiet), 0);
    trueSize.prepare(*image, 1, 1110, 690, {96, 96}, 1.0, 0);
    EXPECT_EQ(trueSize.count(), 0u);
    // The same view on a screen of two device pixels a pixel needs its own.
    trueSize.prepare(*image, 1, 1110, 690, {96, 96}, 2.0, 0);
    EXPECT_EQ(trueSize.count(), 1u);
}
