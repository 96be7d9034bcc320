// The field detector on generated scanned forms of every storage kind and
// resolution (recall, precision and placement against their truth), on the
// example form's page picture, on the DIBs of every depth the program holds,
// and on damaged and empty pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "dib_layout.h"
#include "field_detect.h"
#include "form_score.h"
#include "scanned_form.h"
#include "temp_dir.h"

using namespace zorvan;

namespace {

using detect::FieldKind;
using namespace formgen;

// Tests the field detector on pictures whose fields are known beforehand. Generated pages go
// through files and detectInFile() and are judged by a Score summed over several seeds; small
// pages painted in a Grey are packed by dibOf() and handed to detectFields() directly, so their
// places can be worked out by hand. The damage cases start from such a DIB and spoil one thing in
// it. Places are in twips, about 56.7 to a millimetre.
constexpr double kTwipsPerMm = 1440 / 25.4;

// The quality matters for JPEG storage; the other rows give 0. `serif` comes last with a default
// so that most rows can leave it out.
struct PageKind {
    int dpi;
    Storage storage;
    int jpegQuality;
    bool serif = false;
};

class GeneratedPages : public ::testing::TestWithParam<PageKind> {};

// gtest needs a distinct name for each row, hence the Serif ending: two rows are JPEG at 300 dpi.
// `kinds` is indexed by the value of Storage, so its order has to follow that enum.
std::string nameOf(const ::testing::TestParamInfo<PageKind>& info) {
    const char* kinds[] = {"Bilevel", "Grey", "Jpeg", "G4"};
    return kinds[static_cast<int>(info.param.storage)] + std::to_string(info.param.dpi) +
           (info.param.serif ? "Serif" : "");
}

// Pages turned up to 1 degree, blurred, with salt-and-pepper noise and worn
// strokes; the seeds of the figures' own pages (1000 on) are kept apart.
TEST_P(GeneratedPages, FindsTheFieldsWhereTheyAre) {
    const PageKind kind = GetParam();
    TempDir dir;
    // One score for the three pages, so the limits below apply to their sum and not to a single
    // page.
    Score score;
    constexpr unsigned kSeeds[] = {1, 2, 3};
    for (const unsigned seed : kSeeds) {
        Recipe r;
        r.seed = seed;
        r.dpi = kind.dpi;
        r.storage = kind.storage;
        r.jpegQuality = kind.jpegQuality;
        r.serif = kind.serif;
        const std::string path = dir.file("page" + std::to_string(seed));
        const MadeForm made = makeScannedForm(r, path);
        ASSERT_TRUE(made.written);
        const detect::Detection found = detectInFile(path);
        ASSERT_EQ(found.fault, detect::DetectFault::none);
        EXPECT_NEAR(found.skewDegrees, made.turnDegrees, 0.2) << "seed " << seed;
        for (const auto& f : found.fields) {
            EXPECT_GT(f.fontHeight, 0);
            EXPECT_LE(f.fontHeight, kDefaultFontHeight);
        }
        // A comb is walked cell by cell: its cells follow each other from
        // left to right.
        for (std::size_t i = 1; i < found.fields.size(); ++i) {
            const auto& a = found.fields[i - 1];
            const auto& b = found.fields[i];
            // Tops less than 60 twips apart, about 1 mm, count as one row. Cells further apart
            // belong to different rows, where the next one may well start further left.
            if (a.kind == FieldKind::comb && b.kind == FieldKind::comb &&
                std::abs(a.rect.top - b.rect.top) < 60) {
                EXPECT_LT(a.rect.left, b.rect.left) << "seed " << seed;
            }
        }
        score.add(made.truth, found.fields);
    }
    const KindCount all = score.all();
    // Keeps the ratios meaningful: with 51 true fields one may be missed (50 / 51 = 0.980), but
    // not two (0.961).
    EXPECT_GT(all.truth, 50);
    EXPECT_GE(recall(all), 0.98);
    EXPECT_GE(precision(all), 0.98);
    EXPECT_LE(score.edge95Mm(), 1.0);
    for (int k = 0; k < detect::kFieldKinds; ++k) {
        const KindCount& c = score.kinds[static_cast<std::size_t>(k)];
        // Looser than the overall limit because a kind may have few fields: out of ten, one may be
        // missed.
        EXPECT_GE(recall(c), 0.9) << kindName(static_cast<FieldKind>(k));
        EXPECT_GE(precision(c), 0.9) << kindName(static_cast<FieldKind>(k));
        EXPECT_LE(score.edge95Mm(static_cast<FieldKind>(k)), 1.0)
            << kindName(static_cast<FieldKind>(k));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Scans, GeneratedPages,
    ::testing::Values(PageKind{300, Storage::bilevelPng, 0}, PageKind{300, Storage::greyPng, 0},
                      PageKind{300, Storage::jpeg, 60}, PageKind{300, Storage::g4Tiff, 0},
                      PageKind{200, Storage::bilevelPng, 0}, PageKind{200, Storage::greyPng, 0},
                      PageKind{200, Storage::jpeg, 60}, PageKind{200, Storage::g4Tiff, 0},
                      PageKind{300, Storage::jpeg, 60, true},
                      PageKind{200, Storage::bilevelPng, 0, true}),
    nameOf);

// A file that cannot be opened gives an empty vector, which the size check in the test below
// catches.
std::vector<std::uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The example form's page: nine boxes, a heading with a thick rule, a line
// of small print and a scale of 10 cm; at 100 dpi, as its header states.
TEST(ExamplePage, FindsItsNineBoxes) {
    const auto file = readFile(std::string(ZV_SOURCE_DIR) + "/examples/antrag1.bmp");
    ASSERT_GT(file.size(), 14u);
    // Skips the 14 bytes of the BMP file header, since detectFields takes a DIB that begins with
    // its info header. The size check above keeps subspan within the file.
    const detect::Detection found =
        detect::detectFields({std::span<const std::uint8_t>(file).subspan(14)}, {});
    ASSERT_EQ(found.fault, detect::DetectFault::none);
    // The boxes' outer edges in the picture's pixels: left, right, top, bottom.
    struct Outer {
        int left, right, top, bottom;
    };
    // Listed row by row and from left to right, the order in which the detector has to return
    // them, as the loop compares by index.
    const Outer boxes[] = {{79, 395, 195, 238}, {433, 749, 196, 239}, {80, 750, 281, 326},
                           {79, 199, 368, 411}, {236, 750, 368, 412}, {79, 316, 455, 498},
                           {79, 749, 541, 704}, {78, 395, 785, 829},  {432, 749, 786, 830}};
    ASSERT_EQ(found.fields.size(), std::size(boxes));
    // 1440 twips to the inch over 100 dpi.
    constexpr double kTwipsPerPixel = 14.4;
    // About 42.5 twips. The first box's left edge is thus expected at 79 * 14.4 + 42.5 = 1180,
    // give or take one millimetre.
    const double margin = 0.75 * kTwipsPerMm; // the stroke and the half millimetre inside
    for (std::size_t i = 0; i < std::size(boxes); ++i) {
        const auto& f = found.fields[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(f.kind, FieldKind::box);
        EXPECT_NEAR(f.rect.left, boxes[i].left * kTwipsPerPixel + margin, kTwipsPerMm);
        EXPECT_NEAR(f.rect.right, boxes[i].right * kTwipsPerPixel - margin, kTwipsPerMm);
        EXPECT_NEAR(f.rect.bottom, boxes[i].bottom * kTwipsPerPixel - margin, kTwipsPerMm);
        EXPECT_EQ(f.fontHeight, 200);
    }
}

// ---- DIBs made here: a page of 100 x 60 mm at 200 dpi with one box and
// one line to write on.

constexpr int kDpi = 200;
// Rounds to the nearest pixel: 100 mm are 787 pixels, 60 mm are 472 and a stroke of 0.3 mm is 2.
int px(double mm) {
    return static_cast<int>(mm * kDpi / 25.4 + 0.5);
}

// White paper, one byte a pixel, top row first. `pixels` is sized from w and h and so must be
// declared after them; whoever changes w or h later must replace `pixels` as well.
struct Grey {
    int w = px(100), h = px(60);
    std::vector<std::uint8_t> pixels =
        std::vector<std::uint8_t>(static_cast<std::size_t>(w * h), 255);
    void fill(double x, double y, double fw, double fh, std::uint8_t level = 0) {
        // Both edges are rounded as positions, not the width by itself, so rectangles that share
        // an edge meet without a gap. From 10 to 10.3 mm that is rows 79 and 80. Nothing is
        // clipped: the rectangle has to lie on the page.
        for (int j = px(y); j < px(y + fh); ++j)
            for (int i = px(x); i < px(x + fw); ++i)
                pixels[static_cast<std::size_t>(j * w + i)] = level;
    }
};

// The strokes lie inside the outline of 60 x 10 mm. The places expected by the tests below follow
// from these numbers, so change them together.
Grey boxAndLine() {
    Grey g;
    const double t = 0.3;
    g.fill(10, 10, 60, t); // the box, 60 x 10 mm
    g.fill(10, 20 - t, 60, t);
    g.fill(10, 10, t, 10);
    g.fill(70 - t, 10, t, 10);
    g.fill(10, 40, 50, t); // the line, 50 mm
    return g;
}

enum class Order { bottomUp, topDown };

// `g` as a packed DIB of `bits` per pixel; a 1-bit one with white at index
// 0 or 1.
std::vector<std::uint8_t> dibOf(const Grey& g, int bits, bool whiteFirst = false,
                                Order order = Order::bottomUp) {
    // 2, 16 or 256 table entries; a 24-bit DIB has none, and the table loop below then does not
    // run.
    const int colours = bits <= 8 ? 1 << bits : 0;
    BitmapInfoHeader h;
    h.biSize = BitmapInfoHeader::kSize;
    h.biWidth = g.w;
    // In a DIB a negative height means that the top row is stored first.
    h.biHeight = order == Order::bottomUp ? g.h : -g.h;
    h.biPlanes = 1;
    h.biBitCount = static_cast<std::uint16_t>(bits);
    // 200 dpi are 7874 pixels per metre. The detector takes its scale from here when no paper size
    // is given.
    h.biXPelsPerMeter = h.biYPelsPerMeter = static_cast<std::int32_t>(kDpi / 0.0254 + 0.5);
    const int stride = dibStride(g.w, bits);
    // The vector starts out as zeros, which the 1-bit and 4-bit cases rely on, as they just OR
    // their bits in. The fourth byte of each table entry and the row padding stay 0 too.
    std::vector<std::uint8_t> dib(BitmapInfoHeader::kSize + 4 * colours +
                                  static_cast<std::size_t>(stride) * g.h);
    h.store(dib.data());
    std::uint8_t* table = dib.data() + BitmapInfoHeader::kSize;
    for (int i = 0; i < colours; ++i) {
        // Even steps from black to white: with 16 colours entry i has the level 17 * i, which the
        // v / 17 below reverses.
        int level = 255 * i / (colours - 1);
        if (bits == 1 && whiteFirst)
            level = 255 - level;
        table[4 * i] = table[4 * i + 1] = table[4 * i + 2] = static_cast<std::uint8_t>(level);
    }
    std::uint8_t* rows = table + 4 * colours;
    for (int y = 0; y < g.h; ++y) {
        // `y` counts from the top of the picture, so in a bottom-up DIB row 0 goes to the end of
        // the buffer.
        std::uint8_t* row =
            rows + static_cast<std::size_t>(stride) * (order == Order::bottomUp ? g.h - 1 - y : y);
        for (int x = 0; x < g.w; ++x) {
            const std::uint8_t v = g.pixels[static_cast<std::size_t>(y * g.w + x)];
            switch (bits) {
            case 1: {
                const bool white = v >= 128;
                // Decides whether the pixel gets index 1. With white at index 1 the white pixels
                // set their bit, with white at index 0 the black ones do. The leftmost pixel is
                // the highest bit of its byte.
                if (white != whiteFirst)
                    row[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
                break;
            }
            case 4:
                // Two pixels a byte, the left one in the high half.
                row[x / 2] |= static_cast<std::uint8_t>((v / 17) << ((x & 1) ? 0 : 4));
                break;
            case 8:
                row[x] = v;
                break;
            default:
                // The three bytes are equal, so the order of the colours does not matter.
                row[3 * x] = row[3 * x + 1] = row[3 * x + 2] = v;
            }
        }
    }
    return dib;
}

struct Depth {
    const char* name;
    int bits;
    bool whiteFirst;
    Order order;
};

class Depths : public ::testing::TestWithParam<Depth> {};

TEST_P(Depths, FindTheBoxAndTheLine) {
    const Depth d = GetParam();
    const auto dib = dibOf(boxAndLine(), d.bits, d.whiteFirst, d.order);
    // Without a paper size and with the default options, so the scale comes from the DIB's own
    // header.
    const auto found = detect::detectFields({dib}, {});
    ASSERT_EQ(found.fault, detect::DetectFault::none);
    ASSERT_EQ(found.fields.size(), 2u);
    const auto& box = found.fields[0];
    EXPECT_EQ(box.kind, FieldKind::box);
    // The box starts at 10 mm; 0.3 mm of stroke and half a millimetre of space put the field at
    // 10.8. The other sides follow likewise, such as 70 - 0.8 = 69.2 on the right.
    EXPECT_NEAR(box.rect.left, 10.8 * kTwipsPerMm, 0.3 * kTwipsPerMm);
    EXPECT_NEAR(box.rect.top, 10.8 * kTwipsPerMm, 0.3 * kTwipsPerMm);
    EXPECT_NEAR(box.rect.right, 69.2 * kTwipsPerMm, 0.3 * kTwipsPerMm);
    EXPECT_NEAR(box.rect.bottom, 19.2 * kTwipsPerMm, 0.3 * kTwipsPerMm);
    const auto& line = found.fields[1];
    EXPECT_EQ(line.kind, FieldKind::line);
    // A line's field spans the whole stroke, with no space taken off at the ends, and stands on
    // it: its bottom is at 40 mm, where the stroke begins.
    EXPECT_NEAR(line.rect.left, 10 * kTwipsPerMm, 0.3 * kTwipsPerMm);
    EXPECT_NEAR(line.rect.right, 60 * kTwipsPerMm, 0.3 * kTwipsPerMm);
    EXPECT_NEAR(line.rect.bottom, 40 * kTwipsPerMm, 0.3 * kTwipsPerMm);
    EXPECT_EQ(line.rect.height(), 250); // 10 pt and its line spacing
}

INSTANTIATE_TEST_SUITE_P(Dibs, Depths,
                         ::testing::Values(Depth{"Bilevel", 1, false, Order::bottomUp},
                                           Depth{"BilevelWhiteFirst", 1, true, Order::bottomUp},
                                           Depth{"Sixteen", 4, false, Order::bottomUp},
                                           Depth{"Grey", 8, false, Order::bottomUp},
                                           Depth{"GreyTopDown", 8, false, Order::topDown},
                                           Depth{"Colour", 24, false, Order::bottomUp}),
                         [](const auto& info) { return std::string(info.param.name); });

// The paper's size, when given, places the fields rather than the
// picture's resolution: the same picture on paper twice as large.
TEST(Paper, ScalesThePicture) {
    const Grey g = boxAndLine();
    const auto dib = dibOf(g, 8);
    const int width = static_cast<int>(100 * kTwipsPerMm * 2),
              height = static_cast<int>(60 * kTwipsPerMm * 2);
    const auto found = detect::detectFields({dib, width, height}, {});
    ASSERT_EQ(found.fields.size(), 2u);
    // The inner edge of the stroke at 10.3 mm doubles to 20.6, and the half millimetre of space is
    // added at its true size: 21.1 mm. Had the paper size been ignored, the edge would lie near
    // 10.8 mm, far outside the tolerance.
    EXPECT_NEAR(found.fields[0].rect.left, 2 * 10.3 * kTwipsPerMm + 0.5 * kTwipsPerMm,
                0.6 * kTwipsPerMm);
}

// A small default font is the most any field gets; a low box gets less.
TEST(FontHeight, NeverAboveTheDefault) {
    Grey g;
    g.fill(10, 10, 60, 0.3); // a box 4 mm high
    g.fill(10, 14 - 0.3, 60, 0.3);
    g.fill(10, 10, 0.3, 4);
    g.fill(70 - 0.3, 10, 0.3, 4);
    const auto dib = dibOf(g, 8);
    detect::DetectOptions large;
    large.defaultFontHeight = 400;
    const auto low = detect::detectFields({dib}, large);
    ASSERT_EQ(low.fields.size(), 1u);
    EXPECT_LT(low.fields[0].fontHeight, 400);
    // Text needs 1.25 times its height, and the 1 allows for rounding. This box leaves about 4 -
    // 0.6 - 1 = 2.4 mm, or 136 twips, which limits the font to about 109.
    EXPECT_LE(low.fields[0].fontHeight * 1.25, low.fields[0].rect.height() + 1);
    detect::DetectOptions small;
    small.defaultFontHeight = 100;
    const auto fits = detect::detectFields({dib}, small);
    ASSERT_EQ(fits.fields.size(), 1u);
    // A default of 100 needs 125 twips, which this box has, so it comes back unchanged.
    EXPECT_EQ(fits.fields[0].fontHeight, 100);
}

// Pictures without a field: blank paper, all ink, a picture of one pixel.
TEST(Pictures, WithoutFields) {
    Grey blank;
    Grey ink;
    std::fill(ink.pixels.begin(), ink.pixels.end(), 0);
    Grey dot;
    // The pixels are replaced along with the size, because dibOf indexes them by w and h.
    dot.w = dot.h = 1;
    dot.pixels = {0};
    for (const Grey* g : {&blank, &ink, &dot})
        for (const int bits : {1, 8}) {
            const auto dib = dibOf(*g, bits);
            const auto found = detect::detectFields({dib}, {});
            // A picture without fields is a valid one: the list is empty but no fault is set,
            // unlike in the damage cases below.
            EXPECT_EQ(found.fault, detect::DetectFault::none);
            EXPECT_TRUE(found.fields.empty());
        }
}

// Salt and pepper on blank paper, fine and coarse, make no field.
TEST(Pictures, NoiseIsNoField) {
    for (const int share : {100, 30}) { // one pixel in `share` flipped
        Grey g;
        // A fixed start gives the same noise on every run, so a failure can be repeated.
        std::uint32_t state = 12345;
        for (auto& p : g.pixels) {
            state = state * 1664525u + 1013904223u;
            // Draws on the upper half of the state, because the low bits of such a generator
            // repeat after short periods.
            if ((state >> 16) % static_cast<std::uint32_t>(share) == 0)
                p = 0;
        }
        for (const int bits : {1, 8}) {
            const auto found = detect::detectFields({dibOf(g, bits)}, {});
            EXPECT_TRUE(found.fields.empty()) << share << " " << bits;
        }
    }
}

// A plain function pointer is enough, as the lambdas in the table capture nothing.
struct Damage {
    const char* name;
    void (*apply)(std::vector<std::uint8_t>&);
};

// Lowest byte first, as DIB headers store numbers. The four bytes from `at` on must exist.
void setLe32(std::vector<std::uint8_t>& d, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        d[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

class Damaged : public ::testing::TestWithParam<Damage> {};

TEST_P(Damaged, IsRefused) {
    auto dib = dibOf(boxAndLine(), 8);
    // Applied to a finished, valid DIB, so the refusal can be put down to this one change.
    GetParam().apply(dib);
    const auto found = detect::detectFields({dib}, {});
    EXPECT_EQ(found.fault, detect::DetectFault::damaged);
    EXPECT_TRUE(found.fields.empty());
}

// The offsets are those of the info header: 0 its size, 4 the width, 8 the height, 14 the bits per
// pixel, 16 the compression. RowsCut takes 100 bytes, less than one row of 787 pixels, so even a
// partly missing row must be noticed. The two extreme heights test the size arithmetic: one asks
// for far more rows than the buffer has, the other has no positive counterpart in 32 bits.
INSTANTIATE_TEST_SUITE_P(
    Dibs, Damaged,
    ::testing::Values(
        Damage{"Empty", [](std::vector<std::uint8_t>& d) { d.clear(); }},
        Damage{"HeaderCut", [](std::vector<std::uint8_t>& d) { d.resize(30); }},
        Damage{"RowsCut", [](std::vector<std::uint8_t>& d) { d.resize(d.size() - 100); }},
        Damage{"OtherHeader", [](std::vector<std::uint8_t>& d) { setLe32(d, 0, 12); }},
        Damage{"Compressed", [](std::vector<std::uint8_t>& d) { setLe32(d, 16, 1); }},
        Damage{"SixteenBits", [](std::vector<std::uint8_t>& d) { d[14] = 16; }},
        Damage{"NoWidth", [](std::vector<std::uint8_t>& d) { setLe32(d, 4, 0); }},
        Damage{"NegativeWidth", [](std::vector<std::uint8_t>& d) { setLe32(d, 4, 0xfffffff0u); }},
        Damage{"HugeHeight", [](std::vector<std::uint8_t>& d) { setLe32(d, 8, 0x7fffffffu); }},
        Damage{"MostNegativeHeight",
               [](std::vector<std::uint8_t>& d) { setLe32(d, 8, 0x80000000u); }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
