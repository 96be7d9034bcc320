// The picture record of compressed form files: Group 4 and filtered Deflate
// give back every byte of the DIB record, and a damaged record is refused
// before it takes memory.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "bytes_le.h"
#include "ccitt_g4.h"
#include "dib_layout.h"
#include "g4_decode.h"
#include "picture_record.h"
#include "read_file.h"
#include "row_filter.h"

using namespace zorvan;
using namespace zorvan::fpz;

namespace {

std::string fixture(const std::string& name) {
    return std::string(ZV_TEST_DATA_DIR) + "/bitmaps/" + name;
}

// The DIB record a portable form file holds for a bitmap file: the file
// without its 14-byte header, biSizeImage the size of the rows.
std::vector<std::uint8_t> dibRecordOf(const std::vector<std::uint8_t>& bmp) {
    std::vector<std::uint8_t> dib(bmp.begin() + 14, bmp.end());
    BitmapInfoHeader header = BitmapInfoHeader::load(dib.data());
    const std::size_t head = 40 + 4 * static_cast<std::size_t>(getNumColors(header));
    const std::size_t rows =
        static_cast<std::size_t>(dibStride(header.biWidth, header.biBitCount)) *
        static_cast<std::size_t>(header.biHeight);
    dib.resize(head + rows);
    header.biSizeImage = static_cast<std::uint32_t>(rows);
    header.store(dib.data());
    return dib;
}

std::uint32_t headOf(const std::vector<std::uint8_t>& dib) {
    return static_cast<std::uint32_t>(40 + 4 * getNumColors(BitmapInfoHeader::load(dib.data())));
}

std::vector<std::uint8_t> encode(const std::vector<std::uint8_t>& dib, int level = kFormLevel) {
    const std::uint32_t head = headOf(dib);
    return encodeRecord(dib.data(), head, dib.data() + head,
                        static_cast<std::uint32_t>(dib.size() - head), level);
}

// The DIB record back from `record`, or empty when it is refused; `refusedAt`
// tells which check refused it.
std::vector<std::uint8_t> decode(const std::vector<std::uint8_t>& record,
                                 std::string* refusedAt = nullptr) {
    const auto refuse = [&](const char* where) {
        if (refusedAt)
            *refusedAt = where;
        return std::vector<std::uint8_t>{};
    };
    RecordHead head;
    if (record.size() < kRecordHead ||
        !parseRecordHead(record.data(), record.size() - kRecordHead, head))
        return refuse("head");
    if (!checkDibHead(head, record.data() + kRecordHead))
        return refuse("dib");
    std::vector<std::uint8_t> dib(static_cast<std::size_t>(head.dibSize()));
    std::memcpy(dib.data(), record.data() + kRecordHead, head.dibHead);
    if (decodeRows(head, dib.data(), record.data() + kRecordHead + head.dibHead,
                   dib.data() + head.dibHead) != Decoded::Ok)
        return refuse("stream");
    return dib;
}

Method methodOf(const std::vector<std::uint8_t>& record) {
    return static_cast<Method>(record.at(4));
}

// A black-and-white picture like a scanned form: lines of text, frames,
// speckles, `width` pixels wide.
std::vector<std::uint8_t> scanLike(int width, int height, std::uint32_t seed) {
    const std::size_t stride = static_cast<std::size_t>(dibStride(width, 1));
    std::vector<std::uint8_t> rows(stride * static_cast<std::size_t>(height), 0);
    std::mt19937 random(seed);
    const auto set = [&](int x, int y) {
        rows[static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x / 8)] |=
            static_cast<std::uint8_t>(0x80 >> (x % 8));
    };
    // Characters of 12 x 16 pixels in every third line of 24 pixels, each
    // one of four shapes of strokes or none.
    std::vector<int> shapes(static_cast<std::size_t>(width / 12 + 1) *
                            static_cast<std::size_t>(height / 24 + 1));
    for (int& shape : shapes)
        shape = static_cast<int>(random() % 5);
    for (int y = 0; y < height; ++y) {
        const bool frame = y % 240 == 0;
        for (int x = 0; x < width; ++x) {
            const int cx = x % 12;
            const int cy = y % 24;
            const int shape =
                shapes[static_cast<std::size_t>(y / 24) * static_cast<std::size_t>(width / 12 + 1) +
                       static_cast<std::size_t>(x / 12)];
            const bool text = cy < 16 && (y / 24) % 3 == 0 &&
                              ((shape == 1 && (cx == 2 || cx == 3)) ||
                               (shape == 2 && (cy == 0 || cy == 15) && cx < 10) ||
                               (shape == 3 && cx == cy / 2 + 1) ||
                               (shape == 4 && (cx == 8 || cy == 7) && cx < 10));
            if (frame || x == 0 || x == width - 1 || text || random() % 4999 == 0)
                set(x, y);
        }
    }
    return rows;
}

} // namespace

