// The about box's layout: text extents in, cells on the grid out.
#include <gtest/gtest.h>

#include <map>

#include "about_layout.h"

using namespace zorvan;

namespace {

// A device context whose texts have the sizes of a table; a text it does
// not know cannot be measured.
class TableMeasure final : public TextMeasure {
public:
    // The inner `sizes` and `height` are the parameters, which hide the members of the same name,
    // so the table is moved from the argument into the member.
    TableMeasure(std::map<std::string, TextSize> sizes, int height)
        : sizes(std::move(sizes)), height(height) {}

    // The width is ignored, so nothing wraps with this measure and the table's size is the whole
    // answer. An unknown text gives nullopt, which is how the tests bring about a failed
    // measurement.
    std::optional<TextSize> calcRect(std::string_view text, int) const override {
        const auto found = sizes.find(std::string(text));
        if (found == sizes.end())
            return std::nullopt;
        return found->second;
    }
    // This call has no way to report failure, so an unknown text simply has no width.
    int extent(std::string_view text) const override {
        const auto found = sizes.find(std::string(text));
        return found == sizes.end() ? 0 : found->second.width;
    }
    int charHeight() const override { return height; }

    std::map<std::string, TextSize> sizes;
    // Independent of the heights in the table, and public so that a test can change it on a
    // finished object, as the sweep over character heights does.
    int height;
};

struct Rect {
    int x, y, cx, cy;
    bool operator==(const Rect&) const = default;
};

// The braces compile only while each of the cell's four fields converts to int without narrowing.
Rect rectOf(const Cti& cti) {
    return {cti.x, cti.y, cti.cx, cti.cy};
}

// Found by googletest through the argument's namespace, so a failed comparison prints the four
// numbers instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Rect& r) {
    return out << "(" << r.x << ", " << r.y << ", " << r.cx << ", " << r.cy << ")";
}

constexpr int kScreenWidth = 1280;

// Without an icon the two icon sizes keep the defaults of AboutContent, and an empty optional
// means there is no product line. The names of the memory rows and the button's label are not
// given here: layoutAbout supplies them itself.
AboutContent content(bool icon, std::optional<std::string> product = "Zorvan 1.0") {
    AboutContent c;
    if (icon)
        c.iconWidth = c.iconHeight = 32;
    c.product = std::move(product);
    c.notice = "Formulare ausfüllen";
    c.memory = "22570684 KB frei";
    c.resources = "99% frei";
    return c;
}

// The keys must match the texts of `content` and the row names letter for letter, or calcRect
// finds nothing. Only the two widths that can decide the width of the box are parameters.
TableMeasure screenFont(int noticeWidth, int resourcesNameWidth = 110) {
    return TableMeasure({{"Formulare ausfüllen", {noticeWidth, 14}},
                         {"Arbeitsspeicher:", {95, 14}},
                         {"22570684 KB frei", {100, 14}},
                         {"Systemressourcen:", {resourcesNameWidth, 14}},
                         {"99% frei", {50, 14}}},
                        14);
}

// Knows a single text, so any other product line counts as one that cannot be measured.
TableMeasure productFont(int width, int height = 40) {
    return TableMeasure({{"Zorvan 1.0", {width, height}}}, height);
}

} // namespace

