#include <gtest/gtest.h>

#include "devnames.h"

using namespace platform;

TEST(DevNames, LayoutAndNames) {
    auto block = makeDevNames("CUPS", "Laser", "lpt1", true);
    ASSERT_EQ(block.size(), 8u + 5 + 6 + 5);
    EXPECT_EQ(block[0], 8);  // driver right behind the four words
    EXPECT_EQ(block[2], 13); // device
    EXPECT_EQ(block[6], 1);  // default flag
    EXPECT_EQ(devNamesString(block, DevNamesField::Device), "Laser");
    EXPECT_EQ(devNamesString(block, DevNamesField::Port), "lpt1");
}

TEST(DevNames, DamagedBlocksGiveNothingOrStopAtTheEnd) {
    std::vector<std::uint8_t> shortBlock = {8, 0};
    EXPECT_FALSE(devNamesString(shortBlock, DevNamesField::Device));
    std::vector<std::uint8_t> pastEnd = {8, 0, 200, 0, 8, 0, 0, 0};
    EXPECT_FALSE(devNamesString(pastEnd, DevNamesField::Device));
    std::vector<std::uint8_t> unterminated = {8, 0, 8, 0, 8, 0, 0, 0, 'a', 'b'};
    EXPECT_EQ(devNamesString(unterminated, DevNamesField::Device), "ab");
}
