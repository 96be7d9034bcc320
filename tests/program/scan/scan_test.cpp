// Page images from scans: PNG, JPEG, TIFF and PDF files written by ImageMagick
// and img2pdf, recognised by their content, turned into the DIB a page image
// holds at the depth their colours need and the resolution their files state;
// damaged files refused with a message; the pages of a file and the paper
// format a scan fits.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <zlib.h>

#include "child_process.h"
#include "image.h"
#include "image_helpers.h"
#include "image_memory.h"
#include "scan_format.h"
#include "scan_paper.h"
#include "scanimage.h"
#include "scripted_messages.h"
#include "temp_dir.h"

using namespace zorvan;

using namespace testimg;

namespace {

std::string scan(const std::string& name) {
    return std::string(ZV_TEST_DATA_DIR) + "/scans/" + name;
}

// Picture `page` of the file at `path`, read as the compose dialog reads it:
// its header first, its pixels later from the opened file.
std::unique_ptr<Image> load(const std::string& path, int page, Progress& meter, int* result) {
    // A file whose header cannot be read leaves *result untouched. Callers therefore start it at
    // -9, a value no test expects, so that a read which never took place cannot pass for a
    // finished one.
    std::unique_ptr<Image> image(processPageHeader(path.c_str(), page));
    if (image == nullptr)
        return nullptr;
    // The header was read by path, while the pixels come from a descriptor opened only now. The
    // image is returned even when readImage() fails or is cancelled, so that a caller can check
    // both the result and complete().
    const int file = ::open(path.c_str(), O_RDONLY);
    *result = image->readImage(file, meter);
    ::close(file);
    return image;
}

// The worst single channel counts, not the sum: {10, 20, 30} against {12, 19, 25} differs by 2, 1
// and 5 and gives 5. This is the measure RealScan::tolerance is stated in.
int channelDistance(const Rgb& a, const Rgb& b) {
    int most = 0;
    for (int i = 0; i < 3; ++i)
        most = std::max(most, std::abs(a[i] - b[i]));
    return most;
}

// The largest difference of a channel between the DIB and the truth file.
int largestDifference(const std::uint8_t* dib, const Truth& truth) {
    // The loops run over the size of the truth picture, whose pixels lie row after row without
    // padding. The DIB must be at least that large, so a caller has to compare the sizes first.
    int most = 0;
    for (int y = 0; y < truth.height; ++y)
        for (int x = 0; x < truth.width; ++x)
            most = std::max(
                most, channelDistance(dibPixel(dib, x, y), truth.pixels[y * truth.width + x]));
    return most;
}

// The message text is in a single-byte encoding, where \xe4 is one letter. The literal is split
// after it because a hex escape takes in every hex digit that follows, and the "d" of the next
// word is one.
const char* const kDamaged = "ist besch\xe4"
                             "digt oder in einer Form gespeichert";

} // namespace

TEST(ScanKind, TheContentDecidesNotTheName) {
    struct Case {
        const char* name;
        ScanKind kind;
    };
    // scan.bmp counts as a PNG despite its ending, and damaged.pdf is still a PDF: finding the
    // kind does not tell whether the file can be read.
    for (const Case& c : {Case{"png8grey.png", ScanKind::png}, Case{"scan.bmp", ScanKind::png},
                          Case{"jpeg24.jpg", ScanKind::jpeg}, Case{"tiffg4.tif", ScanKind::tiff},
                          Case{"pdfjpeg.pdf", ScanKind::pdf}, Case{"damaged.pdf", ScanKind::pdf}}) {
        const auto bytes = readFileBytes(scan(c.name));
        EXPECT_EQ(scanKindOf(bytes), c.kind) << c.name;
    }
    EXPECT_EQ(scanKindOf(readFileBytes(fixture("im8.bmp"))), ScanKind::none);
    // A little-endian TIFF starts with "II" and the number 42. The 43 here marks BigTIFF, which
    // has another layout and must not be taken for a TIFF.
    const std::vector<std::uint8_t> bigTiff = {'I', 'I', 43, 0, 8, 0, 0, 0};
    EXPECT_EQ(scanKindOf(bigTiff), ScanKind::none);
    // The two bytes that open a JPEG are not enough by themselves, and so short an input must give
    // an answer too.
    EXPECT_EQ(scanKindOf(std::vector<std::uint8_t>{0xff, 0xd8}), ScanKind::none);

    // A PNG named as a bitmap is read as the PNG it is; a bitmap stays one.
    std::unique_ptr<Image> png(Image::processHeader(scan("scan.bmp").c_str()));
    // A dynamic_cast of a null pointer is null as well, so this check also fails if no header was
    // recognised.
    EXPECT_NE(dynamic_cast<ScanImage*>(png.get()), nullptr);
    std::unique_ptr<Image> bmp(Image::processHeader(fixture("im8.bmp").c_str()));
    EXPECT_NE(dynamic_cast<BMImage*>(bmp.get()), nullptr);
}

