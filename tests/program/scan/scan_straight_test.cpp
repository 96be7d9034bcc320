// JPEG pictures, grey and black-and-white PNG pictures and bilevel TIFF pages
// decoded straight into the page's DIB: the same DIB as
// decoding the whole picture first and converting it; a PDF page that is one
// JPEG taken from that JPEG at its own resolution, and any page that shows
// more than that, or shows it otherwise, rendered as before.
#include <gtest/gtest.h>

#include <QImage>
#include <QImageReader>
#include <QString>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "image_helpers.h"
#include "read_file.h"
#include "scan_dib.h"
#include "scan_jpeg.h"
#include "scan_pdf.h"
#include "scan_pdf_jpeg.h"
#include "scan_png.h"
#include "scan_reader.h"
#include "scan_tiff.h"
#include "scripted_messages.h"

using namespace zorvan;

using namespace testimg;

namespace {

// 64 MiB, far above what the pictures here need: 301 x 203 pixels at 24 bits take 904 * 203 =
// 183,512 bytes.
constexpr std::uint64_t kLargest = 64u << 20;
// 150 / 0.0254 = 5905.5, rounded up.
constexpr int k150 = 5906; // pixels per metre of 150 dpi

// True only if the command ends with status 0, so a tool that is not installed fails the caller's
// ASSERT_TRUE. The shell splits the command, so paths put into it must hold no spaces or special
// characters.
bool run(const std::string& command) {
    return std::system((command + " 2>/dev/null").c_str()) == 0;
}

// Copies the whole block, so comparing two results compares header, colour table and pixels,
// padding included.
std::vector<std::uint8_t> bytesOf(const PackedDib& dib) {
    return {dib.block.get(), dib.block.get() + dib.size};
}

// The DIB of the general way: Qt's reader decodes the whole picture, which
// is then converted.
std::vector<std::uint8_t> decodedThenPacked(const std::string& path, StatedResolution resolution) {
    // A picture that cannot be read or packed gives an empty vector, which equals no real DIB, so
    // the comparison in the test fails instead of passing by accident.
    QImageReader reader(QString::fromStdString(path));
    const std::optional<PackedDib> dib = packDib(reader.read(), resolution, kLargest);
    return dib ? bytesOf(*dib) : std::vector<std::uint8_t>{};
}

// The largest difference of a channel between two DIBs of the same size and
// depth (24 or 8 bits with a grey table).
int largestDifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    // Only the header of `a` is read; `b` is addressed by the same coordinates. A negative height
    // would skip the loop and give 0.
    const BitmapInfoHeader h = BitmapInfoHeader::load(a.data());
    int most = 0;
    for (int y = 0; y < h.biHeight; ++y)
        for (int x = 0; x < h.biWidth; ++x)
            for (int c = 0; c < 3; ++c)
                most = std::max(
                    most, std::abs(dibPixel(a.data(), x, y)[c] - dibPixel(b.data(), x, y)[c]));
    return most;
}

// A one-page PDF written here: the JPEG `jpeg` of 300 x 200 pixels as image
// /Im0 on a page of 144 x 96 points (150 dpi), drawn by `content`, with
// `pageExtra` in the page's and `imageExtra` in the image's dictionary and
// `tail` (objects of a later change) after the cross-reference table.
std::vector<std::uint8_t> handMadePdf(const std::vector<std::uint8_t>& jpeg,
                                      const std::string& content, const std::string& pageExtra,
                                      const std::string& imageExtra, const std::string& tail = "") {
    std::string pdf = "%PDF-1.4\n";
    std::vector<std::size_t> offsets;
    // The offset is noted before the object is written, and the number of offsets is then the
    // object's number, from 1. The references in the texts below are fixed, so the order of the
    // calls must stay: catalogue 1, page tree 2, page 3, image 4, content 5, font 6.
    const auto object = [&](const std::string& body) {
        offsets.push_back(pdf.size());
        pdf += std::to_string(offsets.size()) + " 0 obj\n" + body + "\nendobj\n";
    };
    object("<< /Type /Catalog /Pages 2 0 R >>");
    object("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    object("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 144 96] /Resources << /XObject << "
           "/Im0 4 0 R >> /Font << /F1 6 0 R >> >> /Contents 5 0 R " +
           pageExtra + " >>");
    // /Length has to be the exact number of JPEG bytes, as binary data may hold anything, even the
    // word that ends the stream. std::string carries zero bytes unharmed.
    object("<< /Type /XObject /Subtype /Image /Width 300 /Height 200 /ColorSpace /DeviceRGB "
           "/BitsPerComponent 8 /Filter /DCTDecode " +
           imageExtra + " /Length " + std::to_string(jpeg.size()) + " >>\nstream\n" +
           std::string(jpeg.begin(), jpeg.end()) + "\nendstream");
    object("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content +
           "\nendstream");
    object("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    // Taken before the table is appended, because startxref must give the position of the word
    // "xref".
    const std::size_t xref = pdf.size();
    // Seven entries: the free entry 0 that every table starts with, and the six objects.
    pdf += "xref\n0 7\n0000000000 65535 f \n";
    for (const std::size_t offset : offsets) {
        char line[24];
        // An entry must be exactly 20 bytes, as readers reach entry n by counting: ten digits, a
        // space, five digits, a space, "n", a space and the line feed. With the closing zero that
        // fits into 24.
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        pdf += line;
    }
    pdf += "trailer\n<< /Size 7 /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    // What stands here comes after %%EOF and is not in the table, as if the file had been written
    // to again.
    pdf += tail;
    return {pdf.begin(), pdf.end()};
}

