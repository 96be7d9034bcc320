#include "scan_reader.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include "bitmap_check.h"
#include "scan_jpeg.h"
#include "scan_pdf.h"
#include "scan_pdf_jpeg.h"
#include "scan_png.h"
#include "scan_resolution.h"
#include "scan_tiff.h"
#include "string_ids.h"

namespace zorvan {

namespace {

constexpr double kMmPerInch = 25.4;

const char* readerFormat(ScanKind kind) {
    switch (kind) {
    case ScanKind::png:
        return "png";
    case ScanKind::jpeg:
        return "jpeg";
    default:
        return "tiff";
    }
}

// Qt's image readers over bytes in memory, for one kind, turning pictures
// the right way up as their files say (photos from phones).
class RasterReader {
public:
    RasterReader(std::span<const std::uint8_t> bytes, ScanKind kind)
        : data_(QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()),
                                        static_cast<qsizetype>(bytes.size()))),
          buffer_(&data_) {
        buffer_.open(QIODevice::ReadOnly);
        reader_.setDevice(&buffer_);
        reader_.setFormat(readerFormat(kind));
        reader_.setDecideFormatFromContent(false);
        reader_.setAutoTransform(true);
    }
    QImageReader& operator*() { return reader_; }
    QImageReader* operator->() { return &reader_; }

private:
    QByteArray data_;
    QBuffer buffer_;
    QImageReader reader_;
};

int bitsOf(QImage::Format format) {
    switch (format) {
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
        return 1;
    case QImage::Format_Indexed8:
    case QImage::Format_Grayscale8:
    case QImage::Format_Grayscale16:
        return 8;
    default:
        return 24;
    }
}

// The resolution the file states for `header`'s picture, and the size in
// millimetres that follows from it; `turned` when the picture is shown
// turned by a quarter.
void stateResolution(std::span<const std::uint8_t> bytes, ScanHeader& header, bool turned) {
    const StatedResolution stated = statedResolution(header.kind, bytes, header.page);
    header.xPelsPerMeter = stated.xPelsPerMeter;
    header.yPelsPerMeter = stated.yPelsPerMeter;
    if (turned) {
        std::swap(header.width, header.height);
        std::swap(header.xPelsPerMeter, header.yPelsPerMeter);
    }
    if (header.xPelsPerMeter > 0 && header.yPelsPerMeter > 0) {
        header.widthMm = header.width * 1000.0 / header.xPelsPerMeter;
        header.heightMm = header.height * 1000.0 / header.yPelsPerMeter;
    }
}

std::optional<ScanHeader> rasterHeader(std::span<const std::uint8_t> bytes, ScanKind kind, int page,
                                       RasterReader& reader) {
    ScanHeader header;
    header.kind = kind;
    header.page = page;
    header.pages = kind == ScanKind::tiff ? std::max(reader->imageCount(), 1) : 1;
    if (page < 0 || page >= header.pages || (page > 0 && !reader->jumpToImage(page)))
        return std::nullopt;
    const QSize size = reader->size();
    if (!size.isValid() || size.isEmpty())
        return std::nullopt;
    header.width = size.width();
    header.height = size.height();
    header.bits = bitsOf(reader->imageFormat());
    stateResolution(bytes, header,
                    (reader->transformation() & QImageIOHandler::TransformationRotate90) != 0);
    return header;
}

// The header of a picture its own decoder takes straight, as Qt's reader
// would give it (such pictures are shown as stored), without opening Qt's
// reader. The overloads for a decoder give none for a picture it leaves to
// Qt's reader.
ScanHeader ownHeader(std::span<const std::uint8_t> bytes, ScanKind kind, int page, int pages,
                     int width, int height, int bits) {
    ScanHeader header;
    header.kind = kind;
    header.page = page;
    header.pages = pages;
    header.width = width;
    header.height = height;
    header.bits = bits;
    stateResolution(bytes, header, false);
    return header;
}

// A bilevel TIFF page shown as stored, the usual scan of a form.
std::optional<ScanHeader> ownHeader(std::span<const std::uint8_t> bytes, int page,
                                    const TiffRows& rows) {
    if (!rows.ready() || !rows.upright())
        return std::nullopt;
    return ownHeader(bytes, ScanKind::tiff, page, std::max(rows.pages(), page + 1), rows.width(),
                     rows.height(), 1);
}