TEST(AboutLayout, CellsOfTheUsualBox) {
    const AboutGrid grid = aboutGrid(1, 1);
    // The expected cells below are written out for a step of 4, so with another step there is no
    // point in going on.
    ASSERT_EQ(grid.dx, 4);
    ASSERT_EQ(grid.dy, 4);

    // `cells` follows the order of the CTI numbers: icon, product line, notice, name and figure of
    // the memory, name and figure of the resources, button. Each cell is the text rounded up to
    // the grid plus one step of space on the right and below. A notice of 230 x 14 becomes 232 x
    // 16 and then 236 x 20.
    struct Case {
        const char* name;
        bool icon;
        int productWidth;
        int noticeWidth;
        std::array<Rect, ctiCount> cells;
        int width, height;
    } cases[] = {
        // Icon 32 + 4; product 158 x 40 -> 164 x 44; the notice, wider,
        // sets the width: 40 + 236 = 276, two columns of 136.
        {"icon, wide notice",
         true,
         158,
         230,
         {{{4, 4, 36, 36},
           {40, 4, 164, 44},
           {40, 48, 236, 20},
           {4, 72, 136, 20},
           {140, 72, 136, 20},
           {4, 92, 136, 20},
           {140, 92, 136, 20},
           {68, 112, 136, 28}}},
         276,
         140},
        // The product line sets the width: 40 + 164 = 204; the memory rows
        // want 2 x 112 + 12 = 236 for "Systemressourcen:".
        {"icon, short notice",
         true,
         158,
         60,
         {{{4, 4, 36, 36},
           {40, 4, 164, 44},
           {40, 48, 64, 20},
           {4, 72, 116, 20},
           {120, 72, 116, 20},
           {4, 92, 116, 20},
           {120, 92, 116, 20},
           {56, 112, 116, 28}}},
         236,
         140},
        // No icon place: the product line starts one grid step in. Its
        // right edge, 4 + 252 = 256, is an odd number of steps past the
        // first: one step more gives two whole columns of 128.
        {"no icon, long product",
         false,
         245,
         60,
         {{{4, 4, 0, 0},
           {4, 4, 252, 44},
           {4, 48, 64, 20},
           {4, 72, 128, 20},
           {132, 72, 128, 20},
           {4, 92, 128, 20},
           {132, 92, 128, 20},
           {64, 112, 128, 28}}},
         260,
         140},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The product line is measured in its own font and the other texts in the screen font,
        // hence the two measures.
        const Abm abm = layoutAbout(content(c.icon), grid, kScreenWidth,
                                    productFont(c.productWidth), screenFont(c.noticeWidth));
        for (int i = 0; i < ctiCount; ++i)
            EXPECT_EQ(rectOf(abm.cti[i]), c.cells[i]) << "CTI " << i;
        EXPECT_EQ(abm.cx, c.width);
        EXPECT_EQ(abm.cy, c.height);
    }
}

TEST(AboutLayout, NumbersAndTexts) {
    const Abm abm = layoutAbout(content(true), aboutGrid(1, 1), kScreenWidth, productFont(158),
                                screenFont(230));
    // Just the product line and the button carry a number; the other cells have 0.
    const std::uint16_t ids[] = {0, 1001, 0, 0, 0, 0, 0, 1};
    // The icon's cell has no text at all, which is not the same as an empty one. The button's
    // label keeps its ampersand.
    const std::optional<std::string> texts[] = {std::nullopt,
                                                "Zorvan 1.0",
                                                "Formulare ausfüllen",
                                                "Arbeitsspeicher:",
                                                "22570684 KB frei",
                                                "Systemressourcen:",
                                                "99% frei",
                                                "&OK"};
    for (int i = 0; i < ctiCount; ++i) {
        EXPECT_EQ(abm.cti[i].id, ids[i]) << "CTI " << i;
        EXPECT_EQ(abm.cti[i].text, texts[i]) << "CTI " << i;
    }
}

// Two ways lead to the same result. "Zorvan 2.0" is given but missing from the font's table, so
// calcRect fails; nullopt means no product line was given at all. Either way the cell must end
// with number 0 and no text.
TEST(AboutLayout, AProductLineThatIsMissingOrCannotBeMeasuredGetsNoNumber) {
    const AboutGrid grid = aboutGrid(1, 1);
    // Not measured: the product font knows no such text.
    const Abm unmeasured = layoutAbout(content(true, "Zorvan 2.0"), grid, kScreenWidth,
                                       productFont(158), screenFont(60));
    EXPECT_EQ(unmeasured.cti[ctiProduct].id, 0);
    EXPECT_FALSE(unmeasured.cti[ctiProduct].text);
    const Abm missing = layoutAbout(content(true, std::nullopt), grid, kScreenWidth,
                                    productFont(158), screenFont(60));
    EXPECT_EQ(missing.cti[ctiProduct].id, 0);
    EXPECT_FALSE(missing.cti[ctiProduct].text);
    // The notice then sits at the top, beside the icon.
    EXPECT_EQ(rectOf(missing.cti[ctiNotice]), (Rect{40, 4, 64, 20}));
    // The icon's cell ends at 4 + 36 = 40 and the notice's at 4 + 20 = 24. The rows start one step
    // below the lower of the two, at 44.
    EXPECT_EQ(missing.cti[ctiMemoryName].y, 44);
}