// The matrix stretches the unit square of the image over the whole page of 144 x 96 points; 300
// pixels on two inches are 150 dpi.
const std::string kOnlyTheImage = "q 144 0 0 96 0 0 cm /Im0 Do Q";

} // namespace

// The direct way is held against the general one byte for byte, so both must agree on depth,
// resolution and padding as well as on the colours.
TEST(StraightJpeg, GivesTheDibOfTheDecodedPicture) {
    platform::ScriptedMessages boxes;
    TempDir dir;
    const std::string colour = dir.file("colour.jpg"), grey = dir.file("grey.jpg"),
                      few = dir.file("few.jpg");
    // The odd width makes the padding count: 301 pixels are 903 bytes at 24 bits, stored as 904,
    // and 301 bytes at 8 bits, stored as 304. Neither side is a multiple of 8, so the JPEG's last
    // blocks are only partly used.
    ASSERT_TRUE(run("convert -size 301x203 gradient:red-blue -swirl 120 -units PixelsPerInch "
                    "-density 150 -quality 85 " +
                    colour));
    ASSERT_TRUE(run("convert -size 301x203 gradient:white-black -swirl 120 -colorspace Gray "
                    "-units PixelsPerInch -density 150 -quality 85 " +
                    grey));
    ASSERT_TRUE(run("convert -size 40x30 xc:red -quality 100 " + few));

    for (const std::string& path : {colour, grey}) {
        const std::vector<std::uint8_t> bytes = readFileBytes(path);
        DecodedScan decoded = decodeScan(bytes, 0, kLargest);
        ASSERT_EQ(decoded.fault, ScanFault::none) << path;
        ASSERT_TRUE(decoded.dib.has_value()) << path;
        // A decoded scan carries either the finished DIB or an image still to be converted. The
        // null image shows that the direct way was taken.
        EXPECT_TRUE(decoded.image.isNull());
        EXPECT_EQ(bytesOf(*decoded.dib), decodedThenPacked(path, {k150, k150})) << path;
    }
    // A picture of one colour needs fewer bits: it goes the general way.
    DecodedScan decoded = decodeScan(readFileBytes(few), 0, kLargest);
    EXPECT_EQ(decoded.fault, ScanFault::none);
    // The reverse of the pictures above: no DIB, but an image for the caller to convert.
    EXPECT_FALSE(decoded.dib.has_value());
    EXPECT_FALSE(decoded.image.isNull());
    EXPECT_TRUE(boxes.shown().empty());
}

