#include <gtest/gtest.h>

#include "logfont.h"

using namespace platform;

TEST(LogFont, FiftyBytesInTheWindowsLayout) {
    LogFont font;
    font.lfHeight = -12;
    font.lfWidth = 0x1234;
    font.lfWeight = 700;
    font.lfItalic = 1;
    font.lfPitchAndFamily = 0x22;
    font.setFaceName("Arial");
    const auto bytes = logFontToBytes(font);
    EXPECT_EQ(bytes[0], 0xF4);
    EXPECT_EQ(bytes[1], 0xFF);
    EXPECT_EQ(bytes[2], 0x34);
    EXPECT_EQ(bytes[3], 0x12);
    EXPECT_EQ(bytes[8], 0xBC); // 700
    EXPECT_EQ(bytes[9], 0x02);
    EXPECT_EQ(bytes[10], 1);
    EXPECT_EQ(bytes[17], 0x22);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[18])), "Arial");
    EXPECT_EQ(logFontFromBytes(bytes), font);
}

TEST(LogFont, FaceNameStaysInsideTheRecord) {
    LogFont font;
    font.setFaceName(std::string(40, 'x'));
    EXPECT_EQ(font.faceName(), std::string(31, 'x'));
    EXPECT_EQ(font.lfFaceName[31], '\0');

    std::array<std::uint8_t, logFontBytes> bytes{};
    bytes.fill('y'); // a face name without its zero
    EXPECT_EQ(logFontFromBytes(bytes).faceName(), std::string(32, 'y'));
}
