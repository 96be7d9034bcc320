// Windows bitmap files (*.bmp).
#include <cstring>
#include <new>

#include "bitmap_check.h"
#include "bytes_le.h"
#include "image.h"
#include "image_memory.h"
#include "rawfile.h"
#include "string_ids.h"
#include "stringtable.h"
#include "util.h"

namespace zorvan {

namespace {

// Bytes read between two steps of the meter, so a cancel waits for one piece at most.
constexpr std::uint32_t kReadPiece = 32767;

} // namespace

// bfSize lies at offset 2, where a plain struct would have padding, so the fields are loaded one
// by one. `header` must hold the info header as well as the 14 bytes.
int BMImage::readHeader(const char* header) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(header);
    fileHeader.bfType = loadLe16(bytes);
    fileHeader.bfSize = loadLe32(bytes + 2);
    fileHeader.bfReserved1 = loadLe16(bytes + 6);
    fileHeader.bfReserved2 = loadLe16(bytes + 8);
    fileHeader.bfOffBits = loadLe32(bytes + 10);
    if (bytes[0] != 'B' || bytes[1] != 'M')
        return -1;
    infoHeader = BitmapInfoHeader::load(bytes + headerSize());
    // Longer info headers are refused, because the image code looks for the colour table directly
    // behind kSize bytes.
    return infoHeader.biSize == BitmapInfoHeader::kSize ? 0 : -1;
}

int BMImage::getWidth() {
    // Only the low 16 bits come back, enough for the sides up to 65,535 that checkBitmap passes;
    // readImage checks the full value.
    return static_cast<std::uint16_t>(infoHeader.biWidth);
}
int BMImage::getHeight() {
    return static_cast<std::uint16_t>(infoHeader.biHeight);
}
int BMImage::getHRes() {
    return static_cast<std::uint16_t>(infoHeader.biXPelsPerMeter);
}
int BMImage::getVRes() {
    return static_cast<std::uint16_t>(infoHeader.biYPelsPerMeter);
}

// A result of -1 leaves the message to the caller. The DIB is set only at the end, so a cancel (1)
// or a failure leaves the image without one.
int BMImage::readImage(const int file, Progress& meter) {
    releaseDib();
    if (!seekTo(file, static_cast<std::int64_t>(headerSize())))
        return -1;
    // A bfSize under 14 wraps around: 0 gives 4,294,967,282, which is beyond kLargestBlock and is
    // printed as -14.
    const std::uint32_t size = fileHeader.bfSize - static_cast<std::uint32_t>(headerSize());

    // Refuse what cannot be shown before any memory is taken. The order keeps
    // the classic report of a wrapped size (kMsgOutOfMemory with a negative count).
    BitmapFault fault = checkBitmap(infoHeader, size);
    // Compression, a top-down height, missing pixels and an odd depth keep their own warning even
    // when the size is too large.
    if (size > kLargestBlock && (fault == BitmapFault::none || fault == BitmapFault::doesNotFit ||
                                 fault == BitmapFault::tooLarge)) {
        printError(kMsgOutOfMemory, static_cast<long>(static_cast<std::int32_t>(size)));
        return kReadFailedReported;
    }
    if (fault != BitmapFault::none) {
        reportBitmapFault(fault, infoHeader);
        return kReadFailedReported;
    }
    // A file shorter than its header says: the read would come up short.
    const std::int64_t left = bytesLeft(file);
    if (left >= 0 && left < static_cast<std::int64_t>(size))
        return -1;

    ImageBlock block = newImageBlock(size);
    if (block == nullptr) {
        printError(kMsgOutOfMemory, static_cast<long>(static_cast<std::int32_t>(size)));
        return kReadFailedReported;
    }
    // 100,000 bytes make 3 + 1 = 4 steps, the last for the remaining 1,699 bytes.
    meter.setup(loadString(kMsgReadBitmap).c_str(),
                static_cast<unsigned short>(size / kReadPiece + 1));
    for (std::uint32_t offset = 0; offset < size;) {
        const std::uint32_t piece = std::min(size - offset, kReadPiece);
        if (readBytes(file, block.get() + offset, piece) != piece)
            return -1;
        offset += piece;
        if (meter.step() == 0)
            return 1;
    }
    setDib(std::move(block), size);
    return 0;
}

} // namespace zorvan