// A PNG of grey levels or of black and white, the usual PNG scan of a form.
std::optional<ScanHeader> ownHeader(std::span<const std::uint8_t> bytes, int page,
                                    const PngRows& rows) {
    if (page != 0 || !rows.ready())
        return std::nullopt;
    return ownHeader(bytes, ScanKind::png, 0, 1, rows.width(), rows.height(), rows.bits());
}

struct PdfPage {
    ScanHeader header;
    PdfPagePlan plan;
};

std::optional<PdfPage> pdfPage(std::span<const std::uint8_t> bytes, int page, const PdfFile& pdf) {
    PdfPage result;
    ScanHeader& header = result.header;
    header.kind = ScanKind::pdf;
    header.page = page;
    header.pages = pdf.pages();
    double widthPt = 0, heightPt = 0;
    if (!pdf.opened() || header.pages <= 0 || !pdf.pageSize(page, widthPt, heightPt))
        return std::nullopt;
    result.plan = planPdfPage(widthPt, heightPt, pdfImageSizes(bytes), page, header.pages);
    header.width = result.plan.width;
    header.height = result.plan.height;
    header.xPelsPerMeter = pelsPerMeterFromInch(result.plan.xDpi);
    header.yPelsPerMeter = pelsPerMeterFromInch(result.plan.yDpi);
    header.widthMm = widthPt / 72.0 * kMmPerInch;
    header.heightMm = heightPt / 72.0 * kMmPerInch;
    return result;
}

bool tooLarge(const ScanHeader& header, std::uint64_t largestDib) {
    if (header.width > kLongestSide || header.height > kLongestSide)
        return true;
    BitmapInfoHeader dib;
    dib.biWidth = header.width;
    dib.biHeight = header.height;
    dib.biBitCount = static_cast<std::uint16_t>(header.bits);
    return dibBytesNeeded(dib) > largestDib;
}

// Qt refuses to decode pictures larger than its allocation limit; a picture
// that the program takes is allowed what it needs while it is read.
class AllocationAllowance {
public:
    explicit AllocationAllowance(const ScanHeader& header, QImage::Format format)
        : previous_(QImageReader::allocationLimit()) {
        const int depth =
            format == QImage::Format_Invalid ? 64 : QImage::toPixelFormat(format).bitsPerPixel();
        const std::uint64_t bytes =
            static_cast<std::uint64_t>(header.width) * header.height * std::max(depth, 32) / 8;
        const std::uint64_t megabytes = bytes / (1024 * 1024) + 1;
        if (previous_ > 0 && megabytes > static_cast<std::uint64_t>(previous_))
            QImageReader::setAllocationLimit(
                static_cast<int>(std::min<std::uint64_t>(megabytes, 1 << 20)));
    }
    ~AllocationAllowance() { QImageReader::setAllocationLimit(previous_); }
    AllocationAllowance(const AllocationAllowance&) = delete;
    AllocationAllowance& operator=(const AllocationAllowance&) = delete;

private:
    int previous_;
};

// What a straight decode gave, put into `decoded`: false when it declined
// the picture, which then is decoded as a whole; a DIB that could not be
// made is a fault already shown.
bool takeStraight(StraightDib straight, DecodedScan& decoded) {
    if (straight.declined)
        return false;
    if (!straight.dib)
        decoded.fault = ScanFault::shown;
    decoded.dib = std::move(straight.dib);
    return true;
}

// The rows of the JPEG `jpeg` of `width` x `height` pixels and `channels`
// channels decoded straight into the DIB; false when that is not the way
// for it (another kind of JPEG, another size, colours that need another
// depth), and the picture is to be decoded as a whole.
bool decodeStraight(std::span<const std::uint8_t> jpeg, int width, int height, int channels,
                    std::uint64_t largestDib, DecodedScan& decoded) {
    JpegRows rows(jpeg, width, height);
    if (!rows.ready() || (channels != 0 && rows.channels() != channels))
        return false;
    return takeStraight(packRows(width, height, rows.channels(),
                                 {decoded.header.xPelsPerMeter, decoded.header.yPelsPerMeter},
                                 largestDib,
                                 [&rows](std::uint8_t* row) { return rows.readRow(row); }),
                        decoded);
}