// Decoding what the export's encoder wrote gives the picture back, for
// widths around byte and word bounds and both colours taken as black.
TEST(Group4, DecodesWhatTheEncoderWrote) {
    for (const int width : {1, 7, 8, 9, 31, 33, 64, 65, 250, 2480, 2561, 5000}) {
        for (const int blackBit : {0, 1}) {
            const int height = width > 1000 ? 60 : 45;
            std::vector<std::uint8_t> rows = scanLike(width, height, static_cast<unsigned>(width));
            const std::size_t stride = static_cast<std::size_t>(dibStride(width, 1));
            if (blackBit == 0) // the other colour black, the padding still clear
                for (std::size_t y = 0; y < static_cast<std::size_t>(height); ++y)
                    for (int x = 0; x < width; ++x)
                        rows[y * stride + static_cast<std::size_t>(x / 8)] ^=
                            static_cast<std::uint8_t>(0x80 >> (x % 8));
            const std::vector<std::uint8_t> coded =
                ccittG4(rows.data(), static_cast<int>(stride), width, height, blackBit);
            std::vector<std::uint8_t> back(rows.size(), 0xAA);
            ASSERT_TRUE(decodeCcittG4(coded.data(), coded.size(), width, height, back.data(),
                                      stride, blackBit))
                << width << " " << blackBit;
            EXPECT_EQ(back, rows) << width << " " << blackBit;
        }
    }
}

TEST(Group4, RefusesStreamsThatAreCutOrBroken) {
    const int width = 300;
    const int height = 80;
    const std::vector<std::uint8_t> rows = scanLike(width, height, 5);
    const std::size_t stride = static_cast<std::size_t>(dibStride(width, 1));
    const std::vector<std::uint8_t> coded =
        ccittG4(rows.data(), static_cast<int>(stride), width, height, 1);
    std::vector<std::uint8_t> back(rows.size());
    // Without its last half the rows run out of bits.
    EXPECT_FALSE(
        decodeCcittG4(coded.data(), coded.size() / 2, width, height, back.data(), stride, 1));
    // All zeros and all ones are no valid codes of a row.
    const std::vector<std::uint8_t> zeros(coded.size(), 0);
    EXPECT_FALSE(decodeCcittG4(zeros.data(), zeros.size(), width, height, back.data(), stride, 1));
    const std::vector<std::uint8_t> ones(4, 0xFF); // 32 rows of V0: fewer than asked
    EXPECT_FALSE(decodeCcittG4(ones.data(), ones.size(), width, height, back.data(), stride, 1));
    // Rows shorter than the width are refused.
    EXPECT_FALSE(decodeCcittG4(coded.data(), coded.size(), width, height, back.data(), 10, 1));
}

TEST(RowFilter, UndoesItsFiltersForEveryPixelWidth) {
    std::mt19937 random(3);
    for (const int pixelBytes : {1, 3}) {
        const std::size_t stride = 36;
        const std::size_t height = 20;
        std::vector<std::uint8_t> rows(stride * height);
        // Smooth parts, which take the predicting filters, and noise.
        for (std::size_t i = 0; i < rows.size(); ++i)
            rows[i] = i < rows.size() / 2 ? static_cast<std::uint8_t>(i / 7 + (i % stride) * 3)
                                          : static_cast<std::uint8_t>(random());
        std::vector<std::uint8_t> filtered(filteredSize(stride, height));
        filterRows(rows.data(), stride, height, pixelBytes, filtered.data());
        bool predicted = false;
        for (std::size_t y = 0; y < height; ++y)
            predicted = predicted || filtered[y * (stride + 1)] != 0;
        EXPECT_TRUE(predicted);
        std::vector<std::uint8_t> back(rows.size());
        ASSERT_TRUE(unfilterRows(filtered.data(), stride, height, pixelBytes, back.data()));
        EXPECT_EQ(back, rows);
        filtered[3 * (stride + 1)] = 5; // no such filter
        EXPECT_FALSE(unfilterRows(filtered.data(), stride, height, pixelBytes, back.data()));
    }
}

