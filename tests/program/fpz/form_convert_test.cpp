// Whole form files from portable to compressed and back: the example form
// and a form of pictures of every depth come back byte for byte; a damaged
// compressed file is refused.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "bytes_le.h"
#include "dib_layout.h"
#include "form_convert.h"
#include "picture_record.h"
#include "read_file.h"

using namespace zorvan;
using namespace zorvan::fpz;

namespace {

// Takes the characters without a terminating NUL. With iterators of char in the braces, the
// vector's range constructor is chosen, not its list one.
std::vector<std::uint8_t> bytesOf(const std::string& text) {
    return {text.begin(), text.end()};
}

// A portable form file of the fixtures' pictures, one a page, behind a
// text part of `text`.
std::vector<std::uint8_t> portableForm(const std::vector<std::string>& bitmaps,
                                       const std::string& text) {
    // The header area is always 164 bytes, zero behind its lines. The copy below checks no bounds,
    // so the lines must stay shorter than that.
    std::vector<std::uint8_t> file(164, 0);
    // Header counts the text part alone: two bitmaps and the text "t\n" give "Pages 2 Header 2".
    const std::string lines = "Pages " + std::to_string(bitmaps.size()) + " Header " +
                              std::to_string(text.size()) + "\nD\n";
    std::memcpy(file.data(), lines.data(), lines.size());
    file.insert(file.end(), text.begin(), text.end());
    for (const std::string& name : bitmaps) {
        const std::vector<std::uint8_t> bmp =
            readFileBytes(std::string(ZV_TEST_DATA_DIR) + "/bitmaps/" + name);
        // Drops the 14-byte BMP file header and with it the offset of the pixels, so the rows must
        // follow the colour table directly.
        std::vector<std::uint8_t> dib(bmp.begin() + 14, bmp.end());
        BitmapInfoHeader header = BitmapInfoHeader::load(dib.data());
        // Needs a positive biHeight: a negative one, as top-down bitmaps have, would turn into a
        // huge size in the cast.
        const std::size_t rows =
            static_cast<std::size_t>(dibStride(header.biWidth, header.biBitCount)) *
            static_cast<std::size_t>(header.biHeight);
        // Cuts off whatever follows the last row, since the next page's DIB has to begin right
        // there.
        dib.resize(40 + 4 * static_cast<std::size_t>(getNumColors(header)) + rows);
        // BMP files may leave biSizeImage 0 for uncompressed rows. The header is a copy, so the
        // change reaches the file only through store().
        header.biSizeImage = static_cast<std::uint32_t>(rows);
        header.store(dib.data());
        file.insert(file.end(), dib.begin(), dib.end());
    }
    return file;
}

} // namespace

TEST(FormConvert, TheExampleFormComesBackByteForByte) {
    const std::vector<std::uint8_t> portable =
        readFileBytes(std::string(ZV_SOURCE_DIR) + "/examples/antrag.fpo");
    // Guards the comparisons below against a missing or shortened example.
    ASSERT_GT(portable.size(), 900000u);
    const auto compressed = compressFormFile(portable, kFormLevel);
    ASSERT_TRUE(compressed.has_value());
    EXPECT_LT(compressed->size() * 4, portable.size());
    // Header area and text part are the portable file's.
    EXPECT_EQ(std::memcmp(compressed->data(), portable.data(), 164 + 971), 0);
    const auto back = expandFormFile(*compressed);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, portable);
}

// The empty list gives a file that ends with its text part, 164 + 15 bytes, and has no records.
TEST(FormConvert, PicturesOfEveryDepthAndNoneComeBack) {
    for (const auto& pages :
         std::vector<std::vector<std::string>>{{"im1.bmp", "im4.bmp", "im8.bmp", "im24.bmp"},
                                               {"netpbm1.bmp", "netpbm24.bmp", "im1small.bmp"},
                                               {}}) {
        const std::vector<std::uint8_t> portable = portableForm(pages, "some text part\n");
        const auto compressed = compressFormFile(portable, kFormLevel);
        ASSERT_TRUE(compressed.has_value());
        const auto back = expandFormFile(*compressed);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, portable);
    }
}

TEST(FormConvert, DamagedFilesAreRefused) {
    const auto good = compressFormFile(portableForm({"im8.bmp", "im1.bmp"}, "t\n"), kFormLevel);
    ASSERT_TRUE(good.has_value());
    // The 2 is the length of the text "t\n" and must change with it.
    const std::size_t first = 164 + 2; // the first record
    // A record is its fixed head, the DIB head whose length stands at offset 8, and the stream
    // whose length stands at offset 16.
    const std::size_t second = first + kRecordHead + loadLe32(good->data() + first + 8) +
                               loadLe32(good->data() + first + 16);
    using Change = void (*)(std::vector<std::uint8_t>&, std::size_t, std::size_t);
    // Each change gets the file and the offsets of both records. The lambdas must capture nothing
    // to convert to the plain function pointer.
    const struct {
        const char* what;
        Change change;
    } cases[] = {
        {"header area cut", [](auto& f, auto, auto) { f.resize(100); }},
        {"text part longer than the file",
         [](auto& f, auto, auto) { std::memcpy(f.data(), "Pages 2 Header 9999999", 22); }},
        {"cut in the first record", [](auto& f, auto a, auto) { f.resize(a + 30); }},
        {"cut in the second record's head", [](auto& f, auto, auto b) { f.resize(b + 5); }},
        {"stray bytes behind the last record", [](auto& f, auto, auto) { f.push_back(0); }},
        {"first stream claimed a byte shorter",
         [](auto& f, auto a, auto) {
             // The second record is then looked for one byte before its real start.
             storeLe32(f.data() + a + 16, loadLe32(f.data() + a + 16) - 1);
         }},
        {"second record's DIB head changed",
         [](auto& f, auto, auto b) { f[b + kRecordHead + 4] ^= 0x10; }},
        {"a byte of the first stream flipped",
         [](auto& f, auto a, auto) { f[a + kRecordHead + 40 + 4 * 256 + 4] ^= 0x06; }},
    };
    for (const auto& c : cases) {
        // A fresh copy for each case keeps the damage single and both offsets valid.
        std::vector<std::uint8_t> file = *good;
        c.change(file, first, second);
        EXPECT_FALSE(expandFormFile(file).has_value()) << c.what;
    }
    // These 17 bytes end inside the 164-byte header area, so compressing refuses them too.
    EXPECT_FALSE(compressFormFile(bytesOf("Pages 1 Header 0\n"), kFormLevel).has_value());
}
