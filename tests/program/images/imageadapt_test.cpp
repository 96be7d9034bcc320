// Adapting page images to the page and the screen: the closed-form choice of
// rows and pixels for every depth, the device bitmap and palettes, failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "image.h"
#include "image_helpers.h"
#include "scripted_messages.h"

using namespace zorvan;

using namespace testimg;

namespace {

// Adapts `dib` to wd x hd pixels with adaptBits; the new rows.
std::vector<std::uint8_t> adapt(const std::vector<std::uint8_t>& dib, int wd, int hd,
                                Progress& meter, int* result = nullptr) {
    // Only the first 40 bytes of the DIB are copied, and width (offset 4) and height (offset 8)
    // are overwritten. adaptBits thus gets the source with its own header plus a second header
    // that gives just the wanted size; depth and colour count stay those of the source.
    std::vector<std::uint8_t> header(dib.begin(), dib.begin() + 40);
    storeLe32(header.data() + 4, static_cast<std::uint32_t>(wd));
    storeLe32(header.data() + 8, static_cast<std::uint32_t>(hd));
    ImageBlock bits;
    const int r = adaptBits(dib.data(), header.data(), bits, meter);
    if (result)
        *result = r;
    // On failure the vector is empty, so a caller that wants the code itself has to pass `result`.
    if (r != 0)
        return {};
    // Adapting keeps the depth, so the source's bit count also gives the stride of the new rows.
    // The vector holds hd full strides, padding included.
    const int bitCount = BitmapInfoHeader::load(dib.data()).biBitCount;
    return {bits.get(), bits.get() + static_cast<std::size_t>(dibStride(wd, bitCount)) * hd};
}

// Pixel value (index, or packed BGR) of pixel x of a row.
std::uint32_t rowPixel(const std::uint8_t* row, int bits, int x) {
    // For 1 and 4 bits the caller selects the byte and the helper selects the pixel inside it from
    // x. The default branch is for 24 bits only: three bytes per pixel, blue in the lowest byte of
    // the result.
    switch (bits) {
    case 1:
        return static_cast<std::uint32_t>(get1Pixel(row[x / 8], x));
    case 4:
        return static_cast<std::uint32_t>(get4Pixel(row[x / 2], x));
    case 8:
        return row[x];
    default:
        return row[3 * x] | (row[3 * x + 1] << 8) | (row[3 * x + 2] << 16);
    }
}

// The source index that destination index i shows: (i + 1) * source / dest, rounded down and
// capped at the last index. For 10 -> 4 this gives 10/4 = 2, 20/4 = 5, 30/4 = 7 and 40/4 = 10,
// capped to 9. The product is formed in 64 bits so that it can't wrap. Both sizes must be at least
// 1: dest is the divisor, and source - 1 is unsigned.
std::uint32_t closed(std::uint32_t i, std::uint32_t source, std::uint32_t dest) {
    return std::min<std::uint64_t>((static_cast<std::uint64_t>(i) + 1) * source / dest, source - 1);
}

} // namespace