// PNG's choice of filters written out byte by byte, as its documentation
// gives it: the fast filters must choose and write the same.
std::vector<std::uint8_t> filteredAsPngSays(const std::vector<std::uint8_t>& rows,
                                            std::size_t stride, std::size_t bpp) {
    const auto paeth = [](int a, int b, int c) {
        const int p = a + b - c;
        const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
        return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
    };
    std::vector<std::uint8_t> out;
    for (std::size_t y = 0; y < rows.size() / stride; ++y) {
        std::vector<std::uint8_t> best;
        long bestSum = -1;
        for (int f = 0; f < 5; ++f) {
            std::vector<std::uint8_t> line{static_cast<std::uint8_t>(f)};
            long sum = 0;
            for (std::size_t x = 0; x < stride; ++x) {
                const auto at = [&](std::size_t yy, std::size_t xx, bool left) -> int {
                    return (left && xx < bpp) || yy == SIZE_MAX
                               ? 0
                               : rows[yy * stride + xx - (left ? bpp : 0)];
                };
                const int a = at(y, x, true), b = at(y == 0 ? SIZE_MAX : y - 1, x, false),
                          c = at(y == 0 ? SIZE_MAX : y - 1, x, true);
                const int predicted = f == 0   ? 0
                                      : f == 1 ? a
                                      : f == 2 ? b
                                      : f == 3 ? (a + b) / 2
                                               : paeth(a, b, c);
                const auto byte = static_cast<std::uint8_t>(rows[y * stride + x] - predicted);
                line.push_back(byte);
                sum += std::abs(static_cast<int>(static_cast<std::int8_t>(byte)));
            }
            if (bestSum < 0 || sum < bestSum) {
                bestSum = sum;
                best = line;
            }
        }
        out.insert(out.end(), best.begin(), best.end());
    }
    return out;
}

TEST(RowFilter, ChoosesAndWritesAsPngSaysForEveryPixelWidth) {
    std::mt19937 random(5);
    for (const std::size_t bpp : {1u, 2u, 3u, 4u}) {
        const std::size_t stride = 4 * 37; // odd widths of pixels: the vector loops' tails
        const std::size_t height = 30;
        std::vector<std::uint8_t> rows(stride * height);
        // Gradients, edges, noise and faint noise, so that the filters take
        // turns.
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const std::size_t x = i % stride, y = i / stride;
            rows[i] = static_cast<std::uint8_t>(y % 5 == 0   ? random()
                                                : y % 5 == 1 ? x * 5 + y
                                                : y % 5 == 2 ? (x < stride / 2 ? 250 : 3) + y * 9
                                                : y % 5 == 3 ? (x * y) ^ (random() & 3)
                                                             : random() & 3);
        }
        std::vector<std::uint8_t> filtered(filteredSize(stride, height));
        filterRows(rows.data(), stride, height, static_cast<int>(bpp), filtered.data());
        EXPECT_EQ(filtered, filteredAsPngSays(rows, stride, bpp)) << bpp << " bytes a pixel";
    }
}

// Every bitmap fixture of every depth, as ImageMagick and netpbm wrote it,
// comes back byte for byte; black and white by Group 4, the rest by Deflate.
TEST(PictureRecord, EveryFixtureComesBackByteForByte) {
    const struct {
        const char* name;
        Method method;
    } cases[] = {
        {"im1.bmp", Method::Group4},
        {"im1small.bmp", Method::Group4},
        {"netpbm1.bmp", Method::Group4},
        {"im4.bmp", Method::FilteredDeflate},
        {"netpbm4.bmp", Method::FilteredDeflate},
        {"im8.bmp", Method::FilteredDeflate},
        {"netpbm8.bmp", Method::FilteredDeflate},
        {"im24.bmp", Method::FilteredDeflate},
        {"netpbm24.bmp", Method::FilteredDeflate},
    };
    for (const auto& c : cases) {
        const std::vector<std::uint8_t> dib = dibRecordOf(readFileBytes(fixture(c.name)));
        const std::vector<std::uint8_t> record = encode(dib);
        ASSERT_GE(record.size(), kRecordHead) << c.name;
        EXPECT_EQ(methodOf(record), c.method) << c.name;
        EXPECT_EQ(decode(record), dib) << c.name;
    }
}

