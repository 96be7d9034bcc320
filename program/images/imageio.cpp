// Image records of form files: the DIB record of portable files and the
// device bitmap record of system-dependent ones (byte layout in
// docs/image-records.md).
#include <algorithm>
#include <cstring>
#include <new>

#include "bytes_le.h"
#include "image.h"
#include "image_memory.h"
#include "module_names.h"
#include "rawfile.h"
#include "string_ids.h"
#include "util.h"

namespace zorvan {

namespace {

// Places of the internal checks of this module.
constexpr int kSizeWithoutDib = 1;
constexpr int kWriteBadPalette = 2;
constexpr int kWriteWithoutBitmap = 3;
constexpr int kWriteBitsMismatch = 4;
constexpr int kReadPaletteFailed = 5;
constexpr int kReadBitmapFailed = 6;

constexpr std::uint32_t kWritePiece = 4096;
constexpr std::uint32_t kPiecesPerWrite = 64;
constexpr std::uint32_t kReadPiece = 32767;

// A size above kLargestBlock gets the same null that the callers take for lack of memory, so such
// a record is reported with kMsgOutOfMemory.
ImageBlock allocate(std::uint32_t size) {
    if (size > kLargestBlock)
        return nullptr;
    return newImageBlock(size);
}

// Reads `size` bytes in pieces with a meter step each: 0, -1 short, 1 cancelled.
int readPieces(int file, std::uint8_t* block, std::uint32_t size, Progress& meter) {
    // A size of 70000 is read as 32767, 32767 and 4466 bytes with three meter steps; a size of 0
    // reads nothing and succeeds.
    for (std::uint32_t offset = 0; offset < size;) {
        const std::uint32_t piece = std::min(size - offset, kReadPiece);
        if (readBytes(file, block + offset, piece) != piece)
            return -1;
        offset += piece;
        // The step follows the read, so a stop at the last piece still returns 1 although the
        // block is full by then.
        if (meter.step() == 0)
            return 1;
    }
    return 0;
}

// A record longer than what is left of the file can only end in a short read;
// finding that out first keeps a damaged size from claiming memory.
bool fileHolds(int file, std::uint64_t size) {
    const std::int64_t left = bytesLeft(file);
    // A negative count from bytesLeft lets the record through; a short file then shows only when
    // readPieces runs out of bytes.
    return left < 0 || static_cast<std::uint64_t>(left) >= size;
}

} // namespace

// Returns 0 when all is written, -1 on a short write and 1 when the meter stops the work; in that
// last case the run being counted is already in the file.
int Image::writeHuge(const int file, const std::uint8_t* block, std::uint32_t size,
                     Progress& meter) {
    // Rounded up, so a last partial piece has its step too. 300000 bytes make 74 steps, matching
    // the loop below: a run of 262144 bytes counts 64 and the remaining 37856 bytes count 10.
    meter.setup(nullptr, static_cast<unsigned short>((size + kWritePiece - 1) / kWritePiece));
    while (size > 0) {
        // Several pieces go to the file in one write, which costs the system
        // far less than one write each; the meter still counts every piece,
        // and the first step that stops the work ends the writing.
        const std::uint32_t run = std::min(size, kWritePiece * kPiecesPerWrite);
        if (writeBytes(file, block, run) != run)
            return -1;
        block += run;
        size -= run;
        for (std::uint32_t pieces = (run + kWritePiece - 1) / kWritePiece; pieces > 0; --pieces)
            if (meter.step() == 0)
                return 1;
    }
    return 0;
}

// Without a header it measures the image's own DIB. readDib passes the header it has just read,
// because the size must be known before there is a block.
long Image::dibSize(const BitmapInfoHeader* header) {
    BitmapInfoHeader own;
    if (header == nullptr) {
        if (dib == nullptr) {
            printInternError(kMsgInternalError, kModuleImageIo, kSizeWithoutDib);
            return 0;
        }
        own = BitmapInfoHeader::load(dib.get());
        header = &own;
    }
    // 32-bit signed arithmetic as the record defines it, wrapping without
    // undefined behaviour.
    const std::uint32_t stride =
        static_cast<std::uint32_t>(dibStride(header->biWidth, header->biBitCount));
    // The header counts as a fixed 40 bytes here, whatever biSize says. A stride of 32 with 10
    // rows and no colour table gives 320 + 0 + 40 = 360.
    const std::uint32_t size = stride * static_cast<std::uint32_t>(header->biHeight) +
                               4u * static_cast<std::uint32_t>(getNumColors(*header)) + 40u;
    // A size of 0x80000000 or more comes out negative; writeDib and readDib cast it back to 32
    // unsigned bits, which restores it.
    return static_cast<std::int32_t>(size);
}

int Image::writeDib(const int file, Progress& meter) {
    if (dib == nullptr || file == 0)
        return 0;
    const std::uint32_t size = static_cast<std::uint32_t>(dibSize());
    BitmapInfoHeader header = BitmapInfoHeader::load(dib.get());
    // writeHuge takes size bytes from the block, so a header claiming more would make it read past
    // the end.
    if (size > dibByteCount()) // a DIB whose sizes disagree with its block
        return -1;
    // readDib accepts a record only if biSize, biSizeImage and the colour table add up to dibSize,
    // so the field is set to fit: 360 - 40 - 0 = 320. It is stored into the block itself because
    // the block is what gets written.
    header.biSizeImage =
        size - header.biSize - 4u * static_cast<std::uint32_t>(getNumColors(header));
    header.store(dib.get());
    char caption[64];
    getMessage(caption, kMsgWritingBitmap, nullptr);
    meter.setup(caption, 0);
    return writeHuge(file, dib.get(), size, meter);
}

int Image::readDib(const int file, Progress& meter) {
    if (file == 0)
        return 0;
    // The header is read once just for checking; going back to this position lets readPieces fetch
    // the whole record, header included, into one block.
    const std::int64_t start = filePosition(file);
    std::uint8_t bytes[BitmapInfoHeader::kSize];
    if (readBytes(file, bytes, sizeof bytes) != sizeof bytes)
        return -1;
    const BitmapInfoHeader header = BitmapInfoHeader::load(bytes);
    seekTo(file, start);
    if (header.biSize < 16)
        return -1;

    const std::uint32_t size = static_cast<std::uint32_t>(dibSize(&header));
    const std::uint32_t colours = static_cast<std::uint32_t>(getNumColors(header));
    if (header.biSize + header.biSizeImage + 4u * colours != size)
        return -1;
    // Sizes that only add up by wrapping around, or a record the file cannot
    // hold, are damage too.
    if (size < BitmapInfoHeader::kSize + 4u * colours || !fileHolds(file, size))
        return -1;

    // From here on the former DIB is gone, even if the allocation fails or the reading is
    // cancelled.
    releaseDib();
    auto block = allocate(size);
    if (block == nullptr) {
        printError(kMsgOutOfMemory, static_cast<long>(static_cast<std::int32_t>(size)));
        return -2;
    }
    char caption[64];
    getMessage(caption, kMsgReadingBitmap, nullptr);
    meter.setup(caption, static_cast<unsigned short>(size / kReadPiece + 1));
    const int result = readPieces(file, block.get(), size, meter);
    if (result != 0)
        return result;
    setDib(std::move(block), size);
    return 0;
}

int Image::writeDdb(const int file, Progress& meter) {
    if (file == 0)
        return 0;
    int result = 0;
    if (hpal != nullptr) {
        const std::uint32_t n = static_cast<std::uint32_t>(hpal->entries.size());
        // The count is stored in 16 bits, and a stored 0 means that there is no palette, so
        // neither 0 nor more than 65535 entries can be written.
        if (n == 0 || n > 0xffff) {
            printInternError(kMsgInternalError, kModuleImageIo, kWriteBadPalette);
            return -1;
        }
        // Four bytes stand before the entries and four zero bytes after them: two entries give 16
        // bytes, with the entries at 4 to 11.
        const std::uint32_t size = 4 * n + 8;
        auto block = allocate(size);
        if (block == nullptr) {
            printError(kMsgOutOfMemory, static_cast<long>(size));
            return 1;
        }
        for (std::uint32_t i = 0; i < n; ++i) {
            const PaletteEntry& e = hpal->entries[i];
            std::uint8_t* p = block.get() + 4 + 4 * i;
            p[0] = e.red;
            p[1] = e.green;
            p[2] = e.blue;
            p[3] = e.flags;
        }
        storeLe16(block.get(), 0x0300);
        storeLe16(block.get() + 2, static_cast<std::uint16_t>(n));
        storeLe32(block.get() + 4 + 4 * n, 0);
        if (writeHuge(file, block.get(), size, meter) != 0)
            return -1;
    } else {
        // These zeros put a count of 0 at offset 2, from which readDdb knows that the description
        // follows at once.
        const std::uint8_t zeros[8] = {};
        if (writeBytes(file, zeros, sizeof zeros) != sizeof zeros)
            return -1;
    }

    if (hbitmap == nullptr) {
        printInternError(kMsgInternalError, kModuleImageIo, kWriteWithoutBitmap);
        return -1;
    }
    const BitmapDesc& desc = hbitmap->desc;
    const std::uint32_t size = desc.bitsSize();
    // The record holds no separate length for the bits; readDdb works it out from the description,
    // so the two must agree exactly.
    if (hbitmap->bits.size() != size) {
        printInternError(kMsgInternalError, kModuleImageIo, kWriteBitsMismatch);
        return -1;
    }
    std::uint8_t description[BitmapDesc::kSize];
    desc.store(description);
    if (writeBytes(file, description, sizeof description) != sizeof description)
        return -1;
    char caption[64];
    getMessage(caption, kMsgWritingBitmap, nullptr);
    meter.setup(caption, 0);
    if (writeHuge(file, hbitmap->bits.data(), size, meter) != 0)
        result = -1;
    return result;
}

int Image::readDdb(const int file, Progress& meter) {
    if (file == 0)
        return 0;
    std::uint8_t head[8];
    // With a palette, these eight bytes already include its first entry.
    if (readBytes(file, head, sizeof head) != sizeof head)
        return -1;
    const std::uint32_t n = loadLe16(head + 2);
    std::unique_ptr<Palette> palette;
    if (n != 0) {
        const std::uint32_t size = 4 * n + 8;
        // 4 * n bytes remain: the other n - 1 entries and the four closing bytes.
        if (!fileHolds(file, size - 8))
            return -1;
        auto block = allocate(size);
        if (block == nullptr) {
            printError(kMsgOutOfMemory, static_cast<long>(size));
            return -1;
        }
        std::memcpy(block.get(), head, sizeof head);
        if (readBytes(file, block.get() + 8, size - 8) != size - 8)
            return -1;
        std::vector<PaletteEntry> entries(n);
        for (std::uint32_t i = 0; i < n; ++i) {
            const std::uint8_t* p = block.get() + 4 + 4 * i;
            entries[i] = {p[0], p[1], p[2], p[3]};
        }
        palette = createPalette(entries.data(), entries.size());
        // Reading goes on after this message, and the image ends up without a palette.
        if (palette == nullptr)
            printInternError(kMsgInternalError, kModuleImageIo, kReadPaletteFailed);
    }

    std::uint8_t description[BitmapDesc::kSize];
    if (readBytes(file, description, sizeof description) != sizeof description)
        return -1;
    const BitmapDesc desc = BitmapDesc::load(description);
    const std::uint32_t size = desc.bitsSize();
    if (!fileHolds(file, size))
        return -1;
    auto bits = allocate(size);
    if (bits == nullptr) {
        printError(kMsgOutOfMemory, static_cast<long>(static_cast<std::int32_t>(size)));
        return -1;
    }
    char caption[64];
    getMessage(caption, kMsgReadingBitmap, nullptr);
    meter.setup(caption, 0);
    meter.setup(nullptr, static_cast<unsigned short>(size / kReadPiece + 1));
    const int read = readPieces(file, bits.get(), size, meter);
    if (read != 0)
        return read;

    auto bitmap = createBitmapIndirect(desc, bits.get());
    if (bitmap == nullptr) {
        printInternError(kMsgInternalError, kModuleImageIo, kReadBitmapFailed);
        return -1;
    }
    // The image takes the record only now that all of it was read.
    hdc.reset();
    // This is null when the record had no palette, which also drops the one the image held before.
    hpal = std::move(palette);
    hbitmap = std::move(bitmap);
    releaseDib();
    return 0;
}

} // namespace zorvan
