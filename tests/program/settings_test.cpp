/*
 * Checks how settings are read from an ini file, filled in from the program's path where the file
 * is silent, and written back. Each test gets a fresh temporary config directory, so no ini exists
 * until a test writes one. readSettings puts paths into globals and the font and colour into the
 * FieldDefaults passed in; writeSettings takes that struct but saves the global paths too. The
 * globals outlive a test, so each test sets those it relies on.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "profile_file.h"
#include "settings.h"
#include "temp_dir.h"

namespace {

class Settings : public ::testing::Test {
protected:
    void SetUp() override { config.useAsConfigHome(); }

    void putIni(const std::string& text) { config.writeText("Zorvan.ini", text); }
    std::string key(const std::string& name) {
        return platform::getPrivateProfileString("Zorvan", name, "<none>", 200, settingsFilePath());
    }

    TempDir config;
    FieldDefaults defaults;
};

constexpr platform::ColorRef kWindowText = 0x00112233;

} // namespace

TEST_F(Settings, DefaultsComeFromTheProgramDirectory) {
    readSettings("/opt/zorvan/zorvan", kWindowText, defaults);
    EXPECT_EQ(theRootDir, "/opt/zorvan");
    EXPECT_EQ(theOption, "/opt/zorvan/forms");
    EXPECT_EQ(theDataDir, "/opt/zorvan/data");
    EXPECT_EQ(theImageDir, "/opt/zorvan/bilder");
    EXPECT_EQ(theMeasuresFile, "/opt/zorvan/form.par");
    EXPECT_EQ(theHelpFile, "/opt/zorvan/zorvan.hlp");
    EXPECT_EQ(defaults.logFont.faceName(), "Arial");
    EXPECT_EQ(defaults.logFont.lfHeight, -12);
    EXPECT_EQ(defaults.logFont.lfWeight, 400);
    EXPECT_FALSE(defaults.logFont.lfItalic || defaults.logFont.lfUnderline ||
                 defaults.logFont.lfStrikeOut);
    EXPECT_EQ(defaults.color, kWindowText);
}

TEST_F(Settings, AProgramInABinDirectoryFindsItsFilesInShare) {
    TempDir prefix;
    const std::string program = prefix.file("bin/zorvan");
    readSettings(program, kWindowText, defaults);
    EXPECT_EQ(theOption, prefix.file("bin/forms")); // no share/zorvan: beside the program
    std::filesystem::create_directories(prefix.file("share/zorvan"));
    readSettings(program, kWindowText, defaults);
    const std::string share = prefix.file("share/zorvan");
    EXPECT_EQ(theRootDir, share);
    EXPECT_EQ(theOption, share + "/forms");
    EXPECT_EQ(theDataDir, share + "/data");
    EXPECT_EQ(theImageDir, share + "/bilder");
    EXPECT_EQ(theMeasuresFile, share + "/form.par");
    EXPECT_EQ(theHelpFile, share + "/zorvan.hlp");
    // Only a directory called bin looks there.
    std::filesystem::create_directories(prefix.file("opt/share/zorvan"));
    // Two share/zorvan directories exist by now, one beside opt and one inside it, and neither may
    // be picked up.
    readSettings(prefix.file("opt/zorvan"), kWindowText, defaults);
    EXPECT_EQ(theHelpFile, prefix.file("opt/zorvan.hlp"));
}

TEST_F(Settings, ValuesFromTheFile) {
    // The literals are split because a hex escape takes every hex digit after it: unsplit, the e
    // would join \xdf.
    putIni("[ZORVAN]\nRoot=/Ab/Cd\nFormulare=/f\nMa\xdf"
           "e=/m.par\nSchriftart=Courier New\n"
           "Schriftgr\xf6\xdf"
           "e=10\nSchrifteffekte=9\nFarbeLoByte=-1\nFarbeHiByte=0\n");
    readSettings("/opt/zorvan/zorvan", kWindowText, defaults);
    EXPECT_EQ(theRootDir, "/Ab/Cd"); // case kept: paths here are case-sensitive
    EXPECT_EQ(theOption, "/f");
    EXPECT_EQ(theDataDir, "/opt/zorvan/data");
    EXPECT_EQ(theMeasuresFile, "/m.par");
    EXPECT_EQ(defaults.logFont.faceName(), "Courier New");
    EXPECT_EQ(defaults.logFont.lfHeight, -10);
    EXPECT_EQ(defaults.logFont.lfWeight, 700);  // 8: bold
    EXPECT_EQ(defaults.logFont.lfStrikeOut, 1); // 1: strike-out
    EXPECT_EQ(defaults.logFont.lfItalic, 0);
    EXPECT_EQ(defaults.color, 0x0000FFFFu); // "-1" is the word 0xFFFF
}

TEST_F(Settings, WrittenValuesReadBackUnchanged) {
    putIni("[Zorvan]\nSchrifteffekte=9\n");
    readSettings("/opt/zorvan/zorvan", kWindowText, defaults);
    // 0xC800 is 51200, above the signed 16-bit maximum, so the file holds 51200 - 65536 = -14336.
    defaults.color = 0x0000C800; // green 200: low word 0xC800
    ASSERT_TRUE(writeSettings(defaults));
    EXPECT_EQ(key("Schrifteffekte"), "9");
    EXPECT_EQ(key("FarbeLoByte"), "-14336");
    EXPECT_EQ(key("FarbeHiByte"), "0");
    // The height is -12 in memory but is stored without its sign; reading negates it again.
    EXPECT_EQ(key("Schriftgr\xf6\xdf"
                  "e"),
              "12");
    EXPECT_EQ(key("Formulare"), "/opt/zorvan/forms");

    FieldDefaults again;
    // Another program path and colour 0 are passed on purpose: a value that failed to come from
    // the file would show up as /elsewhere/forms or black.
    readSettings("/elsewhere/zorvan", 0, again);
    EXPECT_EQ(again.color, 0x0000C800u);
    EXPECT_EQ(again.logFont, defaults.logFont);
    EXPECT_EQ(theOption, "/opt/zorvan/forms");

    // Strike-out is still set from the 9 read above. Weight 700 gave 8 + 1 = 9, while neither 600
    // nor 800 counts as bold, leaving 1.
    for (int weight : {600, 800}) {
        defaults.logFont.lfWeight = static_cast<std::int16_t>(weight);
        ASSERT_TRUE(writeSettings(defaults));
        EXPECT_EQ(key("Schrifteffekte"), "1") << weight; // only the strike-out bit
    }
}

TEST_F(Settings, CommandLine) {
    // parseCommandLine takes its directories from these globals, so they are set directly, without
    // readSettings.
    theOption = "/f";
    theDataDir = "/d";
    struct Case {
        std::vector<std::string> arguments;
        std::string form, data;
    } cases[] = {
        {{}, "", ""},
        {{"RECHNUNG.FSA"}, "/f/RECHNUNG.FSA", ""},
        {{"RECHNUNG.FSA", "MAI.DAT"}, "/f/RECHNUNG.FSA", "/d/MAI.DAT"},
        {{"RECHNUNG.FSA", " MAI.DAT"}, "/f/RECHNUNG.FSA", "/d/ MAI.DAT"}, // blank kept
        {{"/home/u/x.fpo", "/home/u/y.dat"}, "/home/u/x.fpo", "/home/u/y.dat"},
        {{"sub/x.fsa"}, "/f/sub/x.fsa", ""},
    };
    for (const auto& c : cases) {
        const CommandLineNames names = parseCommandLine(c.arguments);
        EXPECT_EQ(names.form, c.form);
        EXPECT_EQ(names.data, c.data);
    }
}
