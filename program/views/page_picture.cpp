/*
 * Makes, keeps and draws page pictures at the resolution of the view. A draw first decides whether
 * the image's own bitmap will do; otherwise it looks up the page's picture, makes it from the DIB
 * if it is absent or out of date, and copies the visible part to the painter. If no picture can be
 * made, the own bitmap is drawn through blitTwips instead. One map, keyed by page number, holds
 * the pictures, and each draw or preparation through the class first drops those of pages too far
 * from the shown one.
 */
#include "page_picture.h"

#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cstring>
#include <vector>

#include "bitmap_check.h"
#include "bytes_le.h"
#include "imageview.h"
#include "view_zoom.h"

namespace zorvan {

using platform::DevicePoint;
using platform::DeviceRect;
using platform::TwipsMapping;

namespace {

// The table follows the header directly, and each entry of four bytes is stored blue, green, red,
// reserved, hence the reversed indices.
QList<QRgb> colourTable(const std::uint8_t* dib, int colours) {
    QList<QRgb> table;
    const std::uint8_t* quad = dib + BitmapInfoHeader::kSize;
    for (int i = 0; i < colours; ++i, quad += 4)
        table.push_back(qRgb(quad[2], quad[1], quad[0]));
    return table;
}

// The adapted rows (bottom up, DIB strides) as a QImage, top down. 1-bit
// rows are Qt's Mono rows and 8-bit rows its Indexed8 rows as they are;
// 4-bit pixels are spread to one byte each; 24-bit rows are blue, green,
// red, as Qt's BGR888.
QImage pictureOfRows(const std::uint8_t* rows, int bitCount, int width, int height,
                     const QList<QRgb>& colours) {
    const std::int32_t stride = dibStride(width, bitCount);
    QImage::Format format = QImage::Format_Indexed8;
    if (bitCount == 1)
        format = QImage::Format_Mono;
    else if (bitCount == 24)
        format = QImage::Format_BGR888;
    QImage picture(width, height, format);
    if (picture.isNull())
        return {};
    // Both row lengths are padded to four bytes (5 pixels of 24 bits take 15 bytes, padded to 16);
    // the smaller one bounds the copy on both sides.
    const auto rowBytes =
        static_cast<std::size_t>(std::min<qsizetype>(picture.bytesPerLine(), stride));
    for (int y = 0; y < height; ++y) {
        // The last stored row is the top one: with height 3, y = 0 reads row 2.
        const std::uint8_t* from = rows + static_cast<std::size_t>(height - 1 - y) * stride;
        std::uint8_t* to = picture.scanLine(y);
        if (bitCount == 4) {
            // The high half of a byte is the left pixel: 0xA3 becomes 10, then 3.
            for (int x = 0; x < width; ++x)
                to[x] = (x & 1) ? (from[x / 2] & 0x0F) : (from[x / 2] >> 4);
        } else {
            std::memcpy(to, from, rowBytes);
        }
    }
    if (bitCount != 24) {
        QList<QRgb> table = colours;
        // Missing colours are filled with black, so every possible index has an entry; spread
        // 4-bit pixels get 256 because they are now Indexed8.
        table.resize(bitCount == 1 ? 2 : 256, qRgb(0, 0, 0));
        picture.setColorTable(table);
    }
    return picture;
}

// A few bytes spread over the DIB: another picture of the same size in a
// block that happens to lie where the old one lay is told apart.
std::uint64_t sampleOf(const std::uint8_t* dib, std::uint32_t bytes) {
    std::uint64_t sum = 14695981039346656037ull;
    constexpr std::uint32_t kSamples = 512;
    for (std::uint32_t i = 0; bytes != 0 && i < kSamples; ++i) {
        // The samples are evenly spaced: in 1,024,000 bytes every 2000th is read. The product is
        // formed in 64 bits because it would overflow 32 for blocks above about 8 MB.
        sum ^= dib[static_cast<std::uint64_t>(i) * bytes / kSamples];
        sum *= 1099511628211ull;
    }
    return sum;
}

} // namespace

QImage adaptedPicture(const Image& image, DevicePoint pixels) {
    const std::uint8_t* dib = image.dibBytes();
    if (dib == nullptr || pixels.x <= 0 || pixels.y <= 0)
        return {};
    const BitmapInfoHeader header = BitmapInfoHeader::load(dib);
    // The header is checked against the block's size before the colour count taken from it decides
    // how many bytes are copied below.
    if (checkBitmap(header, image.dibByteCount(), false) != BitmapFault::none)
        return {};
    const int colours = getNumColors(header);
    const std::size_t headBytes = BitmapInfoHeader::kSize + 4u * static_cast<unsigned>(colours);
    // Works on a copy of header and colour table, so the image's DIB keeps its size. Offsets 4 and
    // 8 are the header's width and height, and the positive height means rows stored bottom up, as
    // pictureOfRows expects.
    std::vector<std::uint8_t> adapted(dib, dib + headBytes);
    storeLe32(adapted.data() + 4, static_cast<std::uint32_t>(pixels.x));
    storeLe32(adapted.data() + 8, static_cast<std::uint32_t>(pixels.y));
    ImageBlock bits;
    SilentProgress quiet;
    if (adaptBits(dib, adapted.data(), bits, quiet) != 0)
        return {};
    return pictureOfRows(bits.get(), header.biBitCount, pixels.x, pixels.y,
                         colourTable(dib, colours));
}

PagePictures::Source PagePictures::sourceOf(const Image& image, int width, int height,
                                            const TwipsMapping& mapping) {
    return {&image,
            image.getHdc(),
            image.dibBytes(),
            image.dibByteCount(),
            sampleOf(image.dibBytes(), image.dibByteCount()),
            width,
            height,
            mapping.logPixelsX,
            mapping.logPixelsY};
}

void PagePictures::keepNeighboursOf(int page) {
    std::erase_if(pictures,
                  [page](const auto& entry) { return !zoom::keepsPicture(entry.first, page); });
}

// Equal resolutions are not enough: a view of 48 pixels per inch at ratio 2 also gives 96, but
// blitTwips works with the unscaled view mapping, so the ratio must be 1 as well.
bool PagePictures::ownBitmapServes(const Image& image, const TwipsMapping& mapping,
                                   double pixelRatio) {
    const MemoryContext* context = image.getHdc();
    return context && context->mapping().logPixelsX == mapping.logPixelsX &&
           context->mapping().logPixelsY == mapping.logPixelsY && pixelRatio == 1.0;
}

// The pointer leads into the map and holds only until that page's entry is erased or made again;
// work on other entries does not move it.
const QImage* PagePictures::picture(const Image& image, int page, int width, int height,
                                    const TwipsMapping& mapping) {
    keepNeighboursOf(page);
    return made(image, page, width, height, mapping);
}

void PagePictures::prepare(const Image& image, int page, int width, int height,
                           const TwipsMapping& view, double pixelRatio, int shown) {
    // Trims around the shown page, not the prepared one: preparing page 5 while 4 is shown must
    // not cost page 3 its picture.
    keepNeighboursOf(shown);
    const TwipsMapping mapping = zoom::pictureMapping(view, pixelRatio);
    if (!zoom::keepsPicture(page, shown) || image.dibBytes() == nullptr ||
        ownBitmapServes(image, mapping, pixelRatio))
        return;
    made(image, page, width, height, mapping);
}

// Reuses the entry only if its whole Source matches. After a failure the page has no entry, so the
// next call tries again.
const QImage* PagePictures::made(const Image& image, int page, int width, int height,
                                 const TwipsMapping& mapping) {
    const Source source = sourceOf(image, width, height, mapping);
    auto found = pictures.find(page);
    if (found != pictures.end() && found->second.source == source)
        return &found->second.picture;
    if (found != pictures.end())
        pictures.erase(found); // its memory goes before the new one is asked for
    QImage made = adaptedPicture(image, zoom::pictureSize(width, height, mapping));
    if (made.isNull())
        return nullptr;
    return &pictures.insert_or_assign(page, Entry{source, std::move(made)}).first->second.picture;
}

std::size_t PagePictures::bytesHeld() const {
    std::size_t bytes = 0;
    for (const auto& [page, entry] : pictures)
        bytes += static_cast<std::size_t>(entry.picture.sizeInBytes());
    return bytes;
}

void PagePictures::draw(QPainter& painter, const TwipsMapping& view, const DeviceRect& rect,
                        DevicePoint origin, const Image& image, int page, int width, int height) {
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const TwipsMapping mapping = zoom::pictureMapping(view, ratio);
    // At true size on a screen of one device pixel a pixel, the bitmap the
    // form was read with is the picture.
    if (ownBitmapServes(image, mapping, ratio)) {
        keepNeighboursOf(page);
        // The page's own picture is not needed at this resolution and gives its memory back; its
        // neighbours keep theirs.
        pictures.erase(page);
        blitTwips(painter, view, rect, image,
                  DevicePoint{rect.left + origin.x, rect.top + origin.y});
        return;
    }
    const QImage* shown = picture(image, page, width, height, mapping);
    if (shown == nullptr) {
        blitTwips(painter, view, rect, image,
                  DevicePoint{rect.left + origin.x, rect.top + origin.y});
        return;
    }
    // Device pixels: the page's corner lies `origin` twips above and left
    // of the window's, and the window's part `rect` is taken pixel for pixel.
    const DeviceRect part =
        platform::LPtoDP(mapping, DeviceRect{rect.left + origin.x, rect.top + origin.y,
                                             rect.right + origin.x, rect.bottom + origin.y});
    // The window may reach past the page's edge, so the part is cut to the picture, and nothing is
    // drawn if none is left.
    const QRect source = QRect(part.left, part.top, part.right - part.left, part.bottom - part.top)
                             .intersected(shown->rect());
    if (source.isEmpty())
        return;
    const DevicePoint corner = platform::LPtoDP(mapping, DevicePoint{origin.x, origin.y});
    // The copy is a separate image, so setting its ratio leaves the kept picture alone. The ratio
    // makes one picture pixel cover one device pixel, and the position is divided to match: source
    // left 140, corner 100 and ratio 2 give 40 device pixels, drawn at 20.
    QImage piece = shown->copy(source);
    piece.setDevicePixelRatio(ratio);
    painter.save();
    painter.setWorldMatrixEnabled(false);
    painter.setViewTransformEnabled(false);
    painter.drawImage(
        QPointF((source.left() - corner.x) / ratio, (source.top() - corner.y) / ratio), piece);
    painter.restore();
}

// Built at the first call and kept until the program ends, so pictures last from one paint to the
// next.
PagePictures& viewPictures() {
    static PagePictures pictures;
    return pictures;
}

void drawPagePicture(QPainter& painter, const TwipsMapping& view, const DeviceRect& rect,
                     DevicePoint origin, const Image& image, int page, int width, int height) {
    // Returns before the kept pictures are touched, so an image without a DIB drops none of them.
    if (image.dibBytes() == nullptr) {
        blitTwips(painter, view, rect, image,
                  DevicePoint{rect.left + origin.x, rect.top + origin.y});
        return;
    }
    viewPictures().draw(painter, view, rect, origin, image, page, width, height);
}

} // namespace zorvan