// Rows that would not come back from Group 4 (bits behind the last pixel
// set), and noise no method makes smaller, still come back.
TEST(PictureRecord, PaddingBitsAndNoiseComeBack) {
    std::vector<std::uint8_t> dib = dibRecordOf(readFileBytes(fixture("im1.bmp")));
    dib.back() |= 1; // im1 is 37 pixels wide: the last byte of a row is padding
    const std::vector<std::uint8_t> padded = encode(dib);
    EXPECT_EQ(methodOf(padded), Method::FilteredDeflate);
    EXPECT_EQ(decode(padded), dib);

    std::vector<std::uint8_t> noise = dibRecordOf(readFileBytes(fixture("im24.bmp")));
    std::mt19937 random(11);
    for (std::size_t i = headOf(noise); i < noise.size(); ++i)
        noise[i] = static_cast<std::uint8_t>(random());
    const std::vector<std::uint8_t> stored = encode(noise);
    EXPECT_EQ(methodOf(stored), Method::Stored);
    EXPECT_EQ(decode(stored), noise);

    // Black-and-white noise, 64 pixels wide (no padding bits): Group 4 would
    // make it larger, Deflate does not make it smaller.
    std::vector<std::uint8_t> speckles(48);
    BitmapInfoHeader header;
    header.biSize = 40;
    header.biWidth = 64;
    header.biHeight = 300;
    header.biPlanes = 1;
    header.biBitCount = 1;
    header.biSizeImage = 8 * 300;
    header.store(speckles.data());
    for (int i = 0; i < 8 * 300; ++i)
        speckles.push_back(static_cast<std::uint8_t>(random()));
    const std::vector<std::uint8_t> plain = encode(speckles);
    EXPECT_EQ(methodOf(plain), Method::Stored);
    EXPECT_EQ(decode(plain), speckles);
}

// A 300-dpi page of black and white shrinks to a small part of itself.
TEST(PictureRecord, AScanLikePageShrinksTenfold) {
    const int width = 2480;
    const int height = 600;
    const std::vector<std::uint8_t> rows = scanLike(width, height, 1);
    std::vector<std::uint8_t> dib(48);
    BitmapInfoHeader header;
    header.biSize = 40;
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = 1;
    header.biSizeImage = static_cast<std::uint32_t>(rows.size());
    header.store(dib.data());
    dib[44] = dib[45] = dib[46] = 0xFF;
    dib.insert(dib.end(), rows.begin(), rows.end());
    const std::vector<std::uint8_t> record = encode(dib);
    EXPECT_EQ(methodOf(record), Method::Group4);
    EXPECT_LT(record.size() * 10, dib.size());
    EXPECT_EQ(decode(record), dib);
}

