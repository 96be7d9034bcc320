/*
 * Checks reading and writing of INI settings, both through the single-call functions and through
 * ProfileFile, which reads a file, collects changes with set and writes them together in save. The
 * fixture gives each test a fresh directory and one settings path. Tests fill the file with put
 * and compare its raw text through contents, so comments, line ends and the spelling of keys are
 * checked along with the values. Saves pass through the steps of the safe save, which one test
 * counts with a hook.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

#include "child_process.h"
#include "profile_file.h"
#include "read_file.h"
#include "safe_file.h"
#include "temp_dir.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

class ProfileFileTest : public ::testing::Test {
protected:
    void put(const std::string& text) { dir.writeText("Zorvan.ini", text); }
    std::string contents() const { return readFile(path); }

    TempDir dir;
    // Only a name at first: the file does not exist until a test calls put or saves. dir must be
    // declared before it.
    std::string path = dir.file("Zorvan.ini");
};

} // namespace

TEST_F(ProfileFileTest, ReadsWithTheWindowsRules) {
    // "[Other]" holds the same key first, so a search that ignored sections would return "falsch".
    // The literal is split after \xdf because the "e" that follows is a hex digit and would be
    // read as part of the escape.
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
    // The number is the most characters returned: "/home/a/daten" cut to 5 gives "/home". The
    // default is cut in the same way, as the next check shows.
    EXPECT_EQ(getPrivateProfileString("Zorvan", "Daten", "", 5, path), "/home");
    EXPECT_EQ(getPrivateProfileString("Zorvan", "Fehlt", "langer Wert", 6, path), "langer");
    EXPECT_EQ(getPrivateProfileString("Zorvan", "Daten", "vorgabe", 79, path + ".none"), "vorgabe");
}

TEST_F(ProfileFileTest, ReadsIntegers) {
    put("[Zorvan]\nA=-1\nB=12abc\nC=abc\nD= +7\nE=\n");
    EXPECT_EQ(getPrivateProfileInt("Zorvan", "A", 5, path), -1);
    EXPECT_EQ(getPrivateProfileInt("Zorvan", "B", 5, path), 12);
    // A value that is present but has no leading number gives 0. The default 5 comes back only
    // when the key is absent, as for F.
    EXPECT_EQ(getPrivateProfileInt("Zorvan", "C", 5, path), 0);
    EXPECT_EQ(getPrivateProfileInt("Zorvan", "D", 5, path), 7);
    EXPECT_EQ(getPrivateProfileInt("Zorvan", "E", 5, path), 0);
    EXPECT_EQ(getPrivateProfileInt("Zorvan", "F", 5, path), 5);
}

TEST_F(ProfileFileTest, WritesCreatingAndKeeping) {
    ASSERT_TRUE(writePrivateProfileString("Zorvan", "Daten", "/d", path));
    EXPECT_EQ(contents(), "[Zorvan]\nDaten=/d\n");

    put("; mine\n[Zorvan]\nDaten=/alt\n\n[Andere]\nx=1\n");
    // Section and key are found in any case. The changed line takes the caller's spelling "daten",
    // while the header keeps its own, "[Zorvan]".
    ASSERT_TRUE(writePrivateProfileString("ZORVAN", "daten", "/neu", path));
    // A new key goes after the section's last entry and before the blank line, so the gap to the
    // next section stays.
    ASSERT_TRUE(writePrivateProfileString("Zorvan", "Bilder", "/b", path));
    ASSERT_TRUE(writePrivateProfileString("Dritte", "y", "2", path));
    EXPECT_EQ(contents(),
              "; mine\n[Zorvan]\ndaten=/neu\nBilder=/b\n\n[Andere]\nx=1\n\n[Dritte]\ny=2\n");
}

TEST_F(ProfileFileTest, AFirstSaveMakesTheMissingSettingsDirectoryPrivately) {
    const std::string nested = dir.file("neu/.config/Zorvan.ini");
    ASSERT_TRUE(writePrivateProfileString("Zorvan", "Daten", "/d", nested));
    struct stat info {};
    ASSERT_EQ(::stat(dir.file("neu/.config").c_str(), &info), 0);
    // Both directories were absent. The one holding the settings must be open to its owner only.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(getPrivateProfileString("Zorvan", "Daten", "", 80, nested), "/d");
}

TEST_F(ProfileFileTest, AFailedSaveLeavesTheOldFile) {
    put("[Zorvan]\nDaten=/alt\n");
    // Here the settings file itself is used as a directory, so the target can be neither opened
    // nor created.
    EXPECT_FALSE(writePrivateProfileString("Zorvan", "Daten", "/neu", path + "/x.ini"));
    {
        SafeFile file;
        ASSERT_TRUE(file.open(path));
        ASSERT_TRUE(file.write("kaputt", 6));
        // abandoned: never committed
    }
    EXPECT_EQ(contents(), "[Zorvan]\nDaten=/alt\n");
    // The settings file is the only entry left, so the abandoned save has removed its temporary
    // file.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST_F(ProfileFileTest, NewAndChangedLinesTakeTheFilesLineEnd) {
    // In the mixed file the last line, "x=1", has no line end; it gets the file's first kind,
    // CRLF, before the new section is added after a blank line.
    struct Case {
        const char* before;
        const char* after;
    } cases[] = {
        {"[Zorvan]\r\nDaten=/alt\r\n\r\n[Andere]\r\nx=1\r\n",
         "[Zorvan]\r\nDaten=/neu\r\nBilder=/b\r\n\r\n[Andere]\r\nx=1\r\n\r\n[Dritte]\r\ny=2\r\n"},
        {"[Zorvan]\nDaten=/alt\n\n[Andere]\nx=1\n",
         "[Zorvan]\nDaten=/neu\nBilder=/b\n\n[Andere]\nx=1\n\n[Dritte]\ny=2\n"},
        // The first line end is the file's; every other line keeps its own.
        {"; gemischt\r\n[Zorvan]\nDaten=/alt\r\n[Andere]\nx=1",
         "; "
         "gemischt\r\n[Zorvan]\nDaten=/neu\r\nBilder=/"
         "b\r\n[Andere]\nx=1\r\n\r\n[Dritte]\r\ny=2\r\n"},
    };
    for (const Case& c : cases) {
        put(c.before);
        ProfileFile ini(path);
        ini.set("Zorvan", "Daten", "/neu");
        ini.set("Zorvan", "Bilder", "/b");
        ini.set("Dritte", "y", "2");
        ASSERT_TRUE(ini.save());
        EXPECT_EQ(contents(), c.after) << c.before;
        // With CRLF line ends, the carriage return must not become part of the value.
        EXPECT_EQ(getPrivateProfileString("Zorvan", "Daten", "", 79, path), "/neu");
    }
}

TEST_F(ProfileFileTest, OneEditIsOneSave) {
    put("[Zorvan]\nA=1\nB=2\n");
    ProfileFile ini(path);
    EXPECT_EQ(ini.state(), ProfileFile::State::read);
    EXPECT_EQ(ini.getInt("Zorvan", "B", 0), 2);
    ini.set("Zorvan", "A", "10");
    ini.set("Zorvan", "B", "20");
    EXPECT_EQ(contents(), "[Zorvan]\nA=1\nB=2\n"); // nothing written before the save
    int replaced = 0;
    // The hook only counts: returning false lets each step go on, while true would make it fail.
    installSaveFaults([&](SaveStep step) {
        replaced += step == SaveStep::replace;
        return false;
    });
    ASSERT_TRUE(ini.save());
    // The hook refers to the local variable replaced, so it has to go before the test returns.
    installSaveFaults(nullptr);
    EXPECT_EQ(replaced, 1);
    EXPECT_EQ(contents(), "[Zorvan]\nA=10\nB=20\n");

    // A missing file is a state of its own, because it may be created by a save, while an
    // unreadable one must be refused.
    EXPECT_EQ(ProfileFile(path + ".none").state(), ProfileFile::State::missing);
}

// A file that is there but cannot be read is left exactly as it is: its
// other keys and sections would be lost by writing the few known ones.
TEST_F(ProfileFileTest, AFileThatCannotBeReadIsNeverWritten) {
    // A named pipe exists but has no contents to read, even for the superuser, whom file modes
    // would not stop. Opening one for reading normally waits for a writer, so the attempt runs in
    // a child process.
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    const std::string outcome = child_process::runInChild(
        [&] {
            ProfileFile ini(path);
            ini.set("Zorvan", "Daten", "/neu");
            return std::string(ini.state() == ProfileFile::State::unreadable ? "unreadable " : "") +
                   (ini.save() ? "saved " : "refused ") +
                   getPrivateProfileString("Zorvan", "Daten", "default", 79, path) + " " +
                   (writePrivateProfileString("Zorvan", "Daten", "/neu", path) ? "written"
                                                                               : "refused");
        },
        uid_t(-1), gid_t(-1), 5);
    EXPECT_EQ(outcome, "unreadable refused default refused");
    // A save that renamed a new file over the path would have turned the pipe into a regular file.
    EXPECT_TRUE(fs::is_fifo(path));

    if (!child_process::canRunAsOtherUser())
        GTEST_SKIP() << "a file its user cannot read needs a user other than the superuser";
    // The pipe has to go first, or put would write into it instead of making a regular file.
    fs::remove(path);
    put("[Zorvan]\nDaten=/alt\n[Andere]\nx=1\n");
    ::chmod(dir.path().c_str(), 0777);
    ::chown(path.c_str(), child_process::kOtherUser, child_process::kOtherGroup);
    ::chmod(path.c_str(), 0200);
    // Mode 0200 lets the owner write but not read, and the directory is open to everyone, so
    // nothing but the failed read stands in the way of the save.
    EXPECT_EQ(child_process::runAsOtherUser([&] {
                  return std::string(writePrivateProfileString("Zorvan", "Daten", "/neu", path)
                                         ? "written"
                                         : "refused");
              }),
              "refused");
    EXPECT_EQ(contents(), "[Zorvan]\nDaten=/alt\n[Andere]\nx=1\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}
