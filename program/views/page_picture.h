// The page picture at the resolution of the view: the page image's DIB
// adapted, by the same closed form as for the screen, to the device pixels
// of the zoomed mapping times the device pixel ratio, and drawn one picture
// pixel to one device pixel. The image's own bitmap (adapted once for the
// screen at true size when the form was read) stays as it is; the pictures
// here are made when a page is shown at another resolution and kept only for
// the shown page and its neighbours.
#pragma once

#include <QImage>
#include <cstddef>
#include <cstdint>
#include <map>

#include "image.h"
#include "twips_mapping.h"

class QPainter;

namespace zorvan {

// The page image's DIB adapted to `pixels` as a QImage of its own (rows top
// down, the DIB's colours); a null QImage when the image has no DIB or the
// adaptation fails.
QImage adaptedPicture(const Image& image, platform::DevicePoint pixels);

class PagePictures {
public:
    // Draws the part of page `page`'s `image` that the window rectangle
    // `rect` (twips) shows with the view at `origin` (page twips) on a
    // painter whose device has the zoomed mapping `view`. The page is
    // `width` x `height` twips. Pages that are no neighbours of `page` give
    // their pictures up.
    void draw(QPainter& painter, const platform::TwipsMapping& view,
              const platform::DeviceRect& rect, platform::DevicePoint origin, const Image& image,
              int page, int width, int height);

    // The picture of `page` at `mapping`, made when it is not there yet;
    // null when it cannot be made. Pages that are no neighbours of `page`
    // give their pictures up.
    const QImage* picture(const Image& image, int page, int width, int height,
                          const platform::TwipsMapping& mapping);

    // Makes the picture of `page`, a neighbour of the shown page `shown`,
    // before it is shown, for a view of mapping `view` on a device of
    // `pixelRatio`; nothing where the image's own bitmap is its picture.
    void prepare(const Image& image, int page, int width, int height,
                 const platform::TwipsMapping& view, double pixelRatio, int shown);

    // Memory the pictures take, and how many there are.
    std::size_t bytesHeld() const;
    std::size_t count() const { return pictures.size(); }
    void clear() { pictures.clear(); }

private:
    // What the picture was made from: a picture is made again when any of
    // it changed (another form, another paper size, another zoom).
    struct Source {
        const Image* image = nullptr;
        const void* context = nullptr;
        const std::uint8_t* dib = nullptr;
        std::uint32_t dibBytes = 0;
        std::uint64_t sample = 0;
        int width = 0, height = 0;
        int logPixelsX = 0, logPixelsY = 0;
        bool operator==(const Source&) const = default;
    };
    struct Entry {
        Source source;
        QImage picture;
    };
    static Source sourceOf(const Image& image, int width, int height,
                           const platform::TwipsMapping& mapping);
    // Whether the bitmap the image was read with is already the picture.
    static bool ownBitmapServes(const Image& image, const platform::TwipsMapping& mapping,
                                double pixelRatio);
    const QImage* made(const Image& image, int page, int width, int height,
                       const platform::TwipsMapping& mapping);
    void keepNeighboursOf(int page);

    std::map<int, Entry> pictures;
};

// The pictures of the main window's view.
PagePictures& viewPictures();

// Draws the page picture of page `page` as `PagePictures::draw` does, with
// the view's pictures; an image that has only its device bitmap is copied
// from that bitmap.
void drawPagePicture(QPainter& painter, const platform::TwipsMapping& view,
                     const platform::DeviceRect& rect, platform::DevicePoint origin,
                     const Image& image, int page, int width, int height);

} // namespace zorvan