// The caller names the size it expects, and a JPEG whose header states another is refused, be it a
// single row or column.
TEST(StraightJpeg, IsDecodedOnlyAtTheSizeExpected) {
    TempDir dir;
    const std::string photo = dir.file("photo.jpg");
    // "-interlace JPEG" makes the file progressive, which gives it the frame marker ff c2 looked
    // for below.
    ASSERT_TRUE(run("convert -size 40x30 gradient:red-blue -interlace JPEG " + photo));
    std::vector<std::uint8_t> jpeg = readFileBytes(photo);
    EXPECT_TRUE(JpegRows(jpeg, 40, 30).ready());
    EXPECT_FALSE(JpegRows(jpeg, 41, 30).ready());
    EXPECT_FALSE(JpegRows(jpeg, 40, 29).ready());

    // A damaged progressive picture whose header states 65500 x 65500
    // pixels: decoding it would first take gigabytes for its coefficients.
    const std::vector<std::uint8_t> frame = {0xff, 0xc2};
    // The iterator points into `jpeg` itself, so the writes below change the picture.
    const auto sof = std::search(jpeg.begin(), jpeg.end(), frame.begin(), frame.end());
    ASSERT_NE(sof, jpeg.end());
    // Counted from the marker: two bytes marker, two length, one precision, then the height at 5
    // and the width at 7, high byte first. 0xffdc is 65500.
    for (const std::ptrdiff_t side : {5, 7}) {
        sof[side] = 0xff;
        sof[side + 1] = 0xdc;
    }
    // The expected size is still 40 x 30, so the stated size alone is enough for the refusal.
    EXPECT_FALSE(JpegRows(jpeg, 40, 30).ready());
}

// Follows one photo along three ways, taken out of the PDF, read as a JPEG file and rendered from
// the page, and compares the resulting DIBs.
TEST(StraightPdf, APageThatIsOneJpegGivesThatJpegAtItsResolution) {
    platform::ScriptedMessages boxes;
    TempDir dir;
    const std::string photo = dir.file("photo.jpg"), pdfPath = dir.file("photo.pdf");
    ASSERT_TRUE(run("convert -size 300x200 gradient:orange-navy -swirl 150 -units "
                    "PixelsPerInch -density 150 -quality 85 " +
                    photo));
    // img2pdf puts the JPEG in as it is and sizes the page by its density: 300 x 200 pixels at 150
    // dpi make 144 x 96 points.
    ASSERT_TRUE(run("img2pdf -o " + pdfPath + " " + photo));
    const std::vector<std::uint8_t> pdf = readFileBytes(pdfPath);

    const auto jpeg = pdfPageJpeg(pdf, 0);
    ASSERT_TRUE(jpeg.has_value());
    EXPECT_EQ(jpeg->width, 300);
    EXPECT_EQ(jpeg->height, 200);
    EXPECT_EQ(jpeg->channels, 3);
    EXPECT_EQ(jpeg->pages, 1);
    // The same number of bytes as the file: the JPEG is handed on, not encoded again.
    EXPECT_EQ(jpeg->jpeg.size(), readFileBytes(photo).size());
    // Pages count from 0, so this one lies behind the end and gives an empty result.
    EXPECT_FALSE(pdfPageJpeg(pdf, 1).has_value());

    DecodedScan decoded = decodeScan(pdf, 0, kLargest);
    ASSERT_EQ(decoded.fault, ScanFault::none);
    ASSERT_TRUE(decoded.dib.has_value());
    EXPECT_EQ(decoded.header.width, 300);
    EXPECT_EQ(decoded.header.height, 200);
    // Follows from pixels and page size: 300 pixels on 144 points are 150 dpi.
    EXPECT_EQ(decoded.header.xPelsPerMeter, k150);
    EXPECT_EQ(decoded.header.yPelsPerMeter, k150);
    // The JPEG file itself gives the same DIB.
    const std::vector<std::uint8_t> straight = bytesOf(*decoded.dib);
    EXPECT_EQ(straight, decodedThenPacked(photo, {k150, k150}));

    // Rendering the page draws the same pixels, but for the rounding of
    // the renderer's own JPEG decoding.
    const PdfFile file(pdf);
    double widthPt = 0, heightPt = 0;
    ASSERT_TRUE(file.pageSize(0, widthPt, heightPt));
    const PdfPagePlan plan = planPdfPage(widthPt, heightPt, pdfImageSizes(pdf), 0, 1);
    ASSERT_TRUE(plan.scanned);
    QImage rendered = file.render(0, plan);
    // Only relabels the pixels without converting them, which needs a format of the same depth. As
    // RGB32 the fourth byte no longer counts as alpha.
    rendered.reinterpretAsFormat(QImage::Format_RGB32);
    const std::optional<PackedDib> renderedDib = packDib(rendered, {k150, k150}, kLargest);
    ASSERT_TRUE(renderedDib.has_value());
    // Two JPEG decoders may round differently, so two steps of 255 are allowed for each channel; a
    // shift or scaling of the picture would exceed that.
    EXPECT_LE(largestDifference(straight, bytesOf(*renderedDib)), 2);

    // Pages of a file by img2pdf: a grey JPEG is taken, a PNG (Flate) not.
    const std::vector<std::uint8_t> three =
        readFileBytes(std::string(ZV_TEST_DATA_DIR) + "/scans/pdf3pages.pdf");
    // The three pages cover both answers: only the middle one is a JPEG, with a single channel as
    // it is grey.
    EXPECT_FALSE(pdfPageJpeg(three, 0).has_value());
    const auto greyPage = pdfPageJpeg(three, 1);
    ASSERT_TRUE(greyPage.has_value());
    EXPECT_EQ(greyPage->channels, 1);
    EXPECT_EQ(greyPage->pages, 3);
    EXPECT_FALSE(pdfPageJpeg(three, 2).has_value());
    EXPECT_TRUE(boxes.shown().empty());
}

