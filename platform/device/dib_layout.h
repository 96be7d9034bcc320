// The layout of a packed DIB (device-independent bitmap): its 40-byte
// BITMAPINFOHEADER, the colour table behind it and the rows, each padded to
// whole 32-bit words. The image code and the device that shows its pictures
// take sizes from these few functions only, so that a damaged header is
// measured the same way everywhere.
#pragma once

#include <cstddef>
#include <cstdint>

// The 40-byte BITMAPINFOHEADER at the start of a packed DIB, little-endian.
struct BitmapInfoHeader {
    static constexpr std::size_t kSize = 40;
    std::uint32_t biSize = 0;
    std::int32_t biWidth = 0;
    std::int32_t biHeight = 0;
    std::uint16_t biPlanes = 0;
    std::uint16_t biBitCount = 0;
    std::uint32_t biCompression = 0;
    std::uint32_t biSizeImage = 0;
    std::int32_t biXPelsPerMeter = 0;
    std::int32_t biYPelsPerMeter = 0;
    std::uint32_t biClrUsed = 0;
    std::uint32_t biClrImportant = 0;

    static BitmapInfoHeader load(const std::uint8_t* bytes);
    void store(std::uint8_t* bytes) const;
};

// Entries of the colour table behind `header`: the low 16 bits of
// biClrUsed, or when that is 0 the full table of 1, 4 and 8 bits per pixel;
// none for deeper pixels.
int getNumColors(const BitmapInfoHeader& header);

// Row length of a DIB row: ((width x bits + 31) / 32) x 4, in unsigned 32-bit
// arithmetic that wraps as the record's 32-bit fields do, never undefined.
std::int32_t dibStride(std::int32_t width, int bitCount);

// What dibBytesNeeded gives for sizes beyond 64 bits: more than any block.
constexpr std::uint64_t kDibTooLarge = UINT64_MAX;

// Bytes that header, colour table and rows need (40 + 4 x colours + stride x
// height), in 64 bits without wrapping, kDibTooLarge when that does not fit;
// width and height are taken as unsigned, so a caller refuses non-positive
// sizes first.
std::uint64_t dibBytesNeeded(const BitmapInfoHeader& header);
