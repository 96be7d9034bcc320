// Page images from bitmap files: recognising BMP and PCX files, reading the
// pixels of real bitmaps, refusing what cannot be shown, colour tables.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

#include "image.h"
#include "image_helpers.h"
#include "scripted_messages.h"

using namespace zorvan;

using namespace testimg;

namespace {

struct Opened {
    explicit Opened(const std::string& path) : fd(::open(path.c_str(), O_RDONLY)) {}
    ~Opened() {
        if (fd >= 0)
            ::close(fd);
    }
    int fd;
};

// Reads a bitmap file through processHeader and readImage.
std::unique_ptr<Image> load(const std::string& path, Progress& meter, int* result) {
    std::unique_ptr<Image> image(Image::processHeader(path.c_str()));
    if (image == nullptr)
        return nullptr;
    Opened file(path);
    *result = image->readImage(file.fd, meter);
    return image;
}

} // namespace

struct RealBitmap {
    const char* name;
    int bits;
    int width, height;
    int hres, vres;
};

class RealBitmaps : public ::testing::TestWithParam<RealBitmap> {};

TEST_P(RealBitmaps, ReadPixelsAsTheWriterMeantThem) {
    const RealBitmap& c = GetParam();
    platform::ScriptedMessages boxes;
    SilentProgress meter;
    int result = -9;
    auto image = load(fixture(std::string(c.name) + ".bmp"), meter, &result);
    ASSERT_NE(image, nullptr);
    ASSERT_NE(dynamic_cast<BMImage*>(image.get()), nullptr);
    EXPECT_EQ(image->getWidth(), c.width);
    EXPECT_EQ(image->getHeight(), c.height);
    EXPECT_EQ(image->getHRes(), c.hres);
    EXPECT_EQ(image->getVRes(), c.vres);
    ASSERT_EQ(result, 0);
    EXPECT_EQ(image->complete(), 1);
    EXPECT_TRUE(boxes.shown().empty());

    const BitmapInfoHeader h = BitmapInfoHeader::load(image->dibBytes());
    EXPECT_EQ(h.biBitCount, c.bits);
    const Truth truth = readTruth(fixture(std::string(c.name) + ".truth.ppm"));
    ASSERT_EQ(truth.width, c.width);
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
            ASSERT_EQ(dibPixel(image->dibBytes(), x, y), truth.pixels[y * c.width + x])
                << c.name << " at " << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(ImageMagickAndNetpbm, RealBitmaps,
                         ::testing::Values(RealBitmap{"im1", 1, 37, 23, 11811, 5905},
                                           RealBitmap{"im4", 4, 37, 23, 11811, 5905},
                                           RealBitmap{"im8", 8, 37, 23, 11811, 5905},
                                           RealBitmap{"im24", 24, 37, 23, 11811, 5905},
                                           RealBitmap{"im1small", 1, 30, 5, 0, 0},
                                           RealBitmap{"netpbm1", 1, 30, 5, 0, 0},
                                           RealBitmap{"netpbm4", 4, 37, 23, 0, 0},
                                           RealBitmap{"netpbm8", 8, 37, 23, 0, 0},
                                           RealBitmap{"netpbm24", 24, 37, 23, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ProcessHeader, RecognisesOnlyBmpAndPcxHeaders) {
    TempDir dir;
    platform::ScriptedMessages boxes;
    EXPECT_EQ(Image::processHeader(dir.file("missing.bmp").c_str()), nullptr);
    // One byte 10: not PCX (bits x planes is 0), not BMP.
    EXPECT_EQ(Image::processHeader(dir.write("ten", {10}).c_str()), nullptr);
    EXPECT_EQ(Image::processHeader(dir.write("empty", {}).c_str()), nullptr);
    // "BM" with a 12-byte info header (OS/2 bitmap by ImageMagick).
    EXPECT_EQ(Image::processHeader(fixture("os2.bmp").c_str()), nullptr);
    // A short BMP is recognised from the zero-filled buffer.
    auto shortFile = bmpFile(makeDib(3, 2, 24, 0));
    shortFile.resize(60);
    std::unique_ptr<Image> image(Image::processHeader(dir.write("short.bmp", shortFile).c_str()));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getWidth(), 3);
    EXPECT_TRUE(boxes.shown().empty());
}

TEST(ProcessHeader, PcxFilesAreRecognisedButTheirPixelsAreNotRead) {
    struct Case {
        const char* name;
        int width, height, hres, vres;
    };
    // ppmtopcx writes the picture's size as its resolution.
    for (const Case c : {Case{"im8.pcx", 37, 23, 200, 100}, Case{"netpbm24.pcx", 37, 23, 37, 23}}) {
        platform::ScriptedMessages boxes;
        std::unique_ptr<Image> image(Image::processHeader(fixture(c.name).c_str()));
        ASSERT_NE(image, nullptr) << c.name;
        ASSERT_NE(dynamic_cast<PCXImage*>(image.get()), nullptr) << c.name;
        EXPECT_EQ(image->getWidth(), c.width) << c.name;
        EXPECT_EQ(image->getHeight(), c.height) << c.name;
        EXPECT_EQ(image->getHRes(), c.hres) << c.name;
        EXPECT_EQ(image->getVRes(), c.vres) << c.name;

        Opened file(fixture(c.name));
        RecordingProgress meter;
        EXPECT_EQ(image->readImage(file.fd, meter), -1);
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.last().caption, "Info");
        EXPECT_EQ(boxes.last().text, "no method readImage for class image");
        EXPECT_EQ(image->complete(), 0);
    }
}

TEST(ProcessHeader, PcxNeedsOneFourEightOr24BitsInAll) {
    TempDir dir;
    std::vector<std::uint8_t> header(128, 0);
    header[0] = 10;
    header[8] = 9; // x-max
    for (auto [bits, planes, ok] :
         {std::tuple{8, 1, true}, std::tuple{8, 3, true}, std::tuple{1, 4, true},
          std::tuple{2, 1, false}, std::tuple{8, 2, false}, std::tuple{1, 1, true}}) {
        header[3] = static_cast<std::uint8_t>(bits);
        header[65] = static_cast<std::uint8_t>(planes);
        std::unique_ptr<Image> image(Image::processHeader(dir.write("p.pcx", header).c_str()));
        EXPECT_EQ(image != nullptr, ok) << bits << "x" << planes;
        if (image) {
            EXPECT_EQ(image->getWidth(), 10);
        }
    }
}

TEST(ImageSlots, TheBaseClassReportsEveryMissingOperation) {
    platform::ScriptedMessages boxes;
    Image image;
    SilentProgress meter;
    EXPECT_EQ(image.readHeader(""), -1);
    EXPECT_EQ(image.getWidth(), -1);
    EXPECT_EQ(image.getHeight(), -1);
    EXPECT_EQ(image.getHRes(), -1);
    EXPECT_EQ(image.getVRes(), -1);
    EXPECT_EQ(image.readImage(0, meter), -1);
    std::vector<std::string> texts;
    for (const auto& box : boxes.shown()) {
        EXPECT_EQ(box.caption, "Info");
        texts.push_back(box.text);
    }
    const std::vector<std::string> expected = {
        "no method readHeader for class image", "no method getWidth for class image",
        "no method getHeight for class image",  "no method getHRes for class image",
        "no method getVRes for class image",    "no method readImage for class image"};
    EXPECT_EQ(texts, expected);
}

TEST(ReadImage, ReadsInPiecesOf32767BytesWithOneStepEach) {
    TempDir dir;
    // 24-bit 100 x 233: 40 + 300 x 233 = 69,940 bytes; the file header says
    // 70,014, so 70,000 bytes are read: 32,767 + 32,767 + 4,466.
    auto file = bmpFile(makeDib(100, 233, 24, 0), 70014);
    file.resize(70014, 0);
    const std::string path = dir.write("p.bmp", file);
    RecordingProgress meter;
    int result = -9;
    auto image = load(path, meter, &result);
    ASSERT_EQ(result, 0);
    EXPECT_EQ(meter.setups, (std::vector<RecordingProgress::Phase>{{"Bitmap lesen", 3}}));
    EXPECT_EQ(meter.steps, 3);
    EXPECT_EQ(image->dibByteCount(), 70000u);
    EXPECT_EQ(std::vector<std::uint8_t>(image->dibBytes(), image->dibBytes() + 70000),
              std::vector<std::uint8_t>(file.begin() + 14, file.end()));
}

TEST(ReadImage, CancelAndShortReadLeaveNoDib) {
    TempDir dir;
    auto file = bmpFile(makeDib(100, 233, 24, 0));
    const std::string path = dir.write("p.bmp", file);
    {
        RecordingProgress meter(2);
        int result = -9;
        auto image = load(path, meter, &result);
        EXPECT_EQ(result, 1);
        EXPECT_EQ(meter.steps, 2);
        EXPECT_EQ(image->complete(), 0);
    }
    {
        platform::ScriptedMessages boxes;
        SilentProgress meter;
        int result = -9;
        auto image = load(fixture("truncated.bmp"), meter, &result);
        EXPECT_EQ(result, -1);
        EXPECT_EQ(image->complete(), 0);
        EXPECT_TRUE(boxes.shown().empty()); // the caller reports the read error
    }
}

TEST(ReadImage, RefusesWhatCannotBeShownWithAClearMessage) {
    TempDir dir;
    auto topDown = makeDib(5, 4, 8, 256);
    storeLe32(topDown.data() + 8, static_cast<std::uint32_t>(-4));
    auto sixteen = makeDib(5, 4, 16, 0);
    auto tooShort = bmpFile(makeDib(37, 23, 24, 0));
    storeLe32(tooShort.data() + 2, 14 + 40 + 100); // rows do not fit in bfSize
    auto huge = makeDib(5, 4, 24, 0);
    storeLe32(huge.data() + 4, 30000);
    storeLe32(huge.data() + 8, 30000);
    // 2.7 GB claimed; the 32-bit count shows negative, as it always did.
    auto hugeFile = bmpFile(huge, 14 + 40 + 90000u * 30000u);
    struct Case {
        std::string name;
        std::vector<std::uint8_t> file;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"rle", readFileBytes(fixture("rle8.bmp")), "Die Bitmap ist komprimiert gespeichert."},
        {"topdown", bmpFile(topDown), "Die Bitmap ist von oben nach unten gespeichert."},
        {"16bit", bmpFile(sixteen), "Bitmaps mit 16 Bit pro Bildpunkt k\xf6nnen nicht gezeigt"},
        {"short", tooShort, "Die Bitmap ist unvollst\xe4ndig"},
        {"huge", hugeFile, "Nicht genug Speicher f\xfcr -1594967256 Bytes"},
        {"bfsize0", bmpFile(makeDib(3, 2, 24, 0), 0), "Nicht genug Speicher f\xfcr -14 Bytes"},
        // Sides beyond 65,535 pixels, though their bytes would fit.
        {"wide", bmpFile(makeDib(65536, 1, 1, 2)), "Nicht genug Speicher f\xfcr 8240 Bytes"},
        {"tall", bmpFile(makeDib(1, 65536, 1, 2)), "Nicht genug Speicher f\xfcr 262192 Bytes"},
    };
    for (const Case& c : cases) {
        platform::ScriptedMessages boxes;
        RecordingProgress meter;
        int result = -9;
        auto image = load(dir.write(c.name + ".bmp", c.file), meter, &result);
        ASSERT_NE(image, nullptr) << c.name;
        EXPECT_EQ(result, kReadFailedReported) << c.name; // the box says why
        EXPECT_EQ(image->complete(), 0) << c.name;
        EXPECT_TRUE(meter.setups.empty()) << c.name << ": nothing read";
        ASSERT_EQ(boxes.shown().size(), 1u) << c.name;
        EXPECT_EQ(boxes.last().text.substr(0, c.text.size()), c.text) << c.name;
        EXPECT_EQ(boxes.last().icon, platform::BoxIcon::Exclamation) << c.name;
    }
}