// Each case spoils one object number in a PDF that is otherwise taken. The lookup must end without
// a result and not arrive at some other object.
TEST(StraightPdf, ReferencesToNumbersNoObjectHasFindNothing) {
    TempDir dir;
    const std::string photo = dir.file("photo.jpg");
    ASSERT_TRUE(run("convert -size 300x200 gradient:orange-navy -quality 85 " + photo));
    const std::vector<std::uint8_t> made = handMadePdf(readFileBytes(photo), kOnlyTheImage, "", "");
    const std::string pdf(made.begin(), made.end());
    // The undamaged file has to be accepted first, or the refusals below would prove nothing.
    ASSERT_TRUE(pdfPageJpeg(made, 0).has_value());

    struct Case {
        const char* what;
        std::string from, to;
    };
    // 99999999999 has eleven digits and fits no 32-bit number. 4294967297 is 2^32 + 1: cut to 32
    // bits it would be 1, and the catalogue would seem to be found.
    for (const Case& c : {
             Case{"catalogue beyond ten digits", "/Root 1 0 R", "/Root 99999999999 0 R"},
             Case{"page tree beyond ten digits", "/Pages 2 0 R", "/Pages 99999999999 0 R"},
             Case{"negative image", "/Im0 4 0 R", "/Im0 -4 0 R"},
             Case{"catalogue only in 32 bits", "\n1 0 obj", "\n4294967297 0 obj"},
         }) {
        std::string damaged = pdf;
        // Only the first place is changed. The ASSERT is needed because replace throws when given
        // npos.
        const std::size_t at = damaged.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.what;
        damaged.replace(at, c.from.size(), c.to);
        const std::vector<std::uint8_t> bytes(damaged.begin(), damaged.end());
        EXPECT_FALSE(pdfPageJpeg(bytes, 0).has_value()) << c.what;
    }
}

