/*
 * Recognises a picture file by its first bytes and loads the pixels of a scan file in a second
 * pass. readPictureHeader opens the file and passes its first bytes to recognise, which tries PCX,
 * then bitmap, then the scan kinds, and reads a scan file whole to take the header of the page
 * asked for. The handle is closed before the result is returned, so readImage works on a handle
 * its caller supplies and reads the file again. header_ links the two passes: it names the page to
 * decode and is replaced only when a picture was made. Failures travel as a HeaderFault until
 * reportPictureHeaderFault turns them into a message.
 */
#include "scanimage.h"

#include "pdf_form.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <new>
#include <unistd.h>

#include "ansi_text.h"
#include "bytes_le.h"
#include "file_access.h"
#include "rawfile.h"
#include "scan_dib.h"
#include "scan_reader.h"
#include "string_ids.h"
#include "stringtable.h"
#include "util.h"

namespace zorvan {

namespace {

// It also sets the meter's scale: a file of 100000 bytes is read in 100000 / 32767 + 1 = 4 pieces.
constexpr std::uint32_t kReadPiece = 32767;
// The room of the reason a file gives no picture.
constexpr std::size_t kReasonChars = 255;

// Owns the buffer; a span from span() is valid only until the buffer is released.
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
    // recognise calls this after the first bytes were read, so the handle has to go back to the
    // start.
    if (!seekTo(file, 0))
        return -1;
    const std::int64_t size = bytesLeft(file);
    if (size < 0)
        return -1;
    // Negative sizes have returned above, so the cast keeps the value.
    if (static_cast<std::uint64_t>(size) > kLargestBlock) {
        if (!report)
            return -1;
        printError(kMsgOutOfMemory, static_cast<long>(size));
        return kReadFailedReported;
    }
    // The size is set before the memory is there and the loop fills the buffer piece by piece, so
    // `bytes` counts only when the result is 0.
    bytes.size = static_cast<std::size_t>(size);
    // nothrow turns a lack of memory into the null tested below. An empty file still gets a
    // non-null buffer, skips the loop and returns 0.
    bytes.data.reset(new (std::nothrow) std::uint8_t[bytes.size]);
    if (bytes.data == nullptr) {
        if (!report)
            return -1;
        printError(kMsgOutOfMemory, static_cast<long>(size));
        return kReadFailedReported;
    }
    meter.setup(loadString(kMsgReadBitmap).c_str(),
                static_cast<unsigned short>(bytes.size / kReadPiece + 1));
    for (std::size_t offset = 0; offset < bytes.size;) {
        const std::size_t piece = std::min<std::size_t>(bytes.size - offset, kReadPiece);
        // A short read, as when the file shrank after it was measured, fails without a message
        // even when `report` is set.
        if (readBytes(file, bytes.data.get() + offset, piece) != piece)
            return -1;
        offset += piece;
        if (meter.step() == 0)
            return 1;
    }
    return 0;
}

} // namespace

