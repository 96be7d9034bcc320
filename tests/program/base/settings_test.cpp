/*
 * Tests how the settings are read from Zorvan.ini, written back, and used to complete the names on
 * the command line. readSettings() fills two places, the object behind settings() and the
 * FieldDefaults passed in, and writeSettings() saves from both, so several tests change values
 * between the two calls. The object behind settings() outlives a single test, so each test first
 * reads or sets the values it relies on. The save tests make single steps of a save fail, or kill
 * the process in them, and then compare the file with its old and new content.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

#include "child_process.h"
#include "profile_file.h"
#include "read_file.h"
#include "safe_file.h"
#include "scripted_messages.h"
#include "settings.h"
#include "temp_dir.h"

using namespace zorvan;

namespace {

// Gives each test its own directory as config home and a fixed HOME, so neither the real settings
// nor the real home path of whoever runs the tests gets into the results. config is a member, so
// the directory is still there while TearDown runs.
class Settings : public ::testing::Test {
protected:
    void SetUp() override {
        config.useAsConfigHome();
        if (const char* home = std::getenv("HOME"))
            oldHome = home;
        ::setenv("HOME", "/home/anna", 1);
    }
    void TearDown() override { ::setenv("HOME", oldHome.c_str(), 1); }

    void putIni(const std::string& text) { config.writeText("Zorvan.ini", text); }
    std::string iniBytes() const { return readFile(config.file("Zorvan.ini")); }
    std::string key(const std::string& name) {
        return platform::getPrivateProfileString("Zorvan", name, "<none>", 200, settingsFilePath());
    }

    TempDir config;
    FieldDefaults defaults;
    std::string oldHome;
};

// Passed as the default text colour. Its bytes differ from each other, so a swapped byte would
// show where a test expects the colour back.
constexpr platform::ColorRef kWindowText = 0x00112233;

} // namespace

// The directories the user works in are the user's, below the home, under
// the names the installer offers; the help and the measures file are the
// installation's, beside the program or in PREFIX/share/zorvan.
TEST_F(Settings, DefaultsAreTheUsersDirectoriesAndTheInstallationsFiles) {
    // No settings file has been written, so each value is a default. The root is the directory
    // part of the program path. The font height is negative in memory, while the file holds the
    // size as a positive number.
    readSettings("/opt/zorvan/zorvan", kWindowText, defaults);
    EXPECT_EQ(settings().theRootDir, "/opt/zorvan");
    EXPECT_EQ(settings().theOption, "/home/anna/zorvan/forms");
    EXPECT_EQ(settings().theDataDir, "/home/anna/zorvan/daten");
    EXPECT_EQ(settings().theImageDir, "/home/anna/zorvan/bilder");
    EXPECT_EQ(settings().theMeasuresFile, "/opt/zorvan/zorvan.par");
    EXPECT_EQ(settings().theHelpFile, "/opt/zorvan/zorvan.qhc");
    EXPECT_EQ(settings().theSharedDir, "/opt/zorvan");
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
    EXPECT_EQ(settings().theHelpFile,
              prefix.file("bin/zorvan.qhc")); // no share/zorvan: beside the program
    // The same program path now gives other results: the directory is looked for at each read, and
    // share/zorvan next to bin is taken once it exists.
    std::filesystem::create_directories(prefix.file("share/zorvan"));
    readSettings(program, kWindowText, defaults);
    const std::string share = prefix.file("share/zorvan");
    EXPECT_EQ(settings().theRootDir, share);
    EXPECT_EQ(settings().theSharedDir, share);
    EXPECT_EQ(settings().theMeasuresFile, share + "/zorvan.par");
    EXPECT_EQ(settings().theHelpFile, share + "/zorvan.qhc");
    // The user's directories stay the user's.
    EXPECT_EQ(settings().theOption, "/home/anna/zorvan/forms");
    EXPECT_EQ(settings().theDataDir, "/home/anna/zorvan/daten");
    EXPECT_EQ(settings().theImageDir, "/home/anna/zorvan/bilder");
    // Only a directory called bin looks there.
    std::filesystem::create_directories(prefix.file("opt/share/zorvan"));
    // Two share/zorvan directories are now near, one next to opt and one inside it. Neither is
    // used, because the program's directory is called opt and not bin.
    readSettings(prefix.file("opt/zorvan"), kWindowText, defaults);
    EXPECT_EQ(settings().theHelpFile, prefix.file("opt/zorvan.qhc"));
}

TEST_F(Settings, ValuesFromTheFile) {
    // The section is written [ZORVAN] here and [Zorvan] in other tests, so its name is matched
    // without regard to case. Daten is left out and must come back as the default.
    // Schrifteffekte=9 is 8 + 1 and sets two effects at once.
    putIni("[ZORVAN]\nRoot=/Ab/Cd\nFormulare=/f\nMa\xdf"
           "e=/m.par\nSchriftart=Courier New\n"
           "Schriftgr\xf6\xdf"
           "e=10\nSchrifteffekte=9\nFarbeLoByte=-1\nFarbeHiByte=0\n");
    readSettings("/opt/zorvan/zorvan", kWindowText, defaults);
    EXPECT_EQ(settings().theRootDir, "/Ab/Cd"); // case kept: paths here are case-sensitive
    EXPECT_EQ(settings().theOption, "/f");
    EXPECT_EQ(settings().theDataDir, "/home/anna/zorvan/daten");
    EXPECT_EQ(settings().theMeasuresFile, "/m.par");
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
    // The low word 0xC800 is 51200, above the signed 16-bit range, so the file holds 51200 - 65536
    // = -14336. Reading has to turn that back into the word without letting the sign spill into
    // the high word.
    defaults.color = 0x0000C800; // green 200: low word 0xC800
    ASSERT_TRUE(writeSettings(defaults));
    EXPECT_EQ(key("Schrifteffekte"), "9");
    EXPECT_EQ(key("FarbeLoByte"), "-14336");
    EXPECT_EQ(key("FarbeHiByte"), "0");
    EXPECT_EQ(key("Schriftgr\xf6\xdf"
                  "e"),
              "12");
    EXPECT_EQ(key("Formulare"), "/home/anna/zorvan/forms");

    // A fresh object, another program path and another default colour: the colour that comes back
    // can only be from the file.
    FieldDefaults again;
    readSettings("/elsewhere/zorvan", 0, again);
    EXPECT_EQ(again.color, 0x0000C800u);
    EXPECT_EQ(again.logFont, defaults.logFont);
    EXPECT_EQ(settings().theOption, "/home/anna/zorvan/forms");

    // The weight 700 that came from reading the 9 was stored as bold, but 600 and 800, on either
    // side of it, are not. Strike-out is still set from that 9, so the value is 1.
    for (int weight : {600, 800}) {
        defaults.logFont.lfWeight = static_cast<std::int16_t>(weight);
        ASSERT_TRUE(writeSettings(defaults));
        EXPECT_EQ(key("Schrifteffekte"), "1") << weight; // only the strike-out bit
    }
}

TEST_F(Settings, CommandLine) {
    // Set directly, without reading a file, as parseCommandLine() completes the names from these
    // directories.
    settings().theOption = "/f";
    settings().theDataDir = "/d";
    settings().theSharedDir = "/usr/share/zorvan"; // holds no examples here
    // The arguments come without the program's own name: the first is the form, the second the
    // data file. A name not given stays empty, a relative one goes behind its directory, and an
    // absolute one is kept as it is.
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

// The examples of an installation for every user are found by their names
// while the user's own directories do not hold files of those names.
TEST_F(Settings, CommandLineNamesFallBackOnTheInstalledExamples) {
    TempDir root;
    const std::string share = root.file("usr/share/zorvan");
    std::filesystem::create_directories(share + "/forms");
    std::filesystem::create_directories(share + "/daten");
    std::filesystem::create_directories(root.file("home/forms"));
    std::filesystem::create_directories(root.file("home/daten"));
    // antrag.fpo and antrag.dat exist only in the installation and eigen.fpo only in the user's
    // forms, so the resulting path shows which place won. The file has to exist for the
    // installation to win, which is why these are real files and not just names.
    root.writeText("usr/share/zorvan/forms/antrag.fpo", "form");
    root.writeText("usr/share/zorvan/daten/antrag.dat", "data");
    root.writeText("home/forms/eigen.fpo", "own");
    settings().theOption = root.file("home/forms");
    settings().theDataDir = root.file("home/daten");
    settings().theSharedDir = share;
    struct Case {
        std::vector<std::string> arguments;
        std::string form, data;
    } cases[] = {
        {{"antrag.fpo", "antrag.dat"}, share + "/forms/antrag.fpo", share + "/daten/antrag.dat"},
        {{"eigen.fpo", "fehlt.dat"},
         settings().theOption + "/eigen.fpo",
         settings().theDataDir + "/fehlt.dat"},
        {{"fehlt.fpo"},
         settings().theOption + "/fehlt.fpo",
         ""}, // named as the user's when missing
    };
    for (const auto& c : cases) {
        const CommandLineNames names = parseCommandLine(c.arguments);
        EXPECT_EQ(names.form, c.form);
        EXPECT_EQ(names.data, c.data);
    }
    // The user's own file of an example's name comes first.
    root.writeText("home/forms/antrag.fpo", "own");
    EXPECT_EQ(parseCommandLine({"antrag.fpo"}).form, settings().theOption + "/antrag.fpo");
}

// From a shell in another directory, a relative name that names a file from
// there is that file; any other name is still looked for in the forms and
// data directories.
TEST_F(Settings, CommandLineNamesOfFilesFromTheCurrentDirectory) {
    settings().theOption = "/f";
    settings().theDataDir = "/d";
    const std::string here = config.path().string();
    std::filesystem::create_directory(config.file("work"));
    config.writeText("work/a.fpo", "");
    config.writeText("work/a.dat", "");
    config.writeText("b.fsa", "");
    // The relative names in the cases are looked up from this directory, so the object has to live
    // until the loop is done.
    const CurrentDirectory cwd(config.path());
    // A name found from the current directory comes back as an absolute path with its dots worked
    // out: "./b.fsa" becomes here + "/b.fsa", and a detour through ".." disappears. A name not
    // found there goes behind /f or /d with its subdirectory kept.
    struct Case {
        std::vector<std::string> arguments;
        std::string form, data;
    } cases[] = {
        {{"work/a.fpo", "work/a.dat"}, here + "/work/a.fpo", here + "/work/a.dat"},
        {{"./b.fsa", "../" + config.path().filename().string() + "/work/a.dat"},
         here + "/b.fsa",
         here + "/work/a.dat"},
        {{"work/fehlt.fpo", "x.dat"}, "/f/work/fehlt.fpo", "/d/x.dat"},
        {{"b.fsa", "work"}, here + "/b.fsa", "/d/work"}, // a directory is no file
    };
    for (const auto& c : cases) {
        const CommandLineNames names = parseCommandLine(c.arguments);
        EXPECT_EQ(names.form, c.form) << c.arguments[0];
        EXPECT_EQ(names.data, c.data) << c.arguments[0];
    }
}

namespace {

// A settings file with every key old, a comment and another section.
const std::string kOldIni = "; eigene Notiz\r\n[Zorvan]\r\nFormulare=/alt/f\r\nDaten=/alt/d\r\n"
                            "Schriftart=Times New Roman\r\nSchrifteffekte=0\r\n\r\n[Andere]\r\n"
                            "x=1\r\n";

// The keys the new settings below give, as the file holds them.
const std::vector<std::pair<std::string, std::string>> kNewKeys = {
    {"Formulare", "/neu/f"}, {"Daten", "/neu/d"},  {"Schriftart", "Courier New"},
    {"Schrifteffekte", "9"}, {"Bilder", "/neu/b"}, {"Root", "/neu"},
};

// Must run after readSettings(), which fills the same fields and would overwrite these values. It
// changes memory only; the file stays old until writeSettings() is called.
void setNewSettings(FieldDefaults& defaults) {
    settings().theOption = "/neu/f";
    settings().theDataDir = "/neu/d";
    settings().theImageDir = "/neu/b";
    settings().theRootDir = "/neu";
    defaults.logFont.setFaceName("Courier New");
    defaults.logFont.lfWeight = 700;
    defaults.logFont.lfStrikeOut = 1;
}

} // namespace

// However far a save got, the file holds all the old keys or all the new
// ones, and the other section stays.
TEST_F(Settings, AnInterruptedSaveLeavesAllOldOrAllNewKeys) {
    platform::ScriptedMessages boxes;
    const std::string file = settingsFilePath();
    // Fails step 1 in the first round, step 2 in the second, and so on. The loop needs no count of
    // the steps: once failing is larger than the number of steps a save takes, nothing fails and
    // that round ends the loop. If a save took five steps, rounds 1 to 5 would fail and round 6
    // would break out.
    for (int failing = 1;; ++failing) {
        putIni(kOldIni);
        readSettings("/opt/zorvan/zorvan", kWindowText, defaults);
        setNewSettings(defaults);
        int step = 0;
        // The hook is asked at each step, and true makes that step fail. It holds a reference to
        // step, which lives for one round only, so the hook is taken out again right after the
        // save.
        platform::installSaveFaults([&](platform::SaveStep) { return ++step == failing; });
        boxes.clear();
        const bool saved = writeSettings(defaults);
        platform::installSaveFaults(nullptr);
        if (step < failing) { // no step failed: the whole save ran
            ASSERT_TRUE(saved);
            break;
        }
        EXPECT_FALSE(saved) << failing;
        ASSERT_EQ(boxes.shown().size(), 1u) << failing;
        EXPECT_EQ(boxes.last().text, "Auf Datei " + file + " kann nicht mehr geschrieben werden");
        // The old state is compared byte by byte. The new state is checked by keys: the listed
        // values are there, the measures key was added, and x did not slip from [Andere] into
        // [Zorvan].
        const bool allOld = iniBytes() == kOldIni;
        bool allNew = key("Ma\xdf"
                          "e") != "<none>" &&
                      key("x") == "<none>";
        for (const auto& [name, value] : kNewKeys)
            allNew = allNew && key(name) == value;
        EXPECT_TRUE(allOld || allNew) << "step " << failing << ":\n" << iniBytes();
        EXPECT_EQ(platform::getPrivateProfileString("Andere", "x", "", 9, file), "1");
    }
    // The file is now the one left by the round in which no step failed.
    for (const auto& [name, value] : kNewKeys)
        EXPECT_EQ(key(name), value);
    // rfind with position 0 can match only at the very start, so this says that the file begins
    // with the text: the comment stays first and Formulare is changed in its old place.
    EXPECT_EQ(iniBytes().rfind("; eigene Notiz\r\n[Zorvan]\r\nFormulare=/neu/f\r\n", 0), 0u);
}

// A save killed at any step leaves all old or all new keys; its temporary
// file is gone after the next save.
TEST_F(Settings, AKilledSaveLeavesAllOldOrAllNewKeysAndNoLeftoverAfterTheNext) {
    platform::ScriptedMessages boxes;
    for (const platform::SaveStep killedAt :
         {platform::SaveStep::create, platform::SaveStep::write, platform::SaveStep::flush,
          platform::SaveStep::replace, platform::SaveStep::flushDirectory}) {
        putIni(kOldIni);
        readSettings("/opt/zorvan/zorvan", kWindowText, defaults);
        setNewSettings(defaults);
        // SIGKILL ends the process it is raised in, so the save runs in a child. The hook ends
        // with the child, and the parent keeps its own copy of the new settings for the save
        // further down.
        child_process::runInChild([&] {
            platform::installSaveFaults([&](platform::SaveStep step) {
                if (step == killedAt)
                    ::raise(SIGKILL);
                // Steps other than the chosen one go through as usual.
                return false;
            });
            writeSettings(defaults);
            return std::string();
        });
        const std::string after = iniBytes();
        // By the flushDirectory step the new file has already taken the place of the old one, so
        // only that kill leaves the new keys. A kill at an earlier step leaves the old file byte
        // for byte.
        const bool renamed = killedAt == platform::SaveStep::flushDirectory;
        EXPECT_EQ(after == kOldIni, !renamed) << int(killedAt);
        EXPECT_EQ(key("Daten"), renamed ? "/neu/d" : "/alt/d") << int(killedAt);

        // An ordinary save in the parent, with no hook installed. The directory must then hold one
        // entry, the settings file itself, whatever the killed save had left there.
        settings().theDataDir = "/danach";
        ASSERT_TRUE(writeSettings(defaults));
        EXPECT_EQ(key("Daten"), "/danach");
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(config.path()),
                                std::filesystem::directory_iterator()),
                  1)
            << int(killedAt);
    }
    EXPECT_TRUE(boxes.shown().empty());
}

// A settings file that cannot be read is never replaced: the program runs
// with the defaults, and the user hears of it once.
TEST_F(Settings, AnUnreadableFileIsLeftAsItWasAndReportedOnce) {
    const std::string file = settingsFilePath();
    const std::string message = "Die Einstellungsdatei '" + file +
                                "' kann nicht gelesen werden.\nZorvan arbeitet mit den Vorgaben "
                                "und \xe4ndert die Datei nicht.";
    // A pipe cannot be read as a file; reading it must not wait for a writer.
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    // The boxes appear in the child, so they are caught there and sent back as text behind the
    // other results. Two reads and an attempted save in one process must add up to a single
    // message.
    const std::string outcome = child_process::runInChild(
        [&] {
            platform::ScriptedMessages boxes;
            readSettings("/opt/zorvan/zorvan", kWindowText, defaults);
            std::string result =
                settings().theOption + (writeSettings(defaults) ? " written" : " refused");
            readSettings("/opt/zorvan/zorvan", kWindowText, defaults);
            for (const auto& box : boxes.shown())
                result += "|" + box.text;
            return result;
        },
        uid_t(-1), gid_t(-1), 5);
    EXPECT_EQ(outcome, "/home/anna/zorvan/forms refused|" + message);
    EXPECT_TRUE(std::filesystem::is_fifo(file));

    // The superuser can read a file whatever its permission bits say, so the second half needs a
    // change of user. The checks on the pipe have already run when the test is skipped here.
    if (!child_process::canRunAsOtherUser())
        GTEST_SKIP() << "a file its user cannot read needs a user other than the superuser";
    // The pipe has to go first, as opening it for writing would wait for a reader.
    std::filesystem::remove(file);
    putIni(kOldIni);
    ::chmod(config.path().c_str(), 0777);
    ::chown(file.c_str(), child_process::kOtherUser, child_process::kOtherGroup);
    ::chmod(file.c_str(), 0200);
    // The other user owns the file, may write to it and may create files in the directory, but may
    // not read the file. A save would therefore be possible, and the refusal comes from the failed
    // read alone. The second save must not add another message.
    EXPECT_EQ(child_process::runAsOtherUser([&] {
                  platform::ScriptedMessages boxes;
                  readSettings("/opt/zorvan/zorvan", kWindowText, defaults);
                  setNewSettings(defaults);
                  std::string result = writeSettings(defaults) ? "written" : "refused";
                  writeSettings(defaults);
                  for (const auto& box : boxes.shown())
                      result += "|" + box.text;
                  return result;
              }),
              "refused|" + message);
    // Read by the parent, whose rights let it open a file of mode 0200.
    EXPECT_EQ(iniBytes(), kOldIni);
    struct stat info {};
    ::stat(file.c_str(), &info);
    // The mask drops the file type and leaves the permission bits, which must still be the 0200
    // set above.
    EXPECT_EQ(info.st_mode & 07777, 0200u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(config.path()),
                            std::filesystem::directory_iterator()),
              1);
}
