// The fields and the paper of fillable PDF forms written by ReportLab, checked
// against the rectangles, fonts and values its script put into them.
#include <gtest/gtest.h>

#include <charconv>
#include <cstring>
#include <fstream>
#include <sstream>

#include "dib_layout.h"
#include "pdf_form.h"
#include "read_file.h"

using namespace zorvan;

namespace {

// The trailing slash lets a file name be appended directly. The macro has to be a string literal,
// as it is joined to the one beside it.
const std::string kForms = ZV_TEST_DATA_DIR "/pdfforms/";
// Half a point is ten of the twentieths of a point in which a widget also states its place, so
// rounding to whole units stays well within it.
constexpr double kWithinPt = 0.5;
// 2^28, about ten times the 26,099,520 bytes of pixels of the largest page here (2480 x 3508 at 24
// bits).
constexpr std::uint64_t kLargestDib = 256u << 20;

// One row of a .fields file, lengths in points. expectedFields fills it by position, so the order
// of the members is the order of the columns.
struct Expected {
    std::string name;
    int page = 0;
    std::string kind;
    double left = 0, top = 0, width = 0, height = 0;
    std::string face;
    double size = 0;
    std::string value;
};

// A number as the script writes it, whatever the locale.
double number(const std::string& text) {
    // from_chars leaves the value alone when it finds no number, so an empty cell reads as 0.
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// The fields the fixture's script wrote beside the form.
std::vector<Expected> expectedFields(const std::string& path) {
    // A file that cannot be opened gives no rows; the comparison of the counts in the test then
    // fails.
    std::ifstream in(path);
    std::vector<Expected> rows;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string> cells;
        std::stringstream s(line);
        for (std::string cell; std::getline(s, cell, ';');)
            cells.push_back(cell);
        // getline yields no cell after a final ';', so a row with an empty value arrives with nine
        // cells. The tenth is added here because cells[9] is read below without a check; a row
        // must have at least nine.
        if (cells.size() == 9)
            cells.emplace_back();
        // The script counts pages from 1, the widgets from 0: "2" becomes page 1.
        Expected e{
            cells[0],         std::stoi(cells[1]) - 1, cells[2], number(cells[3]), number(cells[4]),
            number(cells[5]), number(cells[6]),        cells[7], number(cells[8]), cells[9]};
        rows.push_back(e);
    }
    return rows;
}

// Gives the word the .fields file uses for a kind. A new WidgetKind needs its case here, or it
// comes out as "?" and matches no row.
const char* kindName(pdfform::WidgetKind kind) {
    switch (kind) {
    case pdfform::WidgetKind::text:
        return "text";
    case pdfform::WidgetKind::multiline:
        return "multiline";
    case pdfform::WidgetKind::combCell:
        return "comb";
    case pdfform::WidgetKind::checkBox:
        return "check";
    case pdfform::WidgetKind::radioButton:
        return "radio";
    }
    return "?";
}

class OfficeForm : public testing::Test {
protected:
    void SetUp() override {
        bytes_ = readFileBytes(kForms + "office_form.pdf");
        // A fatal failure in SetUp keeps the test body from running, so no test works on an empty
        // form.
        ASSERT_FALSE(bytes_.empty());
        fields_ = pdfform::readFields(bytes_);
    }
    std::vector<std::uint8_t> bytes_;
    pdfform::Fields fields_;
};

// Widgets and rows are compared index by index, so the order of the fields counts as well as their
// places.
TEST_F(OfficeForm, EveryWidgetLandsOnItsRectangle) {
    ASSERT_EQ(fields_.fault, pdfform::Fault::none);
    ASSERT_EQ(fields_.pages, 2);
    const std::vector<Expected> expected = expectedFields(kForms + "office_form.fields");
    // Each comb stands for its cells, side by side across its rectangle.
    std::vector<Expected> cells;
    for (const Expected& e : expected) {
        if (e.kind != "comb") {
            cells.push_back(e);
            continue;
        }
        // The value's length is the number of cells, so a comb in the .fields file must be filled
        // completely, with one byte a character. A comb 100 points wide with the value "12345"
        // becomes five cells of 20 points, named "#1" to "#5", the third starting 40 points in.
        const int count = static_cast<int>(e.value.size());
        for (int i = 0; i < count; ++i) {
            Expected cell = e;
            cell.name = e.name + "#" + std::to_string(i + 1);
            cell.width = e.width / count;
            cell.left = e.left + i * cell.width;
            cell.value = e.value.substr(static_cast<std::size_t>(i), 1);
            cells.push_back(cell);
        }
    }
    // Must hold before the loop, which uses one index for both lists.
    ASSERT_EQ(fields_.widgets.size(), cells.size());
    int radio = 0;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const Expected& e = cells[i];
        const pdfform::Widget& w = fields_.widgets[i];
        SCOPED_TRACE(e.name);
        // Cuts off the cell number. Without a '#', find gives npos and substr keeps the whole
        // name.
        EXPECT_EQ(w.pdfName, e.name.substr(0, e.name.find('#')));
        // The counter runs through all radio buttons of the form and does not start again at a new
        // name, so this fits a form with a single radio group.
        if (e.kind == "radio")
            EXPECT_EQ(w.name, e.name + "#" + std::to_string(++radio));
        else
            EXPECT_EQ(w.name, e.name);
        EXPECT_EQ(w.page, e.page);
        EXPECT_STREQ(kindName(w.kind), e.kind.c_str());
        EXPECT_NEAR(w.leftPt, e.left, kWithinPt);
        EXPECT_NEAR(w.topPt, e.top, kWithinPt);
        EXPECT_NEAR(w.widthPt, e.width, kWithinPt);
        EXPECT_NEAR(w.heightPt, e.height, kWithinPt);
        // The whole-number members count twentieths of a point: 72 points are 1440.
        EXPECT_NEAR(w.left / 20.0, e.left, kWithinPt);
        EXPECT_NEAR(w.top / 20.0, e.top, kWithinPt);
        EXPECT_NEAR(w.width / 20.0, e.width, kWithinPt);
        EXPECT_NEAR(w.height / 20.0, e.height, kWithinPt);
        EXPECT_EQ(w.face, e.face);
        EXPECT_DOUBLE_EQ(w.sizePt, e.size);
        EXPECT_EQ(w.value, e.value);
    }
}