// Every case but the first differs from it in one thing, so a wrong answer points to the condition
// that was missed.
TEST(StraightPdf, AnythingElseOnThePageIsRendered) {
    platform::ScriptedMessages boxes;
    TempDir dir;
    const std::string photo = dir.file("photo.jpg");
    ASSERT_TRUE(run("convert -size 300x200 gradient:orange-navy -swirl 150 -quality 85 " + photo));
    const std::vector<std::uint8_t> jpeg = readFileBytes(photo);

    struct Case {
        const char* what;
        std::string content, pageExtra, imageExtra, tail;
        bool taken;
    };
    // A second object 5 whose content "q Q", three bytes as /Length says, draws nothing. Appended
    // after the end, it stands for a later change to the page, while the first content still shows
    // the image.
    const std::string later = "5 0 obj\n<< /Length 3 >>\nstream\nq Q\nendstream\nendobj\n";
    // Some cases are easy to miss: the mirrored image covers exactly the page's rectangle, and the
    // one drawn twice looks like the one drawn once. The move by a point leaves a strip of the
    // page bare.
    for (const Case& c : {
             Case{"the image alone", kOnlyTheImage, "", "", "", true},
             Case{"text over it", kOnlyTheImage + " BT /F1 12 Tf 5 5 Td (Hallo) Tj ET", "", "", "",
                  false},
             Case{"moved by a point", "q 144 0 0 96 1 0 cm /Im0 Do Q", "", "", "", false},
             Case{"mirrored", "q -144 0 0 96 144 0 cm /Im0 Do Q", "", "", "", false},
             Case{"drawn twice", kOnlyTheImage + " " + kOnlyTheImage, "", "", "", false},
             Case{"turned page", kOnlyTheImage, "/Rotate 90", "", "", false},
             Case{"a note on it", kOnlyTheImage,
                  "/Annots [<< /Type /Annot /Subtype /Text /Rect [0 0 20 20] >>]", "", "", false},
             Case{"inverted colours", kOnlyTheImage, "", "/Decode [1 0 1 0 1 0]", "", false},
             Case{"a changed file", kOnlyTheImage, "", "", later, false},
         }) {
        const std::vector<std::uint8_t> pdf =
            handMadePdf(jpeg, c.content, c.pageExtra, c.imageExtra, c.tail);
        // pdfPageJpeg decides and decodeScan must follow: a DIB if the JPEG was taken, otherwise a
        // rendered image, and in neither case a fault.
        EXPECT_EQ(pdfPageJpeg(pdf, 0).has_value(), c.taken) << c.what;
        DecodedScan decoded = decodeScan(pdf, 0, kLargest);
        ASSERT_EQ(decoded.fault, ScanFault::none) << c.what;
        EXPECT_EQ(decoded.dib.has_value(), c.taken) << c.what;
        EXPECT_EQ(decoded.image.isNull(), c.taken) << c.what;
    }
    EXPECT_TRUE(boxes.shown().empty());
}

