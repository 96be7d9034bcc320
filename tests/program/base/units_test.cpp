/*
 * Pins the conversions between millimetres, inches, hundredths of an inch, points and twips in
 * 16-bit integers, and the page sizes built on them. The inch and point conversions wrap past
 * 32767, whereas sizeToTwips cuts at a maximum and reports it in a box. The recorder of boxes is
 * not passed to any call, so it has to exist before the calls it listens to.
 */
#include <gtest/gtest.h>

#include "scripted_messages.h"
#include "units.h"

using namespace zorvan;

using platform::BoxIcon;
using platform::ScriptedMessages;

// 10 mm are 566.9 twips and give 567, while -1 mm, at -56.7, gives -56. 23 inches are 33120 twips,
// which 16 bits hold as 33120 - 65536 = -32416.
TEST(Units, ConversionsRoundAsTheFormFilesExpect) {
    struct Case {
        std::int16_t (*convert)(std::int16_t);
        std::int16_t in, out;
    } cases[] = {
        {mm2twip, 10, 567},
        {mm2twip, 210, 11906},
        {mm2twip, 295, 16724},
        {mm2twip, 500, 28346},
        {mm2twip, -1, -56},
        {mm2twip, 0, 0},
        {inch2twip, 1, 1440},
        {inch2twip, 22, 31680},
        {inch2twip, 23, -32416}, // wraps
        {point2twip, 12, 240},
        {point2twip, 1638, 32760},
        {point2twip, 1639, -32756},
        {loenglish2twip, 1, 14},
        {loenglish2twip, 850, 12240},
        {loenglish2twip, 1100, 15840},
        {loenglish2twip, 2200, 31680},
        {loenglish2twip, 3, 43}, // 43.2 cut down
        {twip2mm, 567, 10},
        {twip2mm, 11906, 210},
        {twip2mm, 28346, 500},
        {twip2mm, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.convert(c.in), c.out) << c.in;
}

TEST(Units, MillimetresSurviveTheRoundTrip) {
    for (std::int16_t mm = 0; mm <= 500; ++mm)
        EXPECT_EQ(twip2mm(mm2twip(mm)), mm);
}

TEST(Units, PageSizesWithinTheMaximumAreNotReported) {
    ScriptedMessages boxes;
    // With Unit::cm the size counts millimetres, with Unit::inch hundredths of an inch: 850 is 8.5
    // inches, or 12240 twips.
    EXPECT_EQ(sizeToTwips(Unit::cm, 210), 11906);
    EXPECT_EQ(sizeToTwips(Unit::cm, 295), 16724);
    EXPECT_EQ(sizeToTwips(Unit::cm, 500), 28346);
    EXPECT_EQ(sizeToTwips(Unit::inch, 850), 12240);
    EXPECT_EQ(sizeToTwips(Unit::inch, 1100), 15840);
    EXPECT_EQ(sizeToTwips(Unit::inch, 2200), 31680);
    // A unit outside the two known ones gives 0 and no box.
    EXPECT_EQ(sizeToTwips(static_cast<Unit>(2), 100), 0);
    EXPECT_TRUE(boxes.shown().empty());
}

TEST(Units, PageSizesBeyondTheMaximumAreReportedEachTimeAndCut) {
    ScriptedMessages boxes;
    EXPECT_EQ(sizeToTwips(Unit::cm, 501), 28346);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.last().text, "Maximalma\xdf eines Formulars:\n\t50 cm");
    EXPECT_EQ(boxes.last().icon, BoxIcon::Exclamation);
    EXPECT_EQ(sizeToTwips(Unit::cm, 501), 28346);
    EXPECT_EQ(boxes.shown().size(), 2u);

    EXPECT_EQ(sizeToTwips(Unit::inch, 2201), 31680);
    EXPECT_EQ(boxes.last().text, "Maximalma\xdf eines Formulars:\n\t22 zoll");
    // 32767 hundredths would be some 471800 twips, so the limit has to take effect before the
    // result is narrowed to 16 bits.
    EXPECT_EQ(sizeToTwips(Unit::inch, 32767), 31680);
    EXPECT_EQ(boxes.shown().size(), 4u);
}