// Damaged records, each refused at its check: heads that lie about their
// lengths are refused before any memory is taken for the rows.
TEST(PictureRecord, DamagedRecordsAreRefused) {
    const std::vector<std::uint8_t> grey = encode(dibRecordOf(readFileBytes(fixture("im8.bmp"))));
    const std::vector<std::uint8_t> bw = encode(dibRecordOf(readFileBytes(fixture("im1.bmp"))));
    ASSERT_EQ(methodOf(bw), Method::Group4);
    using Change = void (*)(std::vector<std::uint8_t>&);
    const struct {
        const char* what;
        const std::vector<std::uint8_t>* record;
        Change change;
        const char* refusedAt;
    } cases[] = {
        {"cut in the fixed head", &grey, [](auto& r) { r.resize(12); }, "head"},
        {"cut in the stream", &grey, [](auto& r) { r.pop_back(); }, "head"},
        {"another tag", &grey, [](auto& r) { r[0] = 'X'; }, "head"},
        {"unknown method", &grey, [](auto& r) { r[4] = 3; }, "head"},
        {"black bit 2", &bw, [](auto& r) { r[5] = 2; }, "head"},
        {"reserved bytes set", &grey, [](auto& r) { r[7] = 1; }, "head"},
        {"stream longer than the file", &grey,
         [](auto& r) { storeLe32(r.data() + 16, loadLe32(r.data() + 16) + 1); }, "head"},
        {"rows claimed twice as long", &grey,
         [](auto& r) { storeLe32(r.data() + 12, loadLe32(r.data() + 12) * 2); }, "dib"},
        {"head without its colour table", &grey, [](auto& r) { storeLe32(r.data() + 8, 40); },
         "dib"},
        {"biSizeImage that disagrees", &grey,
         [](auto& r) { storeLe32(r.data() + kRecordHead + 20, 7); }, "dib"},
        {"a gigabyte of rows claimed by a short stream", &bw,
         [](auto& r) {
             storeLe32(r.data() + kRecordHead + 8, 0x08000000); // height; 8 bytes a row
             storeLe32(r.data() + kRecordHead + 20, 0x40000000);
             storeLe32(r.data() + 12, 0x40000000);
         },
         "dib"},
        {"Group 4 for 8-bit rows", &grey, [](auto& r) { r[4] = 1; }, "dib"},
        // im8 is one band: its table is one length.
        {"Deflate stream with a bad block type", &grey,
         [](auto& r) { r[kRecordHead + 40 + 4 * 256 + 4] |= 0x06; }, "stream"},
        {"Deflate stream cut inside", &grey,
         [](auto& r) {
             const std::uint32_t stream = loadLe32(r.data() + 16);
             const std::size_t start = kRecordHead + 40 + 4 * 256;
             r.erase(r.begin() + static_cast<long>(start + stream / 2), r.end());
             storeLe32(r.data() + 16, stream / 2);
             storeLe32(r.data() + start, stream / 2 - 4);
         },
         "stream"},
        {"band table longer than the stream", &grey,
         [](auto& r) {
             const std::size_t table = kRecordHead + 40 + 4 * 256;
             storeLe32(r.data() + table, loadLe32(r.data() + table) + 1);
         },
         "stream"},
        {"Group 4 stream of zeros", &bw,
         [](auto& r) { std::fill(r.begin() + kRecordHead + 48, r.end(), 0); }, "stream"},
    };
    for (const auto& c : cases) {
        std::vector<std::uint8_t> record = *c.record;
        c.change(record);
        std::string refusedAt;
        EXPECT_TRUE(decode(record, &refusedAt).empty()) << c.what;
        EXPECT_EQ(refusedAt, c.refusedAt) << c.what;
    }
}

// A picture of more rows than a band: each band filtered and compressed on
// its own, all of them back in place; a table whose lengths add up but give
// a band too few bytes for its rows is refused before that band is decoded.
TEST(PictureRecord, BandsComeBackInPlace) {
    const int width = 300;
    const int height = 600; // bands of 256, 256 and 88 rows
    std::vector<std::uint8_t> dib(40 + 4 * 256);
    BitmapInfoHeader header;
    header.biSize = 40;
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = 8;
    header.biSizeImage = static_cast<std::uint32_t>(width * height);
    header.store(dib.data());
    std::mt19937 random(7);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) // smooth above, grain below
            dib.push_back(static_cast<std::uint8_t>(y < 300 ? (x + y) / 4 : 200 + random() % 40));
    const std::vector<std::uint8_t> record = encode(dib);
    ASSERT_EQ(methodOf(record), Method::FilteredDeflate);
    const std::size_t table = kRecordHead + 40 + 4 * 256;
    const std::uint32_t lengths[3] = {loadLe32(&record[table]), loadLe32(&record[table + 4]),
                                      loadLe32(&record[table + 8])};
    EXPECT_EQ(12u + lengths[0] + lengths[1] + lengths[2], loadLe32(&record[16]));
    EXPECT_EQ(decode(record), dib);

    std::vector<std::uint8_t> lying = record;
    storeLe32(&lying[table], 1);
    storeLe32(&lying[table + 4], lengths[1] + lengths[0] - 1);
    std::string refusedAt;
    EXPECT_TRUE(decode(lying, &refusedAt).empty());
    EXPECT_EQ(refusedAt, "stream");
}
