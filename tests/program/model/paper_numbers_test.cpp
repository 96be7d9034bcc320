// The numbers of the compose dialog: typed sizes, shown sizes, the unit
// switch and the range of a form.
#include <gtest/gtest.h>

#include "paper_numbers.h"

using namespace zorvan;

// parseNumber returns a whole number counted in the last allowed decimal place, so the same text
// gives other values with other decimals: "8,5" with two places is 850, as the missing place is
// filled with a zero. The largest value is 65535, which is "6553,5" with one place.
TEST(ComposeNumbers, TypedTextInTheUnitsNumbers) {
    struct Case {
        const char* text;
        int decimals;
        int value; // -1: refused
    };
    const Case cases[] = {
        {"21", 1, 210},
        {"21,5", 1, 215},
        {"21,0", 1, 210},
        {"21,55", 1, -1},
        {"8,5", 2, 850},
        {"8,55", 2, 855},
        {"8,555", 2, -1},
        {"0,05", 2, 5},
        {"", 1, -1},
        {" ", 1, -1},
        {",", 1, -1},
        {"21.5", 1, -1},
        {"2a", 1, -1},
        {"-1", 1, -1},
        {"+1", 1, -1},
        {" 2 1 ", 1, 210},
        // Every character after the last comma is a decimal place, blanks
        // included; a later comma starts the count again.
        {"21, 5", 1, -1},
        {"2,1,5", 1, 215},
        {"21,", 1, 210},
        {"6553,5", 1, 65535},
        {"6553,6", 1, -1},
        {"65536", 0, -1},
        {"99999999999999999999", 1, -1},
        {"655,35", 2, 65535},
        {"000021", 1, 210},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto value = parseNumber(c.text, c.decimals);
        // A negative expected value stands for a refusal, which parseNumber reports as an empty
        // optional and not as zero.
        if (c.value < 0) {
            EXPECT_FALSE(value);
        } else {
            ASSERT_TRUE(value);
            EXPECT_EQ(*value, c.value);
        }
    }
}

// Decimals that are all zero are dropped along with the comma, so 1100 with two places is "11",
// but otherwise every place is written, as in "8,50". Zero itself is the exception and keeps its
// decimals.
TEST(ComposeNumbers, ShownWithADecimalComma) {
    EXPECT_EQ(printNumber(210, 1), "21");
    EXPECT_EQ(printNumber(295, 1), "29,5");
    EXPECT_EQ(printNumber(850, 2), "8,50");
    EXPECT_EQ(printNumber(1100, 2), "11");
    EXPECT_EQ(printNumber(5, 2), "0,05");
    EXPECT_EQ(printNumber(0, 1), "0,0");
    EXPECT_EQ(printNumber(10, 1), "1");
    EXPECT_EQ(printNumber(65535, 1), "6553,5");
    // What is shown reads back as the same number.
    for (unsigned value = 0; value <= 65535; value += 7)
        for (const int decimals : {1, 2})
            EXPECT_EQ(parseNumber(printNumber(value, decimals), decimals), value);
}

// Switching the unit doesn't convert the length. Centimetres are counted in tenths and inches in
// hundredths, so the number is only scaled by ten to read the same: 21,0 cm (210) becomes 21
// inches (2100).
TEST(ComposeNumbers, AnotherUnitKeepsTheDigits) {
    EXPECT_EQ(switchUnit(Parameter(Unit::cm, 210, 295), Unit::inch).width, 2100);
    EXPECT_EQ(switchUnit(Parameter(Unit::cm, 210, 295), Unit::inch).height, 2950);
    EXPECT_EQ(switchUnit(Parameter(Unit::inch, 2100, 2950), Unit::cm).height, 295);
    // Going back to tenths cuts the last digit off and doesn't round: 855 becomes 85, not 86.
    EXPECT_EQ(switchUnit(Parameter(Unit::inch, 855, 1100), Unit::cm).width, 85);
    // Ten times 7000 is 70000, more than the 16-bit width can hold, so it stops at 65535 and
    // doesn't wrap round to 4464.
    EXPECT_EQ(switchUnit(Parameter(Unit::cm, 7000, 1), Unit::inch).width, 65535);
    EXPECT_EQ(switchUnit(Parameter(Unit::cm, 7000, 1), Unit::inch).unit, Unit::inch);
    EXPECT_EQ(switchUnit(Parameter(Unit::cm, 12, 34), Unit::cm).width, 12);
}

// Both limits belong to the range: a width of 50 to 500 tenths of a centimetre or 200 to 2200
// hundredths of an inch passes. The width is checked first, so 40 x 600 reports only the width.
// The limit in the result is in whole units for the message: 5, not 50.
TEST(ComposeNumbers, TheRangeOfAForm) {
    struct Case {
        Parameter size;
        bool fault;
        SizeField field;
        unsigned short message;
        int limit;
    };
    const Case cases[] = {
        {{Unit::cm, 49, 295}, true, SizeField::width, 18, 5},
        {{Unit::cm, 50, 295}, false, {}, 0, 0},
        {{Unit::cm, 501, 295}, true, SizeField::width, 37, 50},
        {{Unit::cm, 500, 501}, true, SizeField::height, 37, 50},
        {{Unit::cm, 210, 1}, false, {}, 0, 0},
        {{Unit::cm, 210, 0}, false, {}, 0, 0}, // no lower limit for the height
        {{Unit::cm, 40, 600}, true, SizeField::width, 18, 5},
        {{Unit::inch, 199, 1100}, true, SizeField::width, 18, 2},
        {{Unit::inch, 2201, 1100}, true, SizeField::width, 37, 22},
        {{Unit::inch, 850, 2201}, true, SizeField::height, 37, 22},
        {{Unit::inch, 2200, 2200}, false, {}, 0, 0},
        {{Unit::cm, 65535, 295}, true, SizeField::width, 37, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.size.width) + " x " + std::to_string(c.size.height));
        const auto fault = checkRange(c.size);
        // This has to stop the case on a mismatch, as the lines below read the fault without
        // asking again whether there is one.
        ASSERT_EQ(fault.has_value(), c.fault);
        if (!fault)
            continue;
        EXPECT_EQ(fault->field, c.field);
        EXPECT_EQ(fault->message, c.message);
        EXPECT_EQ(fault->limit, c.limit);
        EXPECT_EQ(fault->unit, c.size.unit);
    }
}