TEST(StraightTiff, GivesTheDibOfTheDecodedPicture) {
    platform::ScriptedMessages boxes;
    TempDir dir;
    // The start of a command; each case appends its options and the output path.
    const std::string page = "convert -size 301x203 gradient:white-black -swirl 120 -threshold 50% "
                             "-monochrome -depth 1 -units PixelsPerInch -density 150 ";
    struct Case {
        const char* name;
        std::string options;
        bool whiteIsZero;
    };
    // The cases vary compression, polarity, bit order and strips, none of which may show in the
    // DIB. Seven rows a strip split the 203 rows into 29 strips, so reading has to pass from one
    // strip to the next.
    const Case cases[] = {
        {"g4.tif", "-compress Group4", true},
        {"g3.tif", "-compress Fax", true},
        {"lzw_white.tif", "-compress LZW -define quantum:polarity=min-is-white", true},
        {"lzw_black.tif", "-compress LZW", false},
        {"none_black.tif", "-compress None", false},
        {"none_white_lsb.tif",
         "-compress None -define quantum:polarity=min-is-white -define tiff:fill-order=lsb", true},
        {"strips.tif", "-compress Group4 -define tiff:rows-per-strip=7", true},
    };
    for (const Case& c : cases) {
        const std::string path = dir.file(c.name);
        ASSERT_TRUE(run(page + c.options + " " + path)) << c.name;
        const std::vector<std::uint8_t> bytes = readFileBytes(path);
        const TiffRows rows(bytes, 0);
        ASSERT_TRUE(rows.ready()) << c.name;
        // Tells whether the file was really written with the polarity the case is meant to test.
        EXPECT_EQ(rows.whiteIsZero(), c.whiteIsZero) << c.name;
        DecodedScan decoded = decodeScan(bytes, 0, kLargest);
        ASSERT_EQ(decoded.fault, ScanFault::none) << c.name;
        ASSERT_TRUE(decoded.dib.has_value()) << c.name;
        EXPECT_TRUE(decoded.image.isNull()) << c.name;
        // Qt's reader is the measure for both polarities: a mix-up of black and white would differ
        // here.
        EXPECT_EQ(bytesOf(*decoded.dib), decodedThenPacked(path, {k150, k150})) << c.name;
    }

    // The second page of a TIFF is read straight too.
    const std::string twoPages = dir.file("two.tif");
    // The shell needs the parentheses escaped. The second page is the negative of the first, so
    // reading the wrong page cannot go unnoticed.
    ASSERT_TRUE(run(page + "\\( +clone -negate \\) -compress Group4 " + twoPages));
    DecodedScan second = decodeScan(readFileBytes(twoPages), 1, kLargest);
    ASSERT_TRUE(second.dib.has_value());
    QImageReader reader(QString::fromStdString(twoPages));
    // Counts from 0 like decodeScan, so both sides read the second page.
    ASSERT_TRUE(reader.jumpToImage(1));
    const std::optional<PackedDib> expected = packDib(reader.read(), {k150, k150}, kLargest);
    ASSERT_TRUE(expected.has_value());
    EXPECT_EQ(bytesOf(*second.dib), bytesOf(*expected));

    // A page that states another orientation is turned by Qt's reader, as
    // its header says from the start.
    const std::string turned = dir.file("turned.tif");
    // RightTop means that the stored rows are shown as columns: 301 x 203 stored pixels are seen
    // as 203 x 301.
    ASSERT_TRUE(run(page + "-compress Group4 -orient RightTop " + turned));
    const std::vector<std::uint8_t> turnedBytes = readFileBytes(turned);
    // The rows could be read, but upright() is false, and that alone sends the page to Qt's
    // reader.
    ASSERT_TRUE(TiffRows(turnedBytes, 0).ready());
    EXPECT_FALSE(TiffRows(turnedBytes, 0).upright());
    const std::optional<ScanHeader> turnedHeader = readScanHeader(turnedBytes, 0);
    ASSERT_TRUE(turnedHeader.has_value());
    // The header must already state the turned size, since it has to agree with the image that
    // decodeScan delivers below.
    EXPECT_EQ(turnedHeader->width, 203);
    EXPECT_EQ(turnedHeader->height, 301);
    DecodedScan upright = decodeScan(turnedBytes, 0, kLargest);
    ASSERT_EQ(upright.fault, ScanFault::none);
    EXPECT_FALSE(upright.dib.has_value());
    EXPECT_EQ(upright.image.size(), QSize(203, 301));

    // Tiles and grey levels go the general way.
    const std::string tiled = dir.file("tiled.tif"), grey = dir.file("grey.tif");
    ASSERT_TRUE(run(page + "-compress None -define tiff:tile-geometry=64x64 " + tiled));
    ASSERT_TRUE(run("convert -size 301x203 gradient:white-black -colorspace Gray " + grey));
    // Not being ready is no fault: decodeScan falls back to an image, and only the DIB is absent.
    for (const std::string& path : {tiled, grey}) {
        const std::vector<std::uint8_t> bytes = readFileBytes(path);
        EXPECT_FALSE(TiffRows(bytes, 0).ready()) << path;
        DecodedScan decoded = decodeScan(bytes, 0, kLargest);
        EXPECT_EQ(decoded.fault, ScanFault::none) << path;
        EXPECT_FALSE(decoded.dib.has_value()) << path;
        EXPECT_FALSE(decoded.image.isNull()) << path;
    }
    EXPECT_TRUE(boxes.shown().empty());
}