TEST_F(OfficeForm, PagesAsShown) {
    ASSERT_EQ(fields_.pageWidthPt.size(), 2u);
    EXPECT_NEAR(fields_.pageWidthPt[0], 595.28, 0.01);
    EXPECT_NEAR(fields_.pageHeightPt[0], 841.89, 0.01);
    // The second page's crop box, turned.
    EXPECT_NEAR(fields_.pageWidthPt[1], 841.89 - 60, 0.01);
    // Turning swaps the sides, so the width comes from the long one: 781.89 x 555.28 points.
    EXPECT_NEAR(fields_.pageHeightPt[1], 595.28 - 40, 0.01);
}

TEST_F(OfficeForm, PaperWithoutTheFieldsAppearances) {
    const std::optional<PackedDib> dib = pdfform::renderPaper(bytes_, 0, kLargestDib);
    ASSERT_TRUE(dib);
    BitmapInfoHeader header;
    std::memcpy(&header, dib->block.get(), sizeof header);
    // Black print on white: one bit a pixel, at 300 dpi.
    EXPECT_EQ(header.biBitCount, 1);
    // 595.28 points * 300 / 72 = 2480.3 and 841.89 * 300 / 72 = 3507.9, rounded.
    EXPECT_EQ(header.biWidth, 2480);
    EXPECT_EQ(header.biHeight, 3508);
    // 300 dpi / 0.0254 m = 11811 pixels a metre.
    EXPECT_EQ(header.biXPelsPerMeter, 11811);
    // Where the first field shows "Müller", the paper is blank: every pixel
    // inside the field's border (which ReportLab prints on the page itself)
    // is the paper's top left one.
    const std::uint8_t* bits = dib->block.get() + header.biSize + 2 * 4;
    // DIB rows are padded to four bytes: 2480 pixels need 310 bytes and take 312.
    const int stride = (header.biWidth + 31) / 32 * 4;
    // Rows are stored from the bottom up and the leftmost pixel is a byte's highest bit: x = 10 is
    // bit 5 of byte 1. The result is an index into the colour table, hence the comparisons with
    // pixel(0, 0) instead of a fixed value.
    const auto pixel = [&](int x, int y) {
        const std::uint8_t* row =
            bits + static_cast<std::ptrdiff_t>(header.biHeight - 1 - y) * stride;
        return (row[x / 8] >> (7 - x % 8)) & 1;
    };
    const pdfform::Widget& name = fields_.widgets.front();
    const auto px = [](double pt) { return static_cast<int>(pt * 300 / 72); };
    // The two points left out on each side, about eight pixels, keep the border out of the count.
    int inked = 0;
    for (int y = px(name.topPt + 2); y <= px(name.topPt + name.heightPt - 2); ++y)
        for (int x = px(name.leftPt + 2); x <= px(name.leftPt + name.widthPt - 2); ++x)
            inked += pixel(x, y) != pixel(0, 0);
    EXPECT_EQ(inked, 0);
    // The printed label beside it is there.
    int label = 0;
    // The label is sought from 72 to 100 points, columns 300 to 416. Without this check a wholly
    // blank page would pass too.
    for (int y = px(name.topPt); y <= px(name.topPt + name.heightPt); ++y)
        for (int x = px(72); x <= px(100); ++x)
            label += pixel(x, y) != pixel(0, 0);
    EXPECT_GT(label, 50);
}