TEST(ColourTable, CountsEntriesByBitsOrClrUsed) {
    struct Case {
        int bits;
        std::uint32_t clrUsed;
        int expected;
    };
    for (const Case c : {Case{1, 0, 2}, Case{4, 0, 16}, Case{8, 0, 256}, Case{24, 0, 0},
                         Case{16, 0, 0}, Case{8, 20, 20}, Case{8, 0x10005, 5}}) {
        BitmapInfoHeader h;
        h.biBitCount = static_cast<std::uint16_t>(c.bits);
        h.biClrUsed = c.clrUsed;
        EXPECT_EQ(getNumColors(h), c.expected) << c.bits << "/" << c.clrUsed;
    }
}

TEST(ColourTable, LogicalPaletteAndPaletteComeFromTheTable) {
    platform::ScriptedMessages boxes;
    Image image;
    EXPECT_EQ(image.getLogPalette(), nullptr);
    // 8 bits with 20 colours: the rows start at 40 + 80.
    auto dib = makeDib(
        3, 2, 8, 20, [](std::size_t) { return std::uint8_t{0}; }, 20);
    image.setDib(newImageBlock(dib.size()), dib.size());
    std::copy(dib.begin(), dib.end(), const_cast<std::uint8_t*>(image.dibBytes()));
    EXPECT_EQ(image.makeNumColors(), 20);
    auto logical = image.getLogPalette();
    ASSERT_NE(logical, nullptr);
    EXPECT_EQ(logical->palVersion, 0x0300);
    ASSERT_EQ(logical->entries.size(), 20u);
    EXPECT_EQ(logical->entries[5], (PaletteEntry{250, 15, 35, 0})); // red, green, blue
    image.makePalette();
    ASSERT_NE(image.getHpal(), nullptr);
    EXPECT_EQ(image.getHpal()->entries, logical->entries);
    EXPECT_TRUE(boxes.shown().empty());
}