TEST(AboutLayout, EveryLengthIsOnTheGridAndTheRowsHoldTwiceTheLongerName) {
    // Many extents and two border widths: every place and size is a whole
    // number of grid steps, the cells never overlap, and the memory rows are
    // at least twice "Systemressourcen:" plus three steps wide, also beside
    // a short product line.
    for (const int border : {1, 2}) {
        // The checks below take the step from the grid instead of assuming 4, so they hold for
        // both borders.
        const AboutGrid grid = aboutGrid(border, border);
        for (const bool icon : {true, false})
            for (int productWidth = 1; productWidth < 420; productWidth += 13)
                for (const int noticeWidth : {0, 37, 150, 333})
                    for (const int charHeight : {11, 14, 17, 19})
                        for (const int nameWidth : {61, 110, 143}) {
                            // The loops make 2 x 2 x 33 x 4 x 4 x 3 = 6336 layouts, so the trace
                            // has to name all six values for a failure to be found again. The
                            // product width grows by 13, an odd number, and so passes through
                            // every remainder of a step of 4.
                            SCOPED_TRACE(testing::Message()
                                         << "border " << border << " icon " << icon << " product "
                                         << productWidth << " notice " << noticeWidth
                                         << " char height " << charHeight << " name " << nameWidth);
                            TableMeasure screen = screenFont(noticeWidth, nameWidth);
                            // Only the character height changes; the texts in the table stay 14
                            // high. The two can therefore differ, which shows where the layout
                            // uses one and where the other.
                            screen.height = charHeight;
                            const Abm abm =
                                layoutAbout(content(icon), grid, kScreenWidth,
                                            productFont(productWidth, 2 * charHeight), screen);
                            EXPECT_EQ(abm.cx % grid.dx, 0);
                            EXPECT_EQ(abm.cy % grid.dy, 0);
                            for (int i = 0; i < ctiCount; ++i) {
                                const Cti& cti = abm.cti[i];
                                EXPECT_EQ(cti.x % grid.dx, 0) << "CTI " << i;
                                EXPECT_EQ(cti.y % grid.dy, 0) << "CTI " << i;
                                EXPECT_EQ(cti.cx % grid.dx, 0) << "CTI " << i;
                                EXPECT_EQ(cti.cy % grid.dy, 0) << "CTI " << i;
                                // A cell includes its space on the right and below, so it may end
                                // exactly at the edge of the box.
                                EXPECT_LE(cti.x + cti.cx, abm.cx) << "CTI " << i;
                                EXPECT_LE(cti.y + cti.cy, abm.cy) << "CTI " << i;
                            }
                            // Rounds up to whole steps in integers: with a step of 4, 61 becomes
                            // 64 and 110 becomes 112. For 61 the box must then be at least 2 x 64
                            // + 12 = 140 wide.
                            const int nameCells = (nameWidth + grid.dx - 1) / grid.dx * grid.dx;
                            EXPECT_GE(abm.cx, 2 * nameCells + 3 * grid.dx);
                            // Two equal columns after a step on the left; the
                            // right one's cell ends with the box.
                            EXPECT_EQ(abm.cti[ctiMemory].x,
                                      abm.cti[ctiMemoryName].x + abm.cti[ctiMemoryName].cx);
                            EXPECT_EQ(abm.cti[ctiMemory].x + abm.cti[ctiMemory].cx, abm.cx);
                            // Below the icon, the product line and the notice.
                            const int top =
                                std::max({abm.cti[ctiIcon].y + abm.cti[ctiIcon].cy,
                                          abm.cti[ctiProduct].y + abm.cti[ctiProduct].cy,
                                          abm.cti[ctiNotice].y + abm.cti[ctiNotice].cy});
                            // With no icon its cell has no height and ends near the top, so it
                            // never decides this maximum.
                            EXPECT_EQ(abm.cti[ctiMemoryName].y, top + grid.dy);
                            EXPECT_EQ(abm.cti[ctiResourcesName].y,
                                      abm.cti[ctiMemoryName].y + abm.cti[ctiMemoryName].cy);
                            EXPECT_EQ(abm.cti[ctiButton].y,
                                      abm.cti[ctiResourcesName].y + abm.cti[ctiResourcesName].cy);
                            // The cell's height less its space below is the height of the button
                            // itself. Multiplying before dividing matters in integers: 17 gives 51
                            // / 2 = 25, whereas 17 x (3 / 2) would give only 17.
                            EXPECT_GE(abm.cti[ctiButton].cy - grid.dy, charHeight * 3 / 2);
                        }
    }
}