// One row of the table below: a page of a file and what has to come out of it. Pages count from 0.
struct RealScan {
    const char* name;
    int page;
    const char* truth;
    // The depth of the resulting DIB, not that of the file: png24.png is expected with 8 bits,
    // pngrich.png with 24.
    int bits;
    int width, height;
    // Both are 0 where no resolution is expected, as for jpegnodensity.jpg.
    int xPelsPerMeter, yPelsPerMeter;
    int tolerance; // per channel: 0 for lossless files
};

// GoogleTest finds this function by the type of its argument, so it has to stay in the namespace
// of RealScan. A failing row is then shown as "pdf3pages.pdf#1" instead of as raw bytes.
void PrintTo(const RealScan& c, std::ostream* out) {
    *out << c.name << "#" << c.page;
}

class RealScans : public ::testing::TestWithParam<RealScan> {};

TEST_P(RealScans, BecomeTheDibTheirColoursNeedAtTheirResolution) {
    const RealScan& c = GetParam();
    platform::ScriptedMessages boxes;
    SilentProgress meter;
    int result = -9;
    const auto image = load(scan(c.name), c.page, meter, &result);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getWidth(), c.width);
    EXPECT_EQ(image->getHeight(), c.height);
    EXPECT_EQ(image->getHRes(), c.xPelsPerMeter);
    EXPECT_EQ(image->getVRes(), c.yPelsPerMeter);
    // From here on the bytes of the DIB are looked at, so a failed read has to end the test
    // instead of only being noted.
    ASSERT_EQ(result, 0);
    EXPECT_TRUE(boxes.shown().empty());
    ASSERT_EQ(image->complete(), 1);

    // The header inside the DIB is compared with the same numbers as the getters above, because
    // the two could drift apart.
    const BitmapInfoHeader h = BitmapInfoHeader::load(image->dibBytes());
    EXPECT_EQ(h.biBitCount, c.bits);
    EXPECT_EQ(h.biWidth, c.width);
    EXPECT_EQ(h.biHeight, c.height);
    EXPECT_EQ(h.biXPelsPerMeter, c.xPelsPerMeter);
    EXPECT_EQ(h.biYPelsPerMeter, c.yPelsPerMeter);
    EXPECT_EQ(h.biCompression, 0u);
    EXPECT_EQ(image->dibByteCount(), image->dibSize());
    // The colour table starts behind the 40 bytes of the header with 4 bytes an entry, so entry
    // 200 lies at byte 840. Only the first byte of an entry, its blue, is compared. An 8-bit
    // picture that states another number of colours is not held to the ramp.
    if (c.bits == 8 && h.biClrUsed == 256) {
        // A grey picture's table is the grey ramp.
        for (int i = 0; i < 256; ++i)
            EXPECT_EQ(image->dibBytes()[40 + 4 * i], i);
    }

    const Truth truth = readTruth(scan(c.truth));
    // Equal sizes are a condition for largestDifference(), which would otherwise read beyond the
    // rows of the DIB.
    ASSERT_EQ(truth.width, c.width);
    ASSERT_EQ(truth.height, c.height);
    EXPECT_LE(largestDifference(image->dibBytes(), truth), c.tolerance);
}

