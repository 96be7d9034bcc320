// Sizes of packed DIBs: colour tables, row lengths and the bytes a DIB
// needs, including headers whose sizes overflow 32 or 64 bits.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "dib_layout.h"

namespace {

BitmapInfoHeader headerOf(std::int32_t width, std::int32_t height, std::uint16_t bits,
                          std::uint32_t clrUsed = 0) {
    BitmapInfoHeader header;
    header.biSize = BitmapInfoHeader::kSize;
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = bits;
    header.biClrUsed = clrUsed;
    return header;
}

} // namespace

TEST(DibLayout, ColourTableStrideAndBytesNeeded) {
    struct Case {
        std::int32_t width;
        std::int32_t height;
        std::uint16_t bits;
        std::uint32_t clrUsed;
        int colours;
        std::int32_t stride;
        std::uint64_t needed;
    };
    const std::array cases{
        Case{1, 1, 1, 0, 2, 4, 52},
        Case{33, 2, 1, 0, 2, 8, 64}, // 33 bits take two words
        Case{7, 3, 4, 0, 16, 4, 116},
        Case{5, 2, 8, 0, 256, 8, 1080},
        Case{3, 5, 24, 0, 0, 12, 100},
        Case{3, 5, 8, 3, 3, 4, 72},       // a shortened colour table
        Case{3, 5, 8, 0x10003, 3, 4, 72}, // only the low 16 bits count
        Case{2, 2, 16, 0, 0, 4, 48},      // no table for deeper pixels
        Case{100000, 100000, 24, 0, 0, 300000, 30000000040ull},
        // Row lengths beyond 32 bits wrap as the record's fields do; the
        // bytes needed do not.
        Case{0x7fffffff, 1, 24, 0, 0, 0, 6442450984ull},
        Case{0x10000000, 1, 32, 0, 0, 0, 1073741864ull},
        Case{-1, 1, 8, 0, 256, 0, 4294968360ull},
        Case{0x7fffffff, 0x7fffffff, 24, 0, 0, 0, 13835058048839712808ull},
        Case{0x7fffffff, 0x7fffffff, 32, 0, 0, 536870908, 18446744056529682476ull}, // just fits
        // Beyond 64 bits: more than any block can hold.
        Case{-1, -1, 0xffff, 0, 0, 536862724, kDibTooLarge},
        Case{-1, 0x7fffffff, 32, 0, 0, 536870908, kDibTooLarge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " x " << c.bits);
        const BitmapInfoHeader header = headerOf(c.width, c.height, c.bits, c.clrUsed);
        EXPECT_EQ(getNumColors(header), c.colours);
        EXPECT_EQ(dibStride(c.width, c.bits), c.stride);
        EXPECT_EQ(dibBytesNeeded(header), c.needed);
    }
}

TEST(DibLayout, HeaderRoundTripsThroughItsBytes) {
    BitmapInfoHeader header = headerOf(-2, 300, 24, 7);
    header.biCompression = 1;
    header.biSizeImage = 0x01020304;
    header.biXPelsPerMeter = -3937;
    header.biYPelsPerMeter = 3937;
    header.biClrImportant = 5;
    std::array<std::uint8_t, BitmapInfoHeader::kSize> bytes{};
    header.store(bytes.data());
    EXPECT_EQ(bytes[4], 0xfe); // little-endian, two's complement
    EXPECT_EQ(bytes[20], 0x04);
    const BitmapInfoHeader back = BitmapInfoHeader::load(bytes.data());
    EXPECT_EQ(back.biWidth, -2);
    EXPECT_EQ(back.biHeight, 300);
    EXPECT_EQ(back.biBitCount, 24);
    EXPECT_EQ(back.biCompression, 1u);
    EXPECT_EQ(back.biSizeImage, 0x01020304u);
    EXPECT_EQ(back.biXPelsPerMeter, -3937);
    EXPECT_EQ(back.biClrUsed, 7u);
    EXPECT_EQ(back.biClrImportant, 5u);
}