TEST(ColourTable, A24BitImageHasNoPalette) {
    Image image;
    auto dib = makeDib(3, 2, 24, 0);
    ImageBlock block = newImageBlock(dib.size());
    std::copy(dib.begin(), dib.end(), block.get());
    image.setDib(std::move(block), dib.size());
    EXPECT_EQ(image.makeNumColors(), 0);
    image.makePalette();
    EXPECT_EQ(image.getHpal(), nullptr);
}

TEST(Resolution, DotsPerInchTimes39Point4) {
    Image empty;
    EXPECT_EQ(empty.setHRes(300), -1);
    EXPECT_EQ(empty.setVRes(300), -1);
    Image image;
    auto dib = makeDib(3, 2, 24, 0);
    ImageBlock block = newImageBlock(dib.size());
    std::copy(dib.begin(), dib.end(), block.get());
    image.setDib(std::move(block), dib.size());
    EXPECT_EQ(image.setHRes(300), 0);
    EXPECT_EQ(image.setVRes(96), 0);
    const BitmapInfoHeader h = BitmapInfoHeader::load(image.dibBytes());
    EXPECT_EQ(h.biXPelsPerMeter, 11820);
    EXPECT_EQ(h.biYPelsPerMeter, 3782); // 3782.4 truncated
}