TEST(AdaptBits, PixelChoiceOfTheEdgeCases) {
    struct Case {
        int ws, wd;
        std::vector<int> expected;
    };
    // Equal sizes are not a plain copy. With 3 -> 3 the i + 1 moves the choice one on, so pixel 0
    // is never shown and the last one appears twice. A single source pixel fills any width,
    // because the cap holds every index at 0.
    const std::vector<Case> cases = {
        {3, 3, {1, 2, 2}},
        {10, 4, {2, 5, 7, 9}},
        {4, 10, {0, 0, 1, 1, 2, 2, 2, 3, 3, 3}},
        {1, 5, {0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        // One 8-bit row whose pixel k holds k.
        auto dib = makeDib(c.ws, 1, 8, 256,
                           [](std::size_t i) { return static_cast<std::uint8_t>(i - 40 - 1024); });
        SilentProgress meter;
        // The returned row is padded to its stride, so only its first wd bytes are pixels and are
        // compared.
        auto rows = adapt(dib, c.wd, 1, meter);
        std::vector<int> got(rows.begin(), rows.begin() + c.wd);
        EXPECT_EQ(got, c.expected) << c.ws << " -> " << c.wd;
    }
}

// The filler turns a byte offset into a row number: 40 header bytes and 1024 bytes of colour table
// come off, and a row of one 8-bit pixel is padded to 4 bytes, hence the division by 4.
TEST(AdaptBits, RowChoiceProducesTheTopRowAndStepsOncePerRow) {
    // Two source rows 0 and 1 (bottom first), four destination rows.
    auto dib = makeDib(
        1, 2, 8, 256, [](std::size_t i) { return static_cast<std::uint8_t>((i - 40 - 1024) / 4); });
    RecordingProgress meter;
    auto rows = adapt(dib, 1, 4, meter);
    // The new rows also have a stride of 4, so bytes 0, 4, 8 and 12 are their only pixels. The
    // closed form for 2 -> 4 gives 2/4 = 0, 4/4 = 1, 6/4 = 1 and 8/4 = 2, capped to 1.
    EXPECT_EQ((std::vector<int>{rows[0], rows[4], rows[8], rows[12]}),
              (std::vector<int>{0, 1, 1, 1}));
    EXPECT_EQ(meter.setups, (std::vector<RecordingProgress::Phase>{{"Bitmap anpassen", 4}}));
    EXPECT_EQ(meter.steps, 4);
}

TEST(AdaptBits, EveryDepthGivesTheClosedFormForEverySize) {
    // A fixed seed gives the same pixels in every run, so a failing size can be repeated.
    std::mt19937 random(7);
    // The widths lie on and beside byte and 32-bit boundaries (7, 8, 9, 32, 33, 65) and both
    // enlarge and reduce, so that partly filled last bytes and row padding of different lengths
    // occur.
    const std::vector<std::pair<int, int>> sizes = {
        {1, 1},      {1, 9},   {9, 1},   {7, 7},  {37, 23},    {23, 37},    {100, 13}, {13, 100},
        {2480, 793}, {33, 32}, {32, 33}, {65, 8}, {2480, 310}, {2481, 300}, {71, 9}};
    // 1 bit both with the pixels of a byte gathered at once, where the
    // processor has it, and spread first.
    const std::pair<int, bool> depths[] = {{1, true}, {1, false}, {4, true}, {8, true}, {24, true}};
    for (auto [bits, gather] : depths) {
        allowOneBitGather(gather);
        for (auto [ws, wd] : sizes) {
            const int hs = 1 + ws % 17, hd = 1 + wd % 13;
            // 24-bit DIBs have no colour table, so their colour count is 0 and the rows follow the
            // 40-byte header directly. The other depths have 2^bits entries of 4 bytes in between,
            // which the offset of `source` below repeats.
            auto dib = makeDib(ws, hs, bits, bits == 24 ? 0 : 1 << bits,
                               [&](std::size_t) { return static_cast<std::uint8_t>(random()); });
            SilentProgress meter;
            auto rows = adapt(dib, wd, hd, meter);
            const int ss = dibStride(ws, bits), ds = dibStride(wd, bits);
            const std::uint8_t* source = dib.data() + 40 + 4 * (bits == 24 ? 0 : 1 << bits);
            ASSERT_EQ(rows.size(), static_cast<std::size_t>(ds) * hd);
            for (int r = 0; r < hd; ++r) {
                // Rows are compared in storage order on both sides, so no flip between bottom-up
                // and top-down is needed here.
                const std::uint8_t* from = source + closed(r, hs, hd) * ss;
                const std::uint8_t* to = rows.data() + r * ds;
                for (int c = 0; c < wd; ++c)
                    ASSERT_EQ(rowPixel(to, bits, c), rowPixel(from, bits, closed(c, ws, wd)))
                        << bits << " bits " << ws << "->" << wd << " row " << r << " pixel " << c;
                // Everything behind the last pixel is 0.
                const int usedBits = wd * bits;
                // Bits are counted from the highest of each byte. At 793 pixels of 1 bit the
                // stride is 100 bytes, or 800 bits, so bits 793 to 799 must be 0. The source is
                // random, so leftovers of a wider write would show up here.
                for (int b = usedBits; b < ds * 8; ++b)
                    ASSERT_EQ((to[b / 8] >> (7 - b % 8)) & 1, 0)
                        << bits << " bits " << ws << "->" << wd << " bit " << b;
            }
        }
    }
    // Only the {1, false} entry turns the gather off. This leaves it on for later tests, whatever
    // the order of the depths above.
    allowOneBitGather(true);
}

TEST(AdaptBits, OneBitTo793PixelsFillsTheHighestBitOfByte99) {
    // With each source bit set, each destination pixel written is a 1, and the result shows
    // exactly which bits were written. 793 = 99 * 8 + 1, so byte 98 is full and byte 99 holds a
    // single pixel in its highest bit.
    auto dib = makeDib(2480, 2, 1, 2, [](std::size_t) { return std::uint8_t{0xff}; });
    SilentProgress meter;
    auto rows = adapt(dib, 793, 1, meter);
    ASSERT_EQ(rows.size(), 100u); // stride 100
    EXPECT_EQ(rows[99], 0x80);
    EXPECT_EQ(rows[98], 0xff);
}

TEST(AdaptBits, FourBitsToAnOddWidthLeaveTheLastLowNibbleZero) {
    // Even pixels are a and odd ones b, so a nibble tells whether an even or an odd source pixel
    // was chosen. The third choice is 3 * 6 / 3 = 6, capped to 5, and is the only odd one.
    auto dib = makeDib(6, 1, 4, 16, [](std::size_t) { return std::uint8_t{0xab}; });
    SilentProgress meter;
    auto rows = adapt(dib, 3, 1, meter);
    // Source pixels 2, 4, 5: a, a, b.
    EXPECT_EQ(rows[0], 0xaa);
    EXPECT_EQ(rows[1], 0xb0);
}

TEST(AdaptBits, OtherDepthsAreAnInternalError) {
    platform::ScriptedMessages boxes;
    // 16 bits is a depth that adaptBits does not handle: it shows one box and returns -1, and the
    // helper hands back no rows.
    auto dib = makeDib(4, 4, 16, 0);
    SilentProgress meter;
    int result = 0;
    adapt(dib, 2, 2, meter, &result);
    EXPECT_EQ(result, -1);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.last().text, "interner Fehler in Modul IMAGE an Zeile 2");
}

TEST(ReduceRatio, DividesByCommonSmallPrimes) {
    struct Case {
        int a, b, ra, rb;
    };
    // The result need not be in lowest terms. 646/323 is divided by 17 but keeps the common factor
    // 19, while 3508/1122 loses its 2. Ratios without a common factor, such as 2480/793, come back
    // unchanged.
    for (const Case c : {Case{10, 4, 5, 2}, Case{2480, 793, 2480, 793}, Case{3508, 1122, 1754, 561},
                         Case{34 * 19, 17 * 19, 38, 19}, Case{7, 7, 1, 1}, Case{1, 5, 1, 5}}) {
        std::uint16_t ra = 0, rb = 0;
        reduceRatio(c.a, c.b, ra, rb);
        EXPECT_EQ(ra, c.ra) << c.a << "/" << c.b;
        EXPECT_EQ(rb, c.rb) << c.a << "/" << c.b;
    }
}

// The helpers look only at the position of x within its byte: pixel 8 reads the same bit as pixel
// 0, and pixel 3 the same nibble as pixel 1. Pixel 0 is in the highest bits. The put functions
// return a byte with just that pixel set, so the caller has to combine the pixels.
TEST(PixelHelpers, ReadAndWriteInsideOneByte) {
    EXPECT_EQ(get1Pixel(0x80, 0), 1);
    EXPECT_EQ(get1Pixel(0x80, 8), 1);
    EXPECT_EQ(get1Pixel(0x80, 1), 0);
    EXPECT_EQ(get1Pixel(0x01, 7), 1);
    EXPECT_EQ(put1Pixel(1, 0), 0x80);
    EXPECT_EQ(put1Pixel(1, 15), 0x01);
    EXPECT_EQ(put1Pixel(0, 3), 0);
    EXPECT_EQ(get4Pixel(0xab, 0), 0xa);
    EXPECT_EQ(get4Pixel(0xab, 3), 0xb);
    EXPECT_EQ(put4Pixel(0xc, 2), 0xc0);
    EXPECT_EQ(put4Pixel(0xc, 1), 0x0c);
}

TEST(MkMemHdc, AnA4PageAt96DpiIs793By1122PixelsOfTheClosedForm) {
    platform::ScriptedMessages boxes;
    auto dib = makeDib(37, 23, 8, 256);
    auto image = imageOf(dib);
    const Device screen(96, 96);
    RecordingProgress meter;
    // Page sizes are in units of 1440 to the inch, and pixels are rounded down: 11906 * 96 / 1440
    // = 793.7 gives 793, and 16838 * 96 / 1440 = 1122.5 gives 1122.
    ASSERT_EQ(image->mkMemHdc(screen, 11906, 16838, meter), 0);
    const MemoryContext* context = image->getHdc();
    ASSERT_NE(context, nullptr);
    const DeviceBitmap* bitmap = context->bitmap();
    ASSERT_EQ(bitmap, image->getBitmap());
    EXPECT_EQ(bitmap->desc.bmWidth, 793);
    EXPECT_EQ(bitmap->desc.bmHeight, 1122);
    EXPECT_EQ(bitmap->desc.bmBitsPixel, 32);
    EXPECT_EQ(bitmap->desc.bmWidthBytes, 793 * 4);
    EXPECT_EQ(context->mapping().logPixelsX, 96);
    EXPECT_EQ(context->palette(), nullptr); // the screen is not palette-based
    EXPECT_EQ(image->getHpal(), nullptr);
    EXPECT_EQ(meter.steps, 1122);
    EXPECT_TRUE(boxes.shown().empty());
    // Device rows run from the top; pixel (c, y) shows the closed-form pixel.
    for (int y : {0, 1, 500, 1121}) {
        for (int c : {0, 1, 396, 792}) {
            // The closed form counts rows from the bottom, the device from the top, and dibPixel
            // from the top too, so the row is flipped twice. For y = 1121, r is 0, the closed form
            // gives 0 and dibPixel reads row 22, the bottom one.
            const int r = 1121 - y;
            const Rgb want = dibPixel(dib.data(), static_cast<int>(closed(c, 37, 793)),
                                      22 - static_cast<int>(closed(r, 23, 1122)));
            const std::uint8_t* p = bitmap->bits.data() + y * bitmap->desc.bmWidthBytes + 4 * c;
            EXPECT_EQ((Rgb{p[2], p[1], p[0]}), want) << c << "," << y;
            EXPECT_EQ(p[3], 0xff);
        }
    }
    // The DIB is unchanged and can be adapted again to another size.
    EXPECT_EQ(std::vector<std::uint8_t>(image->dibBytes(), image->dibBytes() + dib.size()), dib);
    SilentProgress again;
    ASSERT_EQ(image->mkMemHdc(screen, 1440, 720, again), 0);
    EXPECT_EQ(image->getBitmap()->desc.bmWidth, 96);
    EXPECT_EQ(image->getBitmap()->desc.bmHeight, 48);
}

// The pixel bytes are taken modulo 20 so that each index has an entry in the shortened table.
// Taking 256 entries for granted would put the rows at 1064 instead of 120 and give other colours.
TEST(MkMemHdc, TwentyColoursPutTheRowsAt120) {
    // 8 bits with biClrUsed 20: colour table of 80 bytes, rows at 40 + 80.
    auto dib = makeDib(
        7, 3, 8, 20, [](std::size_t i) { return static_cast<std::uint8_t>(i % 20); }, 20);
    auto image = imageOf(dib);
    SilentProgress meter;
    ASSERT_EQ(image->mkMemHdc(Device(), 105, 45, meter), 0); // 7 x 3 pixels
    EXPECT_EQ(image->getNumColorsHeld(), 20);
    const DeviceBitmap* bitmap = image->getBitmap();
    for (int y = 0; y < 3; ++y)
        for (int c = 0; c < 7; ++c) {
            const std::uint8_t* p = bitmap->bits.data() + y * bitmap->desc.bmWidthBytes + 4 * c;
            const Rgb want = dibPixel(dib.data(), static_cast<int>(closed(c, 7, 7)),
                                      2 - static_cast<int>(closed(2 - y, 3, 3)));
            EXPECT_EQ((Rgb{p[2], p[1], p[0]}), want) << c << "," << y;
        }
}

TEST(MkMemHdc, OnAPaletteDeviceTheColourTableBecomesThePalette) {
    platform::ScriptedMessages boxes;
    const Device paletteScreen(96, 96, RC_PALETTE);
    auto dib = makeDib(16, 4, 4, 16);
    auto image = imageOf(dib);
    SilentProgress meter;
    ASSERT_EQ(image->mkMemHdc(paletteScreen, 240, 60, meter), 0); // 16 x 4 pixels
    ASSERT_NE(image->getHpal(), nullptr);
    EXPECT_EQ(image->getHpal()->entries.size(), 16u);
    EXPECT_EQ(image->getHdc()->palette(), image->getHpal()); // stays selected
    const DeviceBitmap* bitmap = image->getBitmap();
    EXPECT_EQ(bitmap->desc.bmBitsPixel, 8);
    // Each device pixel is the palette index of the closed-form source pixel.
    for (int y = 0; y < 4; ++y) {
        for (int c = 0; c < 16; ++c) {
            // On this device a pixel is one byte, an index into the palette, so colours are
            // compared through the entry and not by the index value.
            const int index = bitmap->bits[y * bitmap->desc.bmWidthBytes + c];
            const PaletteEntry e = image->getHpal()->entries[index];
            const Rgb want = dibPixel(dib.data(), static_cast<int>(closed(c, 16, 16)),
                                      3 - static_cast<int>(closed(3 - y, 4, 4)));
            EXPECT_EQ((Rgb{e.red, e.green, e.blue}), want) << c << "," << y;
        }
    }
    // A new palette is never left dangling in the memory context.
    image->makePalette();
    EXPECT_EQ(image->getHdc()->palette(), nullptr);

    // 24 bits: no colour table, no palette.
    auto truecolour = imageOf(makeDib(4, 4, 24, 0));
    ASSERT_EQ(truecolour->mkMemHdc(paletteScreen, 60, 60, meter), 0);
    EXPECT_EQ(truecolour->getHpal(), nullptr);
    EXPECT_TRUE(boxes.shown().empty());
}

TEST(MkMemHdc, FailuresLeaveNoPicture) {
    platform::ScriptedMessages boxes;
    const Device screen;
    SilentProgress meter;
    Image empty;
    // Without a DIB there is nothing to adapt; the caller gets -1 and the user sees no box.
    EXPECT_EQ(empty.mkMemHdc(screen, 1440, 1440, meter), -1);
    EXPECT_TRUE(boxes.shown().empty());

    // Cancel during "Bitmap anpassen": the bitmap left unfilled is black,
    // not what its memory held for the white page before it.
    {
        // The braces destroy the white image before the next one is adapted to the same 96 x 96
        // pixels, so that its freed memory can be handed out again.
        auto white =
            imageOf(makeDib(37, 23, 24, 0, [](std::size_t) { return std::uint8_t{0xff}; }));
        ASSERT_EQ(white->mkMemHdc(screen, 1440, 1440, meter), 0);
    }
    auto image = imageOf(makeDib(37, 23, 24, 0));
    // The meter cancels at its third step. The DIB itself survives a cancelled adaptation, which
    // is why complete() is still 1 below.
    RecordingProgress cancelling(3);
    EXPECT_EQ(image->mkMemHdc(screen, 1440, 1440, cancelling), -1);
    EXPECT_EQ(cancelling.steps, 3);
    EXPECT_EQ(image->complete(), 1);
    // Either no bitmap or an all-zero one is accepted after the cancel.
    if (const DeviceBitmap* unfilled = image->getBitmap()) {
        EXPECT_TRUE(std::all_of(unfilled->bits.begin(), unfilled->bits.end(),
                                [](std::uint8_t b) { return b == 0; }));
    }

    // No memory device context: kMsgOutOfMemory with 2 bytes.
    struct NoContext : Device {
        std::unique_ptr<MemoryContext> createCompatibleDC() const override { return nullptr; }
    } broken;
    EXPECT_EQ(image->mkMemHdc(broken, 1440, 1440, meter), -1);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.last().text, "Nicht genug Speicher f\xfcr 2 Bytes");
    EXPECT_EQ(image->mkMemHdc(broken), -1);

    // A compressed DIB (as a portable form file may carry) is refused.
    boxes.clear();
    auto compressed = makeDib(4, 4, 8, 256);
    // Offset 16 of the header is biCompression; any value but 0 means that the rows are not plain
    // pixels.
    storeLe32(compressed.data() + 16, 1);
    EXPECT_EQ(imageOf(compressed)->mkMemHdc(screen, 1440, 1440, meter), -1);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_NE(boxes.last().text.find("komprimiert"), std::string::npos);

    // A 16-bit DIB: the internal error of the adaptation.
    boxes.clear();
    EXPECT_EQ(imageOf(makeDib(4, 4, 16, 0))->mkMemHdc(screen, 1440, 1440, meter), -1);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.last().text, "interner Fehler in Modul IMAGE an Zeile 2");

    // Rows that the block does not hold.
    boxes.clear();
    auto cut = makeDib(8, 8, 8, 256);
    // An 8 x 8 DIB of 8 bits needs 64 bytes of rows; one missing byte is enough for the refusal.
    cut.resize(cut.size() - 1);
    EXPECT_EQ(imageOf(cut)->mkMemHdc(screen, 1440, 1440, meter), -1);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_NE(boxes.last().text.find("unvollst\xe4ndig"), std::string::npos);
}