// Reads kScanMagicBytes bytes with no length to check, so `header` must hold at least that many.
// Only the kind is set here; size, resolution and page count wait for takeHeader.
int ScanImage::readHeader(const char* header) {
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

// On failure header_ stays as it was, with the kind that readHeader found.
int ScanImage::takeHeader(std::span<const std::uint8_t> bytes, int page) {
    const std::optional<ScanHeader> header = readScanHeader(bytes, page);
    if (!header)
        return -1;
    header_ = *header;
    return 0;
}

// The block starts with a BITMAPINFOHEADER: width at byte 4, height at 8, the resolutions at 24
// and 28. They must be read before the block is moved away, since `info` points into it. Kind,
// page and page count in header_ stay.
int ScanImage::takePaper(PackedDib paper) {
    const auto* info = reinterpret_cast<const std::uint8_t*>(paper.block.get());
    // Put together bytewise, lowest first, so alignment does not matter: 10 27 00 00 (hex) gives
    // 10000. The top byte is widened to unsigned before its shift, which keeps a set sign bit out
    // of int overflow.
    const auto read32 = [info](int at) {
        return static_cast<std::int32_t>(info[at] | info[at + 1] << 8 | info[at + 2] << 16 |
                                         static_cast<std::uint32_t>(info[at + 3]) << 24);
    };
    header_.width = read32(4);
    header_.height = read32(8);
    header_.xPelsPerMeter = read32(24);
    header_.yPelsPerMeter = read32(28);
    setDib(std::move(paper.block), paper.size);
    return 0;
}

int ScanImage::readImage(const int file, Progress& meter) {
    releaseDib();
    FileBytes bytes;
    if (const int result = readWholeFile(file, bytes, meter, true); result != 0)
        return result;
    // One step follows the decoding and one the making of the DIB; the paper of a form returns
    // without either.
    meter.setup(loadString(kMsgConvertingPicture).c_str(), 2);
    // A page of a fillable PDF form is the paper the form is printed on:
    // drawn without its fields, which become fields of their own.
    if (header_.kind == ScanKind::pdf)
        if (auto paper = pdfform::formPaper(bytes.span(), header_.page, kLargestBlock))
            return takePaper(std::move(*paper));
    // The file is decoded as it is now; it may have changed since its
    // header was read.
    DecodedScan decoded = decodeScan(bytes.span(), header_.page, kLargestBlock);
    if (decoded.fault != ScanFault::none) {
        reportScanFault(decoded.fault, decoded.header);
        return kReadFailedReported;
    }
    // Gives the file's bytes back before the DIB is built, so that the two need not be in memory
    // together.
    bytes = {};
    if (meter.step() == 0)
        return 1;
    // A DIB the decoder has already made is taken as it is; only a QImage goes through packDib.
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
    // Past the last point where the user can cancel, so header and pixels change together.
    header_ = decoded.header;
    setDib(std::move(dib->block), dib->size);
    return 0;
}

namespace {

// The picture of page `page` of the open file `file`, whose first bytes
// are `head`, or why there is none.
PictureHeader recognise(int file, const char* head, int page) {
    PictureHeader result;
    // PCX and bitmap files count as one picture, so a later page is looked for in scan files
    // alone; page 1 of a bitmap ends as unknownKind.
    if (page == 0) {
        auto pcx = std::make_unique<PCXImage>();
        if (pcx->readHeader(head) == 0) {
            result.image = std::move(pcx);
            return result;
        }
        pcx.reset();
        auto bmp = std::make_unique<BMImage>();
        if (bmp->readHeader(head) == 0) {
            result.image = std::move(bmp);
            return result;
        }
        // BMImage has refused this bitmap. The size of its information header stands right behind
        // the file header, for example 124 for a BITMAPV5HEADER.
        if (head[0] == 'B' && head[1] == 'M') {
            result.fault = HeaderFault::otherBitmapHeader;
            result.bitmapHeaderBytes =
                loadLe32(reinterpret_cast<const std::uint8_t*>(head) + BMImage::headerSize());
            return result;
        }
    }
    auto scan = std::make_unique<ScanImage>();
    if (scan->readHeader(head) != 0) {
        result.fault = HeaderFault::unknownKind;
        return result;
    }
    // Set before the steps that can fail, because the messages for damaged and noPage name the
    // kind.
    result.kind = scan->header().kind;
    FileBytes bytes;
    SilentProgress quiet;
    if (readWholeFile(file, bytes, quiet, false) != 0) {
        result.fault = HeaderFault::damaged;
        return result;
    }
    if (scan->takeHeader(bytes.span(), page) != 0) {
        // A later page that the file does not hold (any more) is told apart
        // from a damaged file by the first page's count.
        const std::optional<ScanHeader> first =
            page > 0 ? readScanHeader(bytes.span(), 0) : std::nullopt;
        // In a file of 3 pages, asking for page 5 gives noPage (5 >= 3), while page 1 with an
        // unreadable header gives damaged.
        result.fault = first && page >= first->pages ? HeaderFault::noPage : HeaderFault::damaged;
        return result;
    }
    result.image = std::move(scan);
    return result;
}

} // namespace

PictureHeader readPictureHeader(const char* path, int page) {
    PictureHeader result;
    if (path == nullptr || page < 0) {
        result.fault = HeaderFault::cannotOpen;
        result.error = ENOENT;
        return result;
    }
    const int file = platform::openRegularFile(path);
    if (file < 0) {
        result.fault = HeaderFault::cannotOpen;
        // Taken at once, before another call can change errno.
        result.error = errno;
        return result;
    }
    // Zeroed, so that a file shorter than the headers is judged by its own bytes and zeros, not by
    // undefined ones.
    char head[std::max(PCXImage::headerSize(), BMImage::headerSize())] = {};
    const std::size_t got = readBytes(file, head, sizeof head);
    if (got == 0) {
        result.fault = HeaderFault::empty;
    } else {
        result = recognise(file, head, page);
    }
    ::close(file);
    return result;
}

void reportPictureHeaderFault(const PictureHeader& header, const std::string& path, int page) {
    std::string reason;
    const auto text = [](unsigned short id, std::initializer_list<FormatArg> args) {
        return platform::formatText(loadString(id, kReasonChars), args, kReasonChars);
    };
    // A header without a fault returns silently, so a caller need not test it first.
    switch (header.fault) {
    case HeaderFault::none:
        return;
    case HeaderFault::cannotOpen:
        reason =
            text(kMsgPictureCannotOpen, {platform::hostNameForText(std::strerror(header.error))});
        break;
    case HeaderFault::empty:
        reason = text(kMsgPictureEmpty, {});
        break;
    case HeaderFault::unknownKind:
        reason = text(kMsgPictureUnknownKind, {});
        break;
    case HeaderFault::otherBitmapHeader:
        reason = text(kMsgPictureOtherHeader, {static_cast<long>(header.bitmapHeaderBytes)});
        break;
    case HeaderFault::damaged:
        reason = text(kMsgPictureDamaged, {scanKindName(header.kind)});
        break;
    case HeaderFault::noPage:
        reason = text(kMsgPictureNoPage, {scanKindName(header.kind), page + 1});
        break;
    }
    const std::string name = platform::hostNameForText(path);
    // Pages count from 0 inside and from 1 in messages: `page` 4 is shown as 5.
    if (page > 0)
        printError(kMsgPageNotAPicture, page + 1, name, reason);
    else
        printError(kMsgNotAPicture, name, reason);
}

Image* processPageHeader(const char* path, int page) {
    return readPictureHeader(path, page).image.release();
}

Image* Image::processHeader(const char* path) {
    return processPageHeader(path, 0);
}

int picturePages(const Image& image) {
    const auto* scan = dynamic_cast<const ScanImage*>(&image);
    return scan != nullptr ? scan->header().pages : 1;
}

// Page 0 is enough, as its header carries the count for the file. A scan file is read whole for
// this.
int picturePagesOf(const char* path) {
    const std::unique_ptr<Image> image(processPageHeader(path, 0));
    return image != nullptr ? picturePages(*image) : 0;
}

// With 5 pictures inserted on page 2 of 4, min(5, 4 - 2) = 2 pages are filled. A `first` outside
// the pages, or no pictures, gives 0.
int pagesFilled(int first, int pictures, int pages) {
    if (first < 0 || first >= pages || pictures <= 0)
        return 0;
    return std::min(pictures, pages - first);
}

} // namespace zorvan
