#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "profile_file.h"
#include "safe_file.h"
#include "temp_dir.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

class ProfileFileTest : public ::testing::Test {
protected:
    void put(const std::string& text) { dir.writeText("Zorvan.ini", text); }
    std::string contents() {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // Must stay above path, whose initialiser uses it: members are initialised in the order of
    // their declaration.
    TempDir dir;
    std::string path = dir.file("Zorvan.ini");
};

} // namespace

TEST_F(ProfileFileTest, ReadsWithTheWindowsRules) {
    // The same key stands in [Other] first, so a search that ignored sections would return
    // "falsch". The literal is split after \xdf because the "e" that follows would be read as
    // another hex digit.
    put("; comment\n[Other]\nDaten=falsch\n[zorvan]\r\n  DATEN = /home/a/daten \r\n"
        "Ma\xdf"
        "e=/x/form.par\nSchriftart=\"Times New Roman\"\nLeer=\n");
    struct Case {
        const char* key;
        std::string expected;
    } cases[] = {
        {"Daten", "/home/a/daten"}, // section and key in any case, blanks trimmed
        {"MA\xdf"
         "E",
         "/x/form.par"},                   // Windows-1252 key
        {"Schriftart", "Times New Roman"}, // quotes dropped
        {"Leer", ""},                      // present but empty is not the default
        {"Fehlt", "vorgabe"},              // missing key gives the default
    };
    for (const auto& c : cases)
        EXPECT_EQ(getPrivateProfileString("Zorvan", c.key, "vorgabe", 79, path), c.expected)
            << c.key;
    // The limit counts characters without a closing zero: 5 leaves "/home". The default is cut in
    // the same way.
    EXPECT_EQ(getPrivateProfileString("Zorvan", "Daten", "", 5, path), "/home");
    EXPECT_EQ(getPrivateProfileString("Zorvan", "Fehlt", "langer Wert", 6, path), "langer");
    EXPECT_EQ(getPrivateProfileString("Zorvan", "Daten", "vorgabe", 79, path + ".none"), "vorgabe");
}

TEST_F(ProfileFileTest, ReadsIntegers) {
    // Digits are read up to the first other character. A key that is present but has no number
    // gives 0; only the missing F gives the default 5.
    put("[Zorvan]\nA=-1\nB=12abc\nC=abc\nD= +7\nE=\n");
    EXPECT_EQ(getPrivateProfileInt("Zorvan", "A", 5, path), -1);
    EXPECT_EQ(getPrivateProfileInt("Zorvan", "B", 5, path), 12);
    EXPECT_EQ(getPrivateProfileInt("Zorvan", "C", 5, path), 0);
    EXPECT_EQ(getPrivateProfileInt("Zorvan", "D", 5, path), 7);
    EXPECT_EQ(getPrivateProfileInt("Zorvan", "E", 5, path), 0);
    EXPECT_EQ(getPrivateProfileInt("Zorvan", "F", 5, path), 5);
}

TEST_F(ProfileFileTest, WritesCreatingAndKeeping) {
    ASSERT_TRUE(writePrivateProfileString("Zorvan", "Daten", "/d", path));
    EXPECT_EQ(contents(), "[Zorvan]\nDaten=/d\n");

    // A replaced line takes the key as the caller spells it, "daten", while the section header
    // keeps its spelling. A new key goes behind the section's last entry, before the blank line,
    // and a new section goes to the end after a blank line.
    put("; mine\n[Zorvan]\nDaten=/alt\n\n[Andere]\nx=1\n");
    ASSERT_TRUE(writePrivateProfileString("ZORVAN", "daten", "/neu", path));
    ASSERT_TRUE(writePrivateProfileString("Zorvan", "Bilder", "/b", path));
    ASSERT_TRUE(writePrivateProfileString("Dritte", "y", "2", path));
    EXPECT_EQ(contents(),
              "; mine\n[Zorvan]\ndaten=/neu\nBilder=/b\n\n[Andere]\nx=1\n\n[Dritte]\ny=2\n");
}

TEST_F(ProfileFileTest, AFailedSaveLeavesTheOldFile) {
    put("[Zorvan]\nDaten=/alt\n");
    EXPECT_FALSE(writePrivateProfileString("Zorvan", "Daten", "/neu", path + ".d/x.ini"));
    {
        SafeFile file;
        ASSERT_TRUE(file.open(path));
        ASSERT_TRUE(file.write("kaputt", 6));
        // abandoned: never committed
    }
    EXPECT_EQ(contents(), "[Zorvan]\nDaten=/alt\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}