// Dots per inch divided by 0.0254: 300 gives 11811.02 and 200 gives 7874.02. For 150 it is
// 5905.51, which is 5905 when cut off and 5906 when rounded. That is why rows for the same 150 dpi
// differ by one below.
constexpr int k300 = 11811; // pixels per metre of 300 dpi
constexpr int k200 = 7874;
constexpr int k150 = 5905; // as ImageMagick writes 150 dpi into pHYs

// Lossless rows have to match exactly or within 1, where values may be rounded; JPEG data gets 6,
// or 8 in pdfjpeg.pdf. png8grey.png has two different resolutions, so mixing up the axes would
// show. The PDF rows use the truth files of the single pictures: a scan must look the same whether
// it comes alone or inside a PDF.
INSTANTIATE_TEST_SUITE_P(
    ImageMagick, RealScans,
    ::testing::Values(
        RealScan{"png1.png", 0, "png1.truth.ppm", 1, 37, 23, k300, k300, 0},
        RealScan{"png8grey.png", 0, "png8grey.truth.ppm", 8, 37, 23, k200, 3937, 0},
        RealScan{"png16grey.png", 0, "png16grey.truth.ppm", 8, 37, 23, 0, 0, 1},
        RealScan{"pngpalette.png", 0, "pngpalette.truth.ppm", 8, 37, 23, k150, k150, 0},
        RealScan{"png24.png", 0, "png24.truth.ppm", 8, 37, 23, k150, k150, 0},
        RealScan{"pngrich.png", 0, "pngrich.truth.ppm", 24, 37, 23, k150, k150, 0},
        RealScan{"png48.png", 0, "png48.truth.ppm", 24, 37, 23, k150, k150, 1},
        RealScan{"pngalpha.png", 0, "pngalpha.truth.ppm", 8, 37, 23, k150, k150, 1},
        RealScan{"jpeg24.jpg", 0, "jpeg24.truth.ppm", 24, 37, 23, k200, k200, 6},
        RealScan{"jpeggrey.jpg", 0, "jpeggrey.truth.ppm", 8, 37, 23, 4000, 4000, 6},
        RealScan{"jpegnodensity.jpg", 0, "jpegnodensity.truth.ppm", 24, 37, 23, 0, 0, 6},
        RealScan{"tiffg4.tif", 0, "tiffg4.truth.ppm", 1, 37, 23, k300, k300, 0},
        RealScan{"tifflzwgrey.tif", 0, "tifflzwgrey.truth.ppm", 8, 37, 23, k300, k300, 0},
        RealScan{"tiffzip48.tif", 0, "tiffzip48.truth.ppm", 24, 37, 23, 8000, 8000, 1},
        RealScan{"tiffpackbits16.tif", 0, "tiffpackbits16.truth.ppm", 8, 37, 23, 5906, 5906, 1},
        RealScan{"tiffnone24.tif", 0, "tiffnone24.truth.ppm", 8, 37, 23, 5906, 5906, 0},
        RealScan{"tiffjpeg.tif", 0, "tiffjpeg.truth.ppm", 24, 37, 23, 5906, 5906, 6},
        RealScan{"tiff2pages.tif", 1, "tiff2pages-2.truth.ppm", 8, 20, 10, 3937, 3937, 0},
        // PDF pages that are one scan each, at the scan's own resolution.
        RealScan{"pdfjpeg.pdf", 0, "jpeg24.truth.ppm", 24, 37, 23, k200, k200, 8},
        RealScan{"pdf3pages.pdf", 0, "png24.truth.ppm", 8, 37, 23, 5906, 5906, 1},
        RealScan{"pdf3pages.pdf", 1, "jpeggrey.truth.ppm", 8, 37, 23, 3780, 3780, 6},
        RealScan{"pdf3pages.pdf", 2, "png1.truth.ppm", 1, 37, 23, k300, k300, 0}));

