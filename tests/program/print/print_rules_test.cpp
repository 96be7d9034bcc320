#include <gtest/gtest.h>

#include "print_rules.h"

using namespace zorvan;

using platform::DevMode;

TEST(PrintLines, SplitAsThePrinterDrawsThem) {
    struct Case {
        std::string_view text;
        std::vector<PrintLine> lines;
    };
    const Case cases[] = {
        {"", {}},
        {"ab\r\n  cd", {{0, 0, "ab"}, {2, 1, "cd"}}},
        {"   ", {}},                                    // only spaces: nothing drawn
        {"   \r\nx", {{0, 1, "x"}}},                    // but the next line moves down
        {"ab\r", {{0, 0, "ab"}}},                       // a single CR at the end ends the text
        {"ab\r\n\r\ncd", {{0, 0, "ab"}, {0, 2, "cd"}}}, // an empty line keeps its height
        {" a  b", {{1, 0, "a  b"}}},                    // only leading spaces become the offset
        {"ab\ncd", {{0, 0, "ab"}, {0, 1, "d"}}},        // a line end is taken as a pair
    };
    for (const Case& c : cases)
        EXPECT_EQ(splitPrintLines(c.text), c.lines) << c.text;
}

TEST(PrintEscape, ResultsAreJudgedByTheTable) {
    struct Case {
        int result;
        EscapeVerdict verdict;
    };
    const Case cases[] = {
        {0, {true, 0}},
        {7, {true, 0}},
        {SP_ERROR, {false, 44}},
        {SP_APPABORT, {true, 0}},
        {SP_USERABORT, {false, 0}},
        {SP_OUTOFDISK, {false, 0}},
        {SP_OUTOFMEMORY, {false, 45}},
        {-6, {false, 0}},
        {-0x4000 - 1, {false, 0}}, // bit 0x4000 clear: already reported
        {0xFFFF - 0x10000, {false, 44}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(judgeEscape(c.result), c.verdict) << c.result;
}

TEST(PrintSpooler, OnlyExactlyNoSwitchesItOff) {
    EXPECT_TRUE(spoolerSwitchedOn("yes"));
    EXPECT_TRUE(spoolerSwitchedOn("No"));
    EXPECT_TRUE(spoolerSwitchedOn("NO"));
    EXPECT_TRUE(spoolerSwitchedOn("no "));
    EXPECT_TRUE(spoolerSwitchedOn(""));
    EXPECT_FALSE(spoolerSwitchedOn("no"));
}

TEST(PrintPaper, UserSizeTakesThePageInTenthsOfMillimetres) {
    DevMode user;
    user.dmPaperSize = platform::DMPAPER_USER;
    user.dmFields = platform::DM_PAPERSIZE;
    takeUserPaperSize(user, 11906, 16838); // 210 x 297 mm
    EXPECT_EQ(user.dmPaperWidth, 2100);
    EXPECT_EQ(user.dmPaperLength, 2970);
    EXPECT_EQ(user.dmFields,
              platform::DM_PAPERSIZE | platform::DM_PAPERLENGTH | platform::DM_PAPERWIDTH);

    DevMode a4;
    a4.dmPaperSize = platform::DMPAPER_A4;
    const DevMode before = a4;
    takeUserPaperSize(a4, 11906, 16838);
    EXPECT_EQ(a4, before);
}