// A picture with its own `header` decoded straight into the DIB by `pack`;
// false when a row cannot be read, and the picture is to be read as a
// whole by Qt's reader.
bool takeWithOwnHeader(const ScanHeader& header, std::uint64_t largestDib, DecodedScan& decoded,
                       const std::function<StraightDib(StatedResolution)>& pack) {
    decoded.header = header;
    if (tooLarge(header, largestDib)) {
        decoded.fault = ScanFault::tooLarge;
        return true;
    }
    return takeStraight(pack({header.xPelsPerMeter, header.yPelsPerMeter}), decoded);
}

bool decodeTiffStraight(std::span<const std::uint8_t> bytes, int page, std::uint64_t largestDib,
                        DecodedScan& decoded) {
    TiffRows rows(bytes, page);
    const std::optional<ScanHeader> header = ownHeader(bytes, page, rows);
    return header &&
           takeWithOwnHeader(*header, largestDib, decoded, [&](StatedResolution resolution) {
               return packBilevelRows(rows.width(), rows.height(), rows.whiteIsZero(), resolution,
                                      largestDib,
                                      [&rows](std::uint8_t* row) { return rows.readRow(row); });
           });
}

bool decodePngStraight(std::span<const std::uint8_t> bytes, int page, std::uint64_t largestDib,
                       DecodedScan& decoded) {
    PngRows rows(bytes);
    const std::optional<ScanHeader> header = ownHeader(bytes, page, rows);
    return header &&
           takeWithOwnHeader(*header, largestDib, decoded, [&](StatedResolution resolution) {
               const auto readRow = [&rows](std::uint8_t* row) { return rows.readRow(row); };
               return rows.bits() == 1 ? packBilevelRows(rows.width(), rows.height(), true,
                                                         resolution, largestDib, readRow)
                                       : packRows(rows.width(), rows.height(), 1, resolution,
                                                  largestDib, readRow);
           });
}

DecodedScan decodeRaster(std::span<const std::uint8_t> bytes, ScanKind kind, int page,
                         std::uint64_t largestDib) {
    // The usual scans of a form go straight into the DIB, their headers
    // read by their own decoders.
    DecodedScan decoded;
    if ((kind == ScanKind::tiff && decodeTiffStraight(bytes, page, largestDib, decoded)) ||
        (kind == ScanKind::png && decodePngStraight(bytes, page, largestDib, decoded)))
        return decoded;
    decoded = {};
    RasterReader reader(bytes, kind);
    const std::optional<ScanHeader> header = rasterHeader(bytes, kind, page, reader);
    if (!header) {
        decoded.fault = ScanFault::unreadable;
        decoded.header.kind = kind;
        return decoded;
    }
    decoded.header = *header;
    if (tooLarge(*header, largestDib)) {
        decoded.fault = ScanFault::tooLarge;
        return decoded;
    }
    // A JPEG shown as it is stored (no turn from its Exif data) goes
    // straight into the DIB.
    if (kind == ScanKind::jpeg && reader->transformation() == QImageIOHandler::TransformationNone &&
        decodeStraight(bytes, header->width, header->height, 0, largestDib, decoded))
        return decoded;
    const AllocationAllowance allowance(*header, reader->imageFormat());
    decoded.image = reader->read();
    if (decoded.image.isNull() || decoded.image.width() != header->width ||
        decoded.image.height() != header->height)
        decoded.fault = ScanFault::unreadable;
    return decoded;
}

// Whether Poppler sees the page as large as the media box the JPEG fills.
bool onPage(const PdfPageJpeg& jpeg, const PdfFile& pdf, int page) {
    constexpr double kSamePt = 0.01;
    double widthPt = 0, heightPt = 0;
    return pdf.pageSize(page, widthPt, heightPt) && std::abs(widthPt - jpeg.widthPt) <= kSamePt &&
           std::abs(heightPt - jpeg.heightPt) <= kSamePt;
}