TEST(ScanPdf, APageThatIsNoScanIsRenderedAt300Dpi) {
    platform::ScriptedMessages boxes;
    SilentProgress meter;
    int result = -9;
    // 2 x 3 cm with a picture of 1 x 1 cm in its middle.
    const auto image = load(scan("pdfdrawn.pdf"), 0, meter, &result);
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(result, 0);
    EXPECT_TRUE(boxes.shown().empty());
    const BitmapInfoHeader h = BitmapInfoHeader::load(image->dibBytes());
    // At 300 dpi, 20 mm are 236.2 pixels and 30 mm are 354.3, both brought down to whole pixels.
    EXPECT_EQ(h.biWidth, 236);
    EXPECT_EQ(h.biHeight, 354);
    EXPECT_EQ(h.biXPelsPerMeter, k300);
    EXPECT_EQ(h.biYPelsPerMeter, k300);
    // White paper around the picture, the picture's colours in its middle.
    EXPECT_EQ(dibPixel(image->dibBytes(), 5, 5), (Rgb{255, 255, 255}));
    // This point lies near the corner opposite to the first one. The next point, 118 and 177, is
    // the exact middle of 236 x 354, well inside the picture, which is about 118 pixels wide and
    // high.
    EXPECT_EQ(dibPixel(image->dibBytes(), 230, 348), (Rgb{255, 255, 255}));
    EXPECT_NE(dibPixel(image->dibBytes(), 118, 177), (Rgb{255, 255, 255}));
}

TEST(ScanPages, FilesTellTheirPicturesAndInsertingStopsAtTheLastPage) {
    platform::ScriptedMessages boxes;
    EXPECT_EQ(picturePagesOf(scan("pdf3pages.pdf").c_str()), 3);
    EXPECT_EQ(picturePagesOf(scan("tiff2pages.tif").c_str()), 2);
    EXPECT_EQ(picturePagesOf(scan("pdfjpeg.pdf").c_str()), 1);
    EXPECT_EQ(picturePagesOf(scan("jpeg24.jpg").c_str()), 1);
    EXPECT_EQ(picturePagesOf(fixture("im8.bmp").c_str()), 1);
    EXPECT_EQ(picturePagesOf(fixture("im8.pcx").c_str()), 1);
    // 0 is the answer for a file that gives no picture, for a missing file and for a null path.
    // None of them may bring up a box, which the check of boxes below makes sure of.
    EXPECT_EQ(picturePagesOf(fixture("os2.bmp").c_str()), 0);
    EXPECT_EQ(picturePagesOf(scan("missing.pdf").c_str()), 0);
    EXPECT_EQ(picturePagesOf(nullptr), 0);
    EXPECT_TRUE(boxes.shown().empty());

    // No fourth page, and no second page of a bitmap.
    EXPECT_EQ(processPageHeader(scan("pdf3pages.pdf").c_str(), 3), nullptr);
    // Pages count from 0, so 3 is one past the end of this file. A negative page is refused in the
    // same way.
    EXPECT_EQ(processPageHeader(scan("pdf3pages.pdf").c_str(), -1), nullptr);
    EXPECT_EQ(processPageHeader(fixture("im8.bmp").c_str(), 1), nullptr);

    struct Case {
        int first, pictures, pages, filled;
    };
    // Filling stops at the last page: three pictures from page 8 of 10 take pages 8 and 9, and the
    // third is left out, which gives 2. A first page of 10 is already past the end, and like -1 it
    // fills nothing.
    for (const Case& c :
         {Case{7, 3, 10, 3}, Case{8, 3, 10, 2}, Case{9, 3, 10, 1}, Case{0, 12, 10, 10},
          Case{0, 1, 10, 1}, Case{10, 3, 10, 0}, Case{-1, 3, 10, 0}, Case{3, 0, 10, 0}})
        EXPECT_EQ(pagesFilled(c.first, c.pictures, c.pages), c.filled)
            << c.first << " " << c.pictures;
}