TEST(AboutLayout, TextsAreMeasuredAtHalfTheScreenWidth) {
    // A device context that notes the width it was given and wraps to it.
    class Wrapping final : public TextMeasure {
    public:
        std::optional<TextSize> calcRect(std::string_view text, int width) const override {
            asked = width;
            // The text on one line, then the lines it takes, rounded up: 130 x 7 = 910, and (910 +
            // 399) / 400 = 3. The size returned is 400 x 42.
            const int one = static_cast<int>(text.size()) * 7;
            const int lines = (one + width - 1) / width;
            return TextSize{std::min(one, width), lines * 14};
        }
        int extent(std::string_view text) const override {
            return static_cast<int>(text.size()) * 7;
        }
        int charHeight() const override { return 14; }
        // Mutable because calcRect is const in the interface but has to note the width it was
        // asked for.
        mutable int asked = 0;
    } dc;
    Cti cti;
    // 130 characters of 7 pixels take three lines of at most 400.
    ASSERT_TRUE(FCalcSzCti(dc, aboutGrid(1, 1), 801, cti, std::string(130, 'x')));
    // The odd screen width shows the rounding: 801 / 2 is 400 in integers.
    EXPECT_EQ(dc.asked, 400);
    EXPECT_EQ(cti.cx, 404);
    // The three lines are 42 high, which rounds up to 44 before the step of space is added. The
    // width of 400 is on the grid already and just gains the step.
    EXPECT_EQ(cti.cy, 44 + 4);
    // Measuring also stores the text in the cell.
    EXPECT_EQ(cti.text, std::string(130, 'x'));
}

// EnsureWidthAbm only ever raises cx. A name of 110 rounds up to 112, and two of them with three
// steps of 4 need 236: a box of 100 grows to that, one of 300 is left alone.
TEST(AboutLayout, TheWidthOfTheMemoryRows) {
    const TableMeasure dc({{"Systemressourcen:", {110, 14}}}, 14);
    Abm abm;
    abm.cx = 100;
    EnsureWidthAbm(abm, "Systemressourcen:", dc, aboutGrid(1, 1));
    EXPECT_EQ(abm.cx, 2 * 112 + 12);
    abm.cx = 300; // already wide enough
    EnsureWidthAbm(abm, "Systemressourcen:", dc, aboutGrid(1, 1));
    EXPECT_EQ(abm.cx, 300);
}

TEST(AboutLayout, PlacementKeepsTheBoxOnTheScreen) {
    const AboutRect screen{0, 0, 1280, 1024};
    // Rectangles are x, y, width, height, and the box is 300 x 200 throughout. Centred over the
    // first owner it stands at 100 + (600 - 300) / 2 = 250 and 100 + (400 - 200) / 2 = 200. Past
    // the right and bottom it would stand at 1150, 1000 and is pulled back to 1280 - 300 = 980 and
    // 1024 - 200 = 824.
    struct Case {
        const char* name;
        std::optional<AboutRect> owner;
        AboutRect screen;
        AboutRect expected;
    } cases[] = {
        {"centred over the owner", AboutRect{100, 100, 600, 400}, screen, {250, 200, 300, 200}},
        {"centred on the screen without owner", std::nullopt, screen, {490, 412, 300, 200}},
        {"owner off the left and top", AboutRect{-500, -350, 600, 400}, screen, {0, 0, 300, 200}},
        {"owner off the right and bottom",
         AboutRect{1000, 900, 600, 400},
         screen,
         {980, 824, 300, 200}},
        {"owner on a second screen, partly off it",
         AboutRect{1200, -100, 600, 400},
         AboutRect{1280, 0, 1024, 768},
         {1350, 0, 300, 200}},
        {"box larger than the screen keeps its corner on it",
         AboutRect{0, 0, 600, 400},
         AboutRect{0, 0, 250, 150},
         {0, 0, 300, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // In the last case the box is 50 wider and higher than the screen, so the right and bottom
        // limits alone would put its corner at -50, -50. The left and top limits have to win,
        // which gives 0, 0.
        EXPECT_EQ(placeAbout(c.owner, 300, 200, c.screen), c.expected);
    }
}
