#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "field_tabs.h"

using namespace zorvan;

namespace {

// Every character ten units wide.
double tenEach(std::string_view piece) {
    return 10.0 * static_cast<double>(piece.size());
}

} // namespace

TEST(FieldTabs, StopsLieEveryEightAverageWidthsFromTheLeftEdge) {
    EXPECT_EQ(tabStopDistance(108), 864); // Courier New 9 pt in twips
    EXPECT_EQ(tabStopDistance(0), 8);     // never closer than one unit
    EXPECT_DOUBLE_EQ(nextTabStop(0, 80), 80);
    EXPECT_DOUBLE_EQ(nextTabStop(79.5, 80), 80);
    EXPECT_DOUBLE_EQ(nextTabStop(80, 80), 160); // on a stop: on to the next
    EXPECT_DOUBLE_EQ(nextTabStop(12.5, 57.6), 57.6);
    EXPECT_DOUBLE_EQ(nextTabStop(30, 0), 30); // no distance: no room
}

TEST(FieldTabs, APieceAfterATabStartsAtTheNextStop) {
    struct Case {
        std::string_view line;
        double x;
        std::vector<TabPiece> pieces;
    };
    const Case cases[] = {
        {"", 0, {}},
        {"ohne", 0, {{0, "ohne"}}},
        {"Tab\tnach", 0, {{0, "Tab"}, {80, "nach"}}},
        {"Tab\tnach", 25, {{25, "Tab"}, {80, "nach"}}},          // after leading blanks
        {"achtzeichen\tx", 0, {{0, "achtzeichen"}, {160, "x"}}}, // past the first stop
        {"\t\tzwei", 0, {{160, "zwei"}}},
        {"a\t", 0, {{0, "a"}}},
        {"abcdefgh\tx", 0, {{0, "abcdefgh"}, {160, "x"}}}, // ends on a stop
    };
    for (const Case& c : cases)
        EXPECT_EQ(tabPieces(c.line, c.x, 80, tenEach), c.pieces) << c.line;
}