TEST(ScanFaults, DamagedFilesGetAMessageNeverACrash) {
    struct Case {
        const char* name;
        const char* text; // the box reading the pixels shows; null: no header
    };
    // Only the damaged PNG still has a readable header, so it fails later, at its pixels. The
    // other three are turned away at the header.
    for (const Case& c : {Case{"damaged.png", "Die PNG-Datei "}, Case{"damaged.jpg", nullptr},
                          Case{"damaged.tif", nullptr}, Case{"damaged.pdf", nullptr}}) {
        platform::ScriptedMessages boxes;
        SilentProgress meter;
        int result = -9;
        const auto image = load(scan(c.name), 0, meter, &result);
        if (c.text == nullptr) {
            // A refused header is reported by the null pointer alone; no box is shown at that
            // stage.
            EXPECT_EQ(image, nullptr) << c.name;
            EXPECT_TRUE(boxes.shown().empty()) << c.name;
            continue;
        }
        ASSERT_NE(image, nullptr) << c.name;
        // This result goes together with a box already shown, hence the check for exactly one.
        EXPECT_EQ(result, kReadFailedReported) << c.name;
        EXPECT_EQ(image->complete(), 0);
        ASSERT_EQ(boxes.shown().size(), 1u) << c.name;
        // rfind() with position 0 can match only at the very start, so this is a test for a
        // prefix. Together with the next check it leaves open what stands between the two pieces
        // of text.
        EXPECT_EQ(boxes.last().text.rfind(c.text, 0), 0u) << boxes.last().text;
        EXPECT_NE(boxes.last().text.find(kDamaged), std::string::npos) << boxes.last().text;
        EXPECT_EQ(boxes.last().icon, platform::BoxIcon::Exclamation);
    }
}

TEST(ScanFaults, ALockedPdfIsNamedAsSuch) {
    platform::ScriptedMessages boxes;
    SilentProgress meter;
    int result = -9;
    const auto image = load(scan("pdflocked.pdf"), 0, meter, &result);
    // A locked PDF passes the header step. It is refused when the pixels are read, with a text of
    // its own instead of the one for damaged files.
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(result, kReadFailedReported);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.last().text, "Die PDF-Datei ist durch ein Kennwort gesch\xfctzt.\nEs k\xf6"
                                 "nnen nur ungesch\xfctzte PDF-Dateien gelesen werden.");
}

TEST(ScanFaults, AFileThatChangedSinceItsHeaderGetsItsMessage) {
    TempDir dir;
    const std::string path = dir.write("scan.png", readFileBytes(scan("png24.png")));
    // load() cannot be used here, because the file has to change between the header step and the
    // reading of the pixels.
    std::unique_ptr<Image> image(Image::processHeader(path.c_str()));
    ASSERT_NE(image, nullptr);
    // The same path now holds other bytes, so what the header step found no longer describes the
    // file. Reading must notice this from the content it gets.
    dir.write("scan.png", readFileBytes(scan("damaged.png")));
    platform::ScriptedMessages boxes;
    SilentProgress meter;
    const int file = ::open(path.c_str(), O_RDONLY);
    EXPECT_EQ(image->readImage(file, meter), kReadFailedReported);
    ::close(file);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_NE(boxes.last().text.find(kDamaged), std::string::npos);
}

TEST(ScanFaults, ASideLongerThanTheAdaptationStepsThroughIsTooLarge) {
    TempDir dir;
    const std::string path = dir.file("wide.png");
    // At one bit a pixel this picture needs less than 18 KB, so it is refused for its width and
    // not for a real lack of memory, although the message speaks of memory.
    QImage wide(70000, 2, QImage::Format_Mono);
    // A new QImage holds undefined pixels until it is filled.
    wide.fill(1);
    ASSERT_TRUE(wide.save(QString::fromStdString(path), "png"));
    platform::ScriptedMessages boxes;
    SilentProgress meter;
    int result = -9;
    const auto image = load(path, 0, meter, &result);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(result, kReadFailedReported);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_NE(boxes.last().text.find("Speicher"), std::string::npos) << boxes.last().text;
}

