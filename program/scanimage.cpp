/*
 * Makes the image object for one page of a picture file and, for scan files, decodes its pixels
 * later. processPageHeader reads the first bytes and recognise picks the class; any failure on the
 * way ends as null, with no reason given. A scan file is read whole twice, once for its header and
 * once in readImage, which needs an open handle from its caller. Between the two, header_ keeps
 * the page to decode.
 */
#include "scanimage.h"

#include <algorithm>
#include <memory>
#include <new>
#include <unistd.h>

#include "file_access.h"
#include "rawfile.h"
#include "scan_dib.h"
#include "scan_reader.h"
#include "string_ids.h"
#include "util.h"

namespace {

constexpr std::uint32_t kReadPiece = 32767;

// Assigning an empty FileBytes frees the buffer, which ends the spans taken from it.
struct FileBytes {
    std::unique_ptr<std::uint8_t[]> data;
    std::size_t size = 0;
    std::span<const std::uint8_t> span() const { return {data.get(), size}; }
};

// The whole file behind the open handle `file`, in pieces with one meter
// step each. 0 done; -1 failed; kReadFailedReported after kMsgOutOfMemory for
// a file larger than an image may be or without memory (when `report`); 1
// cancelled.
int readWholeFile(int file, FileBytes& bytes, Progress& meter, bool report) {
    // The first bytes have been read by the time recognise calls this, so reading starts over at
    // 0.
    if (!seekTo(file, 0))
        return -1;
    const std::int64_t size = bytesLeft(file);
    if (size < 0)
        return -1;
    // Tested before the allocation, so an oversized file costs no memory.
    if (static_cast<std::uint64_t>(size) > kLargestBlock) {
        if (!report)
            return -1;
        printError(kMsgOutOfMemory, static_cast<long>(size));
        return kReadFailedReported;
    }
    bytes.size = static_cast<std::size_t>(size);
    bytes.data.reset(new (std::nothrow) std::uint8_t[bytes.size]);
    if (bytes.data == nullptr) {
        if (!report)
            return -1;
        printError(kMsgOutOfMemory, static_cast<long>(size));
        return kReadFailedReported;
    }
    // The 1 added covers the last, partial piece: 40000 bytes give 40000 / 32767 + 1 = 2 steps.
    meter.setup("Bitmap lesen", static_cast<unsigned short>(bytes.size / kReadPiece + 1));
    for (std::size_t offset = 0; offset < bytes.size;) {
        const std::size_t piece = std::min<std::size_t>(bytes.size - offset, kReadPiece);
        if (readBytes(file, bytes.data.get() + offset, piece) != piece)
            return -1;
        offset += piece;
        // Asked after the last piece too, so a cancel there still gives 1 although the file is
        // complete.
        if (meter.step() == 0)
            return 1;
    }
    return 0;
}

} // namespace

int ScanImage::readHeader(const char* header) {
    // A reused object drops its old picture and header first, so nothing of them shows when the
    // new bytes are refused.
    releaseDib();
    header_ = {};
    header_.kind = scanKindOf({reinterpret_cast<const std::uint8_t*>(header), kScanMagicBytes});
    return header_.kind == ScanKind::none ? -1 : 0;
}

int ScanImage::getWidth() {
    return header_.width;
}
int ScanImage::getHeight() {
    return header_.height;
}
int ScanImage::getHRes() {
    return header_.xPelsPerMeter;
}
int ScanImage::getVRes() {
    return header_.yPelsPerMeter;
}

int ScanImage::takeHeader(std::span<const std::uint8_t> bytes, int page) {
    const std::optional<ScanHeader> header = readScanHeader(bytes, page);
    if (!header)
        return -1;
    header_ = *header;
    return 0;
}

// setDib comes only after the last cancel point; until then a failure or cancel leaves header_
// unchanged, and the same page can be tried again.
int ScanImage::readImage(const int file, Progress& meter) {
    releaseDib();
    FileBytes bytes;
    if (const int result = readWholeFile(file, bytes, meter, true); result != 0)
        return result;
    meter.setup("Bild umwandeln", 2);
    // The file is decoded as it is now; it may have changed since its
    // header was read.
    DecodedScan decoded = decodeScan(bytes.span(), header_.page, kLargestBlock);
    if (decoded.fault != ScanFault::none) {
        // Names the header just decoded, not header_, since the file may differ from the one seen
        // earlier.
        reportScanFault(decoded.fault, decoded.header);
        return kReadFailedReported;
    }
    bytes = {};
    if (meter.step() == 0)
        return 1;
    std::optional<PackedDib> dib =
        decoded.dib
            ? std::move(decoded.dib)
            : packDib(decoded.image, {decoded.header.xPelsPerMeter, decoded.header.yPelsPerMeter},
                      kLargestBlock);
    if (!dib) // the DIB could not be made, and the user was told why
        return decoded.image.isNull() ? -1 : kReadFailedReported;
    decoded.image = QImage();
    if (meter.step() == 0)
        return 1;
    header_ = decoded.header;
    setDib(std::move(dib->block), dib->size);
    return 0;
}

namespace {

std::unique_ptr<Image> recognise(int file, const char* head, int page) {
    // Page 0 is tried as PCX and bitmap first; later pages exist only in scan files.
    if (page == 0) {
        auto pcx = std::make_unique<PCXImage>();
        if (pcx->readHeader(head) == 0)
            return pcx;
        pcx.reset();
        auto bmp = std::make_unique<BMImage>();
        if (bmp->readHeader(head) == 0)
            return bmp;
    }
    auto scan = std::make_unique<ScanImage>();
    if (scan->readHeader(head) != 0)
        return nullptr;
    FileBytes bytes;
    SilentProgress quiet;
    // The order matters: takeHeader may look at the bytes only after the whole file has arrived.
    if (readWholeFile(file, bytes, quiet, false) != 0 || scan->takeHeader(bytes.span(), page) != 0)
        return nullptr;
    return scan;
}

} // namespace

Image* processPageHeader(const char* path, int page) {
    if (path == nullptr || page < 0)
        return nullptr;
    const int file = platform::openRegularFile(path);
    if (file < 0)
        return nullptr;
    // The count of bytes read is not looked at; the zeros stand in for what a short file lacks.
    char head[std::max(PCXImage::headerSize(), BMImage::headerSize())] = {};
    readBytes(file, head, sizeof head);
    std::unique_ptr<Image> image = recognise(file, head, page);
    ::close(file);
    // Ownership passes to the caller, who must delete the image.
    return image.release();
}

Image* Image::processHeader(const char* path) {
    return processPageHeader(path, 0);
}

int picturePages(const Image& image) {
    // The cast gives null for a PCX or bitmap image, which counts as one picture.
    const auto* scan = dynamic_cast<const ScanImage*>(&image);
    return scan != nullptr ? scan->header().pages : 1;
}

int picturePagesOf(const char* path) {
    const std::unique_ptr<Image> image(processPageHeader(path, 0));
    return image != nullptr ? picturePages(*image) : 0;
}

// On page 0 of 3, 2 pictures fill min(2, 3) = 2 pages; on page 2 they fill min(2, 1) = 1.
int pagesFilled(int first, int pictures, int pages) {
    if (first < 0 || first >= pages || pictures <= 0)
        return 0;
    return std::min(pictures, pages - first);
}
