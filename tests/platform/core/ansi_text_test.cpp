#include <gtest/gtest.h>

#include "ansi_text.h"

using namespace platform;

TEST(AnsiText, EveryByteSurvivesTheRoundTrip) {
    std::string all;
    for (int b = 1; b < 256; ++b)
        all += static_cast<char>(b);
    auto back = utf8ToAnsi(ansiToUtf8(all));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, all);
}

TEST(AnsiText, MapsTheHighControlsAndUmlauts) {
    EXPECT_EQ(ansiToUtf8("\x80\xe4\xdf"), "\u20ac\u00e4\u00df");
    EXPECT_EQ(utf8ToAnsi("Ma\u00dfdatei \u20ac"), std::string("Ma\xdf"
                                                              "datei \x80"));
}

TEST(AnsiText, RefusesWhatTheCodePageCannotHold) {
    EXPECT_FALSE(utf8ToAnsi("\u0141\u00f3d\u017a").has_value()); // Polish L with stroke
    EXPECT_FALSE(utf8ToAnsi("\xf0\x9f\x98\x80").has_value());    // an emoji
    EXPECT_FALSE(utf8ToAnsi("\xc3").has_value());                // cut sequence
}

TEST(AnsiText, HostNamesForTexts) {
    const struct {
        const char* host;
        const char* text;
    } cases[] = {
        {"/home/anna/M\u00fcller Stra\u00dfe.frm", "/home/anna/M\xfcller Stra\xdf"
                                                   "e.frm"},
        {"\u0141\u00f3d\u017a.frm", "?\xf3"
                                    "d?.frm"},  // outside the code page
        {"Preis \u20ac.dat", "Preis \x80.dat"}, // a high control of the code page
        {"\xf0\x9f\x98\x80.dat", "?.dat"},      // a character beyond 16 bits
        {"M\xfcller.dat", "M\xfcller.dat"},     // a name written in the code page
        {"a\xc3", "a\xc3"},                     // a cut sequence keeps its byte
        {"\xc0\xaf\xe4", "\xc0\xaf\xe4"},       // an overlong slash is no UTF-8
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hostNameForText(c.host), std::string(c.text)) << c.host;
}