// The header is copied out because the DIB itself is released on return.
BitmapInfoHeader paperHeader(const std::string& file, int page) {
    const std::optional<PackedDib> dib =
        pdfform::renderPaper(readFileBytes(kForms + file), page, kLargestDib);
    BitmapInfoHeader header;
    if (dib)
        std::memcpy(&header, dib->block.get(), sizeof header);
    return header;
}

TEST(PdfFormPaper, DepthOfThePrintAndTurnedPages) {
    // Pages count from 0. The turned page is 781.89 x 555.28 points, at 300 dpi 3258 x 2314
    // pixels.
    const struct {
        const char* file;
        int page;
        int bits, width, height;
    } cases[] = {
        {"office_form.pdf", 1, 1, 3258, 2314}, // turned, its crop box
        {"tinted_form.pdf", 0, 8, 2480, 3508}, // grey
        {"tinted_form.pdf", 1, 24, 2480, 3508},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.file << " " << c.page);
        const BitmapInfoHeader header = paperHeader(c.file, c.page);
        EXPECT_EQ(header.biBitCount, c.bits);
        EXPECT_EQ(header.biWidth, c.width);
        EXPECT_EQ(header.biHeight, c.height);
    }
}

// 18 gives 12, but 2 gives 4, more than was put in, so the size is no fixed share of the argument.
TEST(PdfFormSizes, FittedSizeAndFaces) {
    EXPECT_DOUBLE_EQ(pdfform::fittedSizePt(18), 12);
    EXPECT_DOUBLE_EQ(pdfform::fittedSizePt(2), 4);
    // A style suffix and the "ABCDEF+" prefix of an embedded subset must not disturb the match;
    // names of no known family, the empty one included, end at Arial.
    const struct {
        const char* font;
        const char* face;
    } faces[] = {{"Helvetica", "Arial"},
                 {"Helvetica-Bold", "Arial"},
                 {"Helv", "Arial"},
                 {"ABCDEF+Times-Roman", "Times New Roman"},
                 {"TiRo", "Times New Roman"},
                 {"Courier-Oblique", "Courier New"},
                 {"Cour", "Courier New"},
                 {"ZapfDingbats", "Arial"},
                 {"", "Arial"}};
    for (const auto& c : faces)
        EXPECT_EQ(pdfform::faceOf(c.font), c.face) << c.font;
}

TEST(PdfFormFaults, FilesWithoutFieldsLockedAndDamaged) {
    const std::vector<std::uint8_t> plain = readFileBytes(kForms + "no_fields.pdf");
    // A PDF without fields is no fault: the pages are still counted and only the list of widgets
    // is empty.
    const pdfform::Fields none = pdfform::readFields(plain);
    EXPECT_EQ(none.fault, pdfform::Fault::none);
    EXPECT_EQ(none.pages, 1);
    EXPECT_TRUE(none.widgets.empty());
    EXPECT_EQ(pdfform::readFields(readFileBytes(kForms + "locked_form.pdf")).fault,
              pdfform::Fault::locked);
    // The first 200 bytes keep the start of the PDF but lose its end, where the reader looks for
    // the cross-reference table. The fixture must be at least that long.
    const std::vector<std::uint8_t> junk(plain.begin(), plain.begin() + 200);
    EXPECT_EQ(pdfform::readFields(junk).fault, pdfform::Fault::unreadable);
    EXPECT_FALSE(pdfform::renderPaper(junk, 0, kLargestDib));
}

} // namespace