DecodedScan decodePdf(std::span<const std::uint8_t> bytes, int page, std::uint64_t largestDib) {
    DecodedScan decoded;
    decoded.header.kind = ScanKind::pdf;
    const PdfFile pdf(bytes);
    if (!pdf.opened()) {
        decoded.fault = ScanFault::unreadable;
        return decoded;
    }
    if (pdf.locked()) {
        decoded.fault = ScanFault::locked;
        return decoded;
    }
    const std::optional<PdfPage> plan = pdfPage(bytes, page, pdf);
    if (!plan) {
        decoded.fault =
            page >= pdf.pages() && pdf.pages() > 0 ? ScanFault::noPage : ScanFault::unreadable;
        decoded.header.page = page;
        return decoded;
    }
    decoded.header = plan->header;
    if (tooLarge(plan->header, largestDib)) {
        decoded.fault = ScanFault::tooLarge;
        return decoded;
    }
    // A page that is one JPEG at the image's own resolution: that JPEG's
    // pixels are the page's, without drawing it.
    if (plan->plan.scanned) {
        const std::optional<PdfPageJpeg> jpeg = pdfPageJpeg(bytes, page);
        if (jpeg && jpeg->pages == pdf.pages() && jpeg->width == plan->plan.width &&
            jpeg->height == plan->plan.height && onPage(*jpeg, pdf, page) &&
            decodeStraight(jpeg->jpeg, jpeg->width, jpeg->height, jpeg->channels, largestDib,
                           decoded))
            return decoded;
    }
    decoded.image = pdf.render(page, plan->plan);
    if (decoded.image.isNull() || decoded.image.width() != plan->plan.width ||
        decoded.image.height() != plan->plan.height) {
        decoded.fault = ScanFault::unreadable;
        return decoded;
    }
    // The page lies on white paper: every pixel is opaque, and its 32 bits
    // are those of an RGB picture already.
    if (decoded.image.format() == QImage::Format_ARGB32_Premultiplied ||
        decoded.image.format() == QImage::Format_ARGB32)
        decoded.image.reinterpretAsFormat(QImage::Format_RGB32);
    return decoded;
}

} // namespace

std::optional<ScanHeader> readScanHeader(std::span<const std::uint8_t> bytes, int page) {
    const ScanKind kind = scanKindOf(bytes);
    if (kind == ScanKind::none || page < 0)
        return std::nullopt;
    if (kind == ScanKind::pdf) {
        const PdfFile pdf(bytes);
        if (pdf.locked()) {
            // Taken as one page of unknown size, so that reading it tells
            // the user why it cannot be shown.
            if (page != 0)
                return std::nullopt;
            ScanHeader header;
            header.kind = kind;
            header.pages = 1;
            return header;
        }
        const std::optional<PdfPage> result = pdfPage(bytes, page, pdf);
        return result ? std::optional<ScanHeader>(result->header) : std::nullopt;
    }
    std::optional<ScanHeader> own;
    if (kind == ScanKind::tiff)
        own = ownHeader(bytes, page, TiffRows(bytes, page));
    else if (kind == ScanKind::png)
        own = ownHeader(bytes, page, PngRows(bytes));
    if (own)
        return own;
    RasterReader reader(bytes, kind);
    return rasterHeader(bytes, kind, page, reader);
}

DecodedScan decodeScan(std::span<const std::uint8_t> bytes, int page, std::uint64_t largestDib) {
    const ScanKind kind = scanKindOf(bytes);
    if (kind == ScanKind::none) {
        DecodedScan decoded;
        decoded.fault = ScanFault::unreadable;
        return decoded;
    }
    if (kind == ScanKind::pdf)
        return decodePdf(bytes, page, largestDib);
    return decodeRaster(bytes, kind, page, largestDib);
}

void reportScanFault(ScanFault fault, const ScanHeader& header) {
    const char* kind = scanKindName(header.kind);
    switch (fault) {
    case ScanFault::none:
    case ScanFault::shown:
        return;
    case ScanFault::unreadable:
        warnPicture(kMsgScanUnreadable, {kind});
        return;
    case ScanFault::locked:
        warnPicture(kMsgScanLocked, {});
        return;
    case ScanFault::noPage:
        warnPicture(kMsgPictureNoPage, {kind, header.page + 1});
        return;
    case ScanFault::tooLarge: {
        BitmapInfoHeader dib;
        dib.biWidth = header.width;
        dib.biHeight = header.height;
        dib.biBitCount = static_cast<std::uint16_t>(header.bits);
        reportBitmapFault(BitmapFault::tooLarge, dib);
        return;
    }
    }
}

} // namespace zorvan