// A PNG of `width` x `height` pixels in all grey levels at 300 dpi, written
// row by row (a picture of hundreds of megabytes costs no more memory than
// a row).
std::vector<std::uint8_t> greyPng(std::uint32_t width, std::uint32_t height) {
    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // PNG stores its numbers with the highest byte first: 11811 becomes 00 00 2E 23.
    const auto be32 = [&](std::vector<std::uint8_t>& out, std::uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8)
            out.push_back(static_cast<std::uint8_t>(v >> shift));
    };
    // The length counts the data alone, while the checksum covers the type and the data but not
    // the length. Type and data are therefore joined in one body first. An empty chunk such as
    // IEND still takes 12 bytes.
    const auto chunk = [&](const char* type, const std::vector<std::uint8_t>& data) {
        be32(png, static_cast<std::uint32_t>(data.size()));
        std::vector<std::uint8_t> body(type, type + 4);
        body.insert(body.end(), data.begin(), data.end());
        png.insert(png.end(), body.begin(), body.end());
        be32(png,
             static_cast<std::uint32_t>(::crc32(0, body.data(), static_cast<uInt>(body.size()))));
    };
    std::vector<std::uint8_t> header;
    be32(header, width);
    be32(header, height);
    header.insert(header.end(), {8, 0, 0, 0, 0}); // 8-bit grey, no interlace
    chunk("IHDR", header);
    std::vector<std::uint8_t> density;
    be32(density, 11811); // 300 dpi
    be32(density, 11811);
    density.push_back(1); // per metre
    // This chunk has to stand before the first IDAT to be valid.
    chunk("pHYs", density);

    // The zeroed structure matters: deflateInit() reads the allocator fields, and null there
    // selects zlib's own. Level 1 favours speed over size.
    z_stream z{};
    deflateInit(&z, 1);
    // Each PNG row is led by a byte naming its filter, hence one byte more than the width.
    std::vector<std::uint8_t> row(width + 1), data, out(1 << 16);
    row[0] = 0; // filter "None"
    // The values wrap at 256, so x = 36 gives 252 and x = 37 gives 3. As 7 is odd, any 256
    // neighbouring pixels hold all 256 levels, and the picture cannot do with fewer than 8 bits.
    for (std::uint32_t x = 0; x < width; ++x)
        row[x + 1] = static_cast<std::uint8_t>(x * 7);
    for (std::uint32_t y = 0; y < height; ++y) {
        z.next_in = row.data();
        z.avail_in = static_cast<uInt>(row.size());
        // Only the last row may finish the stream; finishing earlier would end the picture there.
        const int flush = y + 1 == height ? Z_FINISH : Z_NO_FLUSH;
        // A completely filled output buffer may mean that more is waiting, so deflate() is called
        // again until it leaves room. Only the part it has written is appended.
        do {
            z.next_out = out.data();
            z.avail_out = static_cast<uInt>(out.size());
            deflate(&z, flush);
            data.insert(data.end(), out.data(), out.data() + (out.size() - z.avail_out));
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    chunk("IDAT", data);
    chunk("IEND", {});
    return png;
}

// A scan of 14000 x 19800 grey pixels (a large plan at 300 dpi) needs a DIB
// of 277,201,064 bytes: it is read when the memory is there, and when it is
// not there the user hears it once, as a lack of memory.
TEST(ScanMemory, AHugeScanTakesWhatItNeedsAndALackOfMemoryIsOneMessage) {
    TempDir dir;
    const std::string path = dir.write("plan.png", greyPng(14000, 19800));
    {
        // The block ends the life of this image before the child process starts, so the child does
        // not begin with the large DIB still in use.
        platform::ScriptedMessages boxes;
        SilentProgress meter;
        int result = -9;
        const auto image = load(path, 0, meter, &result);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(result, 0);
        EXPECT_TRUE(boxes.shown().empty()) << boxes.last().text;
        EXPECT_EQ(image->complete(), 1);
        EXPECT_EQ(image->getWidth(), 14000);
        EXPECT_EQ(image->getHeight(), 19800);
        // 14000 is a multiple of 4, so the rows need no padding: 14000 x 19800 = 277,200,000
        // bytes, plus 40 for the header and 1024 for 256 colours.
        EXPECT_EQ(image->dibByteCount(), 277201064u);
    }
#if defined(__SANITIZE_ADDRESS__)
    // Skipping leaves the test here, so the successful read above is still checked under the
    // sanitizer.
    GTEST_SKIP() << "the address sanitizer needs more address space than the limit leaves";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
    GTEST_SKIP() << "the sanitizer needs more address space than the limit leaves";
#endif
#endif
    // A process whose address space ends 100 MB above what it uses (the
    // block kept from the read above given back first).
    const std::string outcome = child_process::runInChild([&] {
        // This has to come before the measuring. A block still kept would count as used space and
        // could serve for the next DIB, so that the limit would not be felt.
        releaseKeptImageMemory();
        long pages = 0;
        // The first number in statm is the size of the whole address space in pages. If it cannot
        // be read, pages stays 0 and the child reports "no limit", which fails the comparison at
        // the end.
        if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(statm, "%ld", &pages) != 1)
                pages = 0;
            std::fclose(statm);
        }
        // With 50,000 pages in use this is 204,800,000 + 104,857,600 bytes. The room left is well
        // below the 277,201,064 the DIB needs, but enough for the smaller work of reading.
        const rlim_t limit = static_cast<rlim_t>(pages) * 4096 + (100u << 20);
        const rlimit space{limit, limit};
        // The limit holds for the whole process and the hard limit is lowered too, which is why
        // this runs in a child: later tests keep their memory.
        if (pages == 0 || ::setrlimit(RLIMIT_AS, &space) != 0)
            return std::string("no limit");
        platform::ScriptedMessages boxes;
        SilentProgress meter;
        int result = -9;
        const auto image = load(path, 0, meter, &result);
        // The child answers with one string, the result followed by each box after a "|". The
        // exact comparison below thus also fails if a second message appears.
        std::string said = std::to_string(result);
        for (const auto& box : boxes.shown())
            said += "|" + box.text;
        return said;
    });
    EXPECT_EQ(outcome,
              std::to_string(kReadFailedReported) + "|Nicht genug Speicher f\xfcr 277201064 Bytes");
}

