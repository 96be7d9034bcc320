/*
 * Checks conversion between UTF-8 and a single-byte code page in both directions, with an empty
 * optional for text that cannot be converted.
 */
#include <gtest/gtest.h>

#include "ansi_text.h"

using namespace platform;

TEST(AnsiText, EveryByteSurvivesTheRoundTrip) {
    std::string all;
    for (int b = 1; b < 256; ++b)
        all += static_cast<char>(b);
    auto back = utf8ToAnsi(ansiToUtf8(all));
    // Stops here on an empty result, which must not be dereferenced below.
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, all);
}

TEST(AnsiText, MapsTheHighControlsAndUmlauts) {
    EXPECT_EQ(ansiToUtf8("\x80\xe4\xdf"), "\u20ac\u00e4\u00df");
    // The literal is split because \xdf would otherwise take the following "da" as more hex
    // digits.
    EXPECT_EQ(utf8ToAnsi("Ma\u00dfdatei \u20ac"), std::string("Ma\xdf"
                                                              "datei \x80"));
}

TEST(AnsiText, RefusesWhatTheCodePageCannotHold) {
    EXPECT_FALSE(utf8ToAnsi("\u0141\u00f3d\u017a").has_value()); // Polish L with stroke
    EXPECT_FALSE(utf8ToAnsi("\xf0\x9f\x98\x80").has_value());    // an emoji
    EXPECT_FALSE(utf8ToAnsi("\xc3").has_value());                // cut sequence
}