// The reduced sizes of a side are 16-bit numbers: a side of 65,535 pixels is
// still stepped through exactly, a longer one is refused (kMsgOutOfMemory).
TEST(MkMemHdc, SidesOfMoreThan65535PixelsAreRefused) {
    platform::ScriptedMessages boxes;
    const Device screen(96, 96);
    SilentProgress meter;
    // i * 31 alone repeats every 256 bytes. The shifted terms make stretches 256 bytes apart
    // differ, and also the two rows, which start 65536 bytes apart.
    auto widest = makeDib(65535, 2, 8, 256, [](std::size_t i) {
        return static_cast<std::uint8_t>(i * 31 + (i >> 8) + (i >> 16));
    });
    auto image = imageOf(widest);
    // A height of 30 gives 30 * 96 / 1440 = 2 pixels. The top device row has r = 1, whose closed
    // form is 2 capped to 1, the upper source row; that is why row 0 is passed to dibPixel.
    ASSERT_EQ(image->mkMemHdc(screen, 11906, 30, meter), 0);
    const DeviceBitmap* bitmap = image->getBitmap();
    ASSERT_EQ(bitmap->desc.bmWidth, 793);
    for (int c : {0, 1, 396, 700, 792}) {
        const Rgb want = dibPixel(widest.data(), static_cast<int>(closed(c, 65535, 793)), 0);
        const std::uint8_t* p = bitmap->bits.data() + 4 * c;
        EXPECT_EQ((Rgb{p[2], p[1], p[0]}), want) << c;
    }
    EXPECT_TRUE(boxes.shown().empty());

    struct Case {
        int width, height;
        const char* text;
    };
    // The box names the size of the whole DIB: 40 + 1024 + 65536 * 2 = 132136 bytes, and 40 + 1024
    // + 4 * 65536 = 263208 for the tall one, whose 2-pixel rows are padded to 4 bytes.
    for (const Case& c : {Case{65536, 2, "Nicht genug Speicher f\xfcr 132136 Bytes"},
                          Case{2, 65536, "Nicht genug Speicher f\xfcr 263208 Bytes"}}) {
        boxes.clear();
        EXPECT_EQ(
            imageOf(makeDib(c.width, c.height, 8, 256))->mkMemHdc(screen, 11906, 16838, meter), -1)
            << c.width << " x " << c.height;
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.last().text, c.text);
    }
}

TEST(MakeBitmap, GivesTheDibAtItsOwnSize) {
    auto dib = makeDib(5, 3, 1, 2);
    auto image = imageOf(dib);
    auto bitmap = image->makeBitmap(Device());
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->desc.bmWidth, 5);
    EXPECT_EQ(bitmap->desc.bmHeight, 3);
    // The last pixel of the bottom row. makeBitmap copies one to one: the closed form at equal
    // size would show the row above here, as (0 + 1) * 3 / 3 = 1 counted from the bottom.
    const std::uint8_t* p = bitmap->bits.data() + 2 * bitmap->desc.bmWidthBytes + 4 * 4;
    EXPECT_EQ((Rgb{p[2], p[1], p[0]}), dibPixel(dib.data(), 4, 2));
    EXPECT_EQ(Image().makeBitmap(Device()), nullptr);
}