TEST(ScanMeter, ReadingCanBeCancelled) {
    platform::ScriptedMessages boxes;
    RecordingProgress meter(1);
    int result = -9;
    const auto image = load(scan("png24.png"), 0, meter, &result);
    ASSERT_NE(image, nullptr);
    // Cancelling has a result of its own, 1, apart from success and from a reported failure. The
    // picture stays incomplete and no box appears, since nothing went wrong.
    EXPECT_EQ(result, 1);
    EXPECT_EQ(image->complete(), 0);
    EXPECT_TRUE(boxes.shown().empty());
}

TEST(ScanPaper, AScanShowsTheNamedFormatItFitsWithin2Mm) {
    std::list<std::unique_ptr<NamedParameter>> formats;
    // Sizes with Unit::cm are given here in whole millimetres, those with Unit::inch in hundredths
    // of an inch: 850 is 8.5 inches or 215.9 mm.
    formats.push_back(std::make_unique<NamedParameter>(Unit::cm, 210, 297, "DINA4"));
    formats.push_back(std::make_unique<NamedParameter>(Unit::cm, 148, 210, "DINA5"));
    formats.push_back(std::make_unique<NamedParameter>(Unit::inch, 850, 1100, "Letter"));
    // This entry lies within 2 mm of DINA4, so that some sizes fit both and the choice between
    // them is tested.
    formats.push_back(std::make_unique<NamedParameter>(Unit::cm, 210, 295, "DINA4 alt"));
    struct Case {
        double width, height;
        const char* name; // null: none fits
    };
    // The limit is included and holds for each side: 212 x 299 is 2 mm off DINA4 both ways and
    // fits, 212.1 does not. 208 x 295.5 fits both A4 entries, but the second is nearer in height
    // and wins although it is listed later. 297 x 210 fits none, as sides are not swapped.
    for (const Case& c :
         {Case{210, 297, "DINA4"}, Case{209.97, 297.01, "DINA4"}, Case{212, 299, "DINA4"},
          Case{208, 295.5, "DINA4 alt"}, Case{212.1, 297, nullptr}, Case{297, 210, nullptr},
          Case{215.9, 279.4, "Letter"}, Case{148.5, 209, "DINA5"}, Case{100, 100, nullptr}}) {
        // Where a name is expected but nothing matches, "(none)" is compared in its place, so the
        // case is reported instead of a null pointer being followed.
        const NamedParameter* match = matchingPaper({c.width, c.height}, formats);
        if (c.name == nullptr)
            EXPECT_EQ(match, nullptr) << c.width << " x " << c.height;
        else
            EXPECT_STREQ(match ? match->name : "(none)", c.name) << c.width << " x " << c.height;
    }

    // Sizes from the files: an A4 page scanned at 300 dpi, a PDF page's own
    // size, and nothing for a file without a resolution.
    TempDir dir;
    const std::string a4 = dir.file("a4.png");
    // This needs ImageMagick's convert on the machine that runs the test; without it the test
    // stops here.
    ASSERT_EQ(std::system(("convert -size 2480x3508 xc:white -units PixelsPerInch -density 300 "
                           "-monochrome " +
                           a4)
                              .c_str()),
              0);
    std::unique_ptr<Image> image(Image::processHeader(a4.c_str()));
    ASSERT_NE(image, nullptr);
    // Only the header has been processed so far: the physical size is known without reading any
    // pixels.
    const auto size = physicalSize(*image);
    ASSERT_TRUE(size.has_value());
    // 2480 pixels at 11811 per metre are 209.97 mm, and 3508 are 297.01 mm.
    EXPECT_NEAR(size->widthMm, 209.97, 0.01);
    EXPECT_NEAR(size->heightMm, 297.01, 0.01);
    EXPECT_STREQ(matchingPaper(*size, formats)->name, "DINA4");

    std::unique_ptr<Image> pdf(Image::processHeader(scan("pdfdrawn.pdf").c_str()));
    ASSERT_NE(pdf, nullptr);
    const auto pdfSize = physicalSize(*pdf);
    ASSERT_TRUE(pdfSize.has_value());
    // The size comes from the page itself. Worked out from the 236 pixels of the rendered page it
    // would be 19.98 mm, outside the tolerance.
    EXPECT_NEAR(pdfSize->widthMm, 20.0, 0.01);
    EXPECT_NEAR(pdfSize->heightMm, 30.0, 0.01);

    std::unique_ptr<Image> bare(Image::processHeader(scan("png16grey.png").c_str()));
    ASSERT_NE(bare, nullptr);
    // Without a resolution there is no size at all, instead of a size of zero that could be
    // compared with the formats.
    EXPECT_FALSE(physicalSize(*bare).has_value());
    std::unique_ptr<Image> bitmap(Image::processHeader(fixture("im8.bmp").c_str()));
    ASSERT_NE(bitmap, nullptr);
    ASSERT_TRUE(physicalSize(*bitmap).has_value());
    EXPECT_NEAR(physicalSize(*bitmap)->widthMm, 37 * 1000.0 / 11811, 0.01);
}

TEST(ScanFilters, AllPicturesComeFirstThenTheStringTable) {
    const platform::FileFilters filters = pictureFilters();
    // The entries 0 to 2 are read below, so a shorter list has to end the test first.
    ASSERT_GE(filters.size(), 3u);
    EXPECT_EQ(filters[0].description, "Bilder (*.bmp *.pcx *.png *.jpg *.jpeg *.tif *.tiff *.pdf)");
    // The pattern separates its endings with semicolons, the description shown to the user with
    // spaces; both have to name the same endings.
    EXPECT_EQ(filters[0].pattern, "*.bmp;*.pcx;*.png;*.jpg;*.jpeg;*.tif;*.tiff;*.pdf");
    EXPECT_EQ(filters[1].description, "Bitmap (*.bmp)");
    EXPECT_EQ(filters[1].pattern, "*.bmp");
    EXPECT_EQ(filters[2].description, "Alle (*.*)");
}
