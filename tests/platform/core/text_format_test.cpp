/*
 * Checks that formatText fills its placeholders from a list of values and cuts the result at the
 * limit passed as the last argument.
 */
#include <gtest/gtest.h>

#include "text_format.h"

using platform::formatText;

TEST(TextFormat, FormsOfTheSystem) {
    struct Case {
        std::string expected;
        std::string got;
    } cases[] = {
        {"Zorvan a.fsa Seite 3", formatText("Zorvan %s Seite %d", {"a.fsa", 3}, 511)},
        {"-1", formatText("%d", {65535}, 511)}, // %d is 16 bits wide
        {"70000", formatText("%ld", {70000L}, 511)},
        {"Laufwerk C", formatText("Laufwerk %c", {'C'}, 511)},
        {"100%", formatText("100%%", {}, 511)},
        {"x  y", formatText("x %s y", {}, 511)}, // missing value formats as nothing
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.expected);
}

TEST(TextFormat, NeverWritesPastTheLimit) {
    const std::string longName(600, 'x');
    // "Datei " takes 6 of the 511 characters, so 505 of the 600 fit.
    EXPECT_EQ(formatText("Datei %s", {longName}, 511).size(), 511u);
    EXPECT_EQ(formatText("%s%%", {"abc"}, 3), "abc");
}