TEST(StraightPng, GreyLevelsAndBlackAndWhiteGiveTheDibOfTheDecodedPicture) {
    platform::ScriptedMessages boxes;
    TempDir dir;
    // Colour type 0 is PNG's grey without a palette; fixing it keeps convert from choosing another
    // type for pictures of two levels.
    const std::string page =
        "convert -size 301x203 gradient:white-black -swirl 120 -units "
        "PixelsPerInch -density 150 -colorspace Gray -define png:color-type=0 ";
    const std::string twoLevels = "-threshold 50% ";
    struct Case {
        const char* name;
        std::string options;
        int depth; // as the file's header states it
        bool interlaced;
        bool straight;
    };
    // Only depths 1 and 8 without interlacing go straight. An interlaced file does not store its
    // rows from top to bottom in one pass.
    const Case cases[] = {
        {"grey.png", "-depth 8", 8, false, true},
        {"bw.png", twoLevels + "-define png:bit-depth=1", 1, false, true},
        // Black and white stored as grey levels becomes a 1-bit DIB.
        {"bw8.png", twoLevels + "-define png:bit-depth=8", 8, false, true},
        {"interlaced.png", "-depth 8 -interlace PNG", 8, true, false},
        {"grey16.png", "-depth 16", 16, false, false},
        {"grey4.png", "-define png:bit-depth=4", 4, false, false},
    };
    for (const Case& c : cases) {
        const std::string path = dir.file(c.name);
        ASSERT_TRUE(run(page + c.options + " " + path)) << c.name;
        const std::vector<std::uint8_t> bytes = readFileBytes(path);
        // The PNG header has fixed places: 8 bytes signature, 8 of chunk length and type, 4 each
        // for width and height, so the depth is byte 24 and the interlace method byte 28. Checking
        // them shows that convert wrote what the case asks for.
        ASSERT_GT(bytes.size(), 28u);
        ASSERT_EQ(bytes[24], c.depth) << c.name;
        ASSERT_EQ(bytes[28] != 0, c.interlaced) << c.name;
        EXPECT_EQ(PngRows(bytes).ready(), (c.depth == 8 || c.depth == 1) && !c.interlaced)
            << c.name;
        DecodedScan decoded = decodeScan(bytes, 0, kLargest);
        ASSERT_EQ(decoded.fault, ScanFault::none) << c.name;
        ASSERT_EQ(decoded.dib.has_value(), c.straight) << c.name;
        EXPECT_EQ(decoded.image.isNull(), c.straight) << c.name;
        if (c.straight) {
            // PNG states its resolution in whole pixels a metre: 5905 here.
            EXPECT_EQ(bytesOf(*decoded.dib),
                      decodedThenPacked(
                          path, {decoded.header.xPelsPerMeter, decoded.header.yPelsPerMeter}))
                << c.name;
        }
    }
    // Uses the file the loop above has written, so it must come after it.
    const std::optional<PackedDib> bw8 =
        decodeScan(readFileBytes(dir.file("bw8.png")), 0, kLargest).dib;
    ASSERT_TRUE(bw8.has_value());
    // The DIB's depth follows from the levels present, not from the depth in the file: 8 bits
    // there, 1 bit here.
    EXPECT_EQ(BitmapInfoHeader::load(bw8->block.get()).biBitCount, 1);

    // A file cut short in its pixels is not shown half read: it goes to
    // Qt's reader, which tells it damaged.
    std::vector<std::uint8_t> cut = readFileBytes(dir.file("grey.png"));
    // Half the file keeps the header, so ready() still holds and the damage shows only when rows
    // are read.
    cut.resize(cut.size() / 2);
    PngRows rows(cut);
    ASSERT_TRUE(rows.ready());
    // One byte for each of the 301 pixels, as this file has 8 bits a pixel.
    std::vector<std::uint8_t> row(301);
    bool allRead = true;
    // Stops at the first row that fails; allRead stays true only if all 203 rows arrive.
    for (int y = 0; allRead && y < 203; ++y)
        allRead = rows.readRow(row.data());
    EXPECT_FALSE(allRead);
    // The general way fails as well, so the scan ends with a fault and not with a partly filled
    // picture.
    EXPECT_EQ(decodeScan(cut, 0, kLargest).fault, ScanFault::unreadable);
    EXPECT_TRUE(boxes.shown().empty());
}

TEST(StraightTiff, ADamagedPageIsNotShownHalfRead) {
    platform::ScriptedMessages boxes;
    TempDir dir;
    const std::string path = dir.file("cut.tif");
    // Without compression the pixels take 38 bytes a row, 7714 in all, nearly the whole file, so
    // halving it is sure to cut into them.
    ASSERT_TRUE(run("convert -size 301x203 gradient:white-black -swirl 120 -threshold 50% "
                    "-monochrome -depth 1 -compress None " +
                    path));
    std::vector<std::uint8_t> bytes = readFileBytes(path);
    // The strip's bytes end early; the header at the start stays whole.
    const TiffRows whole(bytes, 0);
    // The whole file is accepted, so the failure below comes from the cut alone.
    ASSERT_TRUE(whole.ready());
    bytes.resize(bytes.size() / 2);
    TiffRows cut(bytes, 0);
    // A row of 301 pixels at one bit each needs 38 bytes.
    std::vector<std::uint8_t> row(64);
    // The cut may be noticed at once or only at a row that is no longer there; either counts as
    // refused.
    bool allRead = cut.ready();
    for (int y = 0; allRead && y < 203; ++y)
        allRead = cut.readRow(row.data());
    EXPECT_FALSE(allRead);
    EXPECT_TRUE(boxes.shown().empty());
}
