/*
 * Reads and writes the DIB header and derives sizes from it. load and store mirror each other
 * field by field; getNumColors gives the length of the colour table, which dibBytesNeeded adds to
 * the header and rows.
 */
#include "dib_layout.h"

#include "bytes_le.h"

BitmapInfoHeader BitmapInfoHeader::load(const std::uint8_t* p) {
    BitmapInfoHeader h;
    h.biSize = loadLe32(p);
    h.biWidth = static_cast<std::int32_t>(loadLe32(p + 4));
    h.biHeight = static_cast<std::int32_t>(loadLe32(p + 8));
    h.biPlanes = loadLe16(p + 12);
    h.biBitCount = loadLe16(p + 14);
    h.biCompression = loadLe32(p + 16);
    h.biSizeImage = loadLe32(p + 20);
    h.biXPelsPerMeter = static_cast<std::int32_t>(loadLe32(p + 24));
    h.biYPelsPerMeter = static_cast<std::int32_t>(loadLe32(p + 28));
    h.biClrUsed = loadLe32(p + 32);
    h.biClrImportant = loadLe32(p + 36);
    return h;
}

void BitmapInfoHeader::store(std::uint8_t* p) const {
    storeLe32(p, biSize);
    storeLe32(p + 4, static_cast<std::uint32_t>(biWidth));
    storeLe32(p + 8, static_cast<std::uint32_t>(biHeight));
    storeLe16(p + 12, biPlanes);
    storeLe16(p + 14, biBitCount);
    storeLe32(p + 16, biCompression);
    storeLe32(p + 20, biSizeImage);
    storeLe32(p + 24, static_cast<std::uint32_t>(biXPelsPerMeter));
    storeLe32(p + 28, static_cast<std::uint32_t>(biYPelsPerMeter));
    storeLe32(p + 32, biClrUsed);
    storeLe32(p + 36, biClrImportant);
}

int getNumColors(const BitmapInfoHeader& header) {
    // A non-zero biClrUsed wins over the depth, even at 24 bits, and 0x10000 gives 0 colours
    // because only the low word counts.
    if (header.biClrUsed != 0)
        return static_cast<int>(header.biClrUsed & 0xffff);
    switch (header.biBitCount) {
    case 1:
        return 2;
    case 4:
        return 16;
    case 8:
        return 256;
    default:
        return 0;
    }
}

std::int32_t dibStride(std::int32_t width, int bitCount) {
    const std::uint32_t bits =
        static_cast<std::uint32_t>(width) * static_cast<std::uint32_t>(bitCount);
    // Rounds up to whole 32-bit words: 3 pixels of 24 bits are 72 bits, three words, 12 bytes.
    return static_cast<std::int32_t>((bits + 31u) / 32u * 4u);
}

std::uint64_t dibBytesNeeded(const BitmapInfoHeader& header) {
    // Width x bits stays below 2^48 and the stride below 2^46; only the
    // product with the height can leave 64 bits.
    const std::uint64_t stride =
        (static_cast<std::uint64_t>(static_cast<std::uint32_t>(header.biWidth)) *
             header.biBitCount +
         31) /
        32 * 4;
    const std::uint64_t height = static_cast<std::uint32_t>(header.biHeight);
    const std::uint64_t before =
        BitmapInfoHeader::kSize + 4ull * static_cast<unsigned>(getNumColors(header));
    // Dividing instead of multiplying keeps the test itself from overflowing; a stride of 0 (no
    // width or no depth) must skip the division. A 10 x 10 picture of 1 bit with two colours needs
    // 40 + 8 + 4 x 10 = 88 bytes.
    if (stride != 0 && height > (kDibTooLarge - before) / stride)
        return kDibTooLarge;
    return before + stride * height;
}
