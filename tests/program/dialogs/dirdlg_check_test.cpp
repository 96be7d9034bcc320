// Checking and taking the entries of the directories dialog on a real file
// system: which directories are created, which are removed again, what the
// measures file check leaves behind, and what the user is told.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "dirdlg_check.h"
#include "read_file.h"
#include "scripted_messages.h"
#include "settings.h"
#include "temp_dir.h"

using namespace zorvan;

namespace fs = std::filesystem;
using platform::BoxIcon;

namespace {

// The path goes into the text exactly as it was entered, so a refused "~/forms" is expected back
// as "~/forms", neither expanded nor tidied.
std::string directoryMessage(const std::string& path) {
    return "Verzeichnis " + path + " kann nicht angelegt werden bzw. existiert nicht";
}
std::string fileMessage(const std::string& path) {
    return "Datei " + path + " kann nicht angelegt werden bzw. existiert nicht";
}

// Without throwing for a name too long.
bool exists(const std::string& path) {
    // A name of 300 characters is an error to the file system, not just a missing file. With the
    // error code it counts as absent instead of throwing out of the test.
    std::error_code error;
    return fs::exists(path, error);
}

class DirectoryCheck : public ::testing::Test {
protected:
    void SetUp() override {
        // The settings are shared by the whole process, so each test first resets them. The "/old"
        // paths differ from every entry used below, which lets expectOldSettings() notice a single
        // field taken too early.
        settings() = RunSettings{};
        settings().theOption = "/old/forms";
        settings().theImageDir = "/old/bilder";
        settings().theDataDir = "/old/data";
        settings().theMeasuresFile = "/old/form.par";
        fs::create_directory(dir.path() / "zorvan");
        // A plain file serves as the obstacle: a path below it, such as AUTOEXEC.BAT/X, can never
        // become a directory.
        dir.writeText("AUTOEXEC.BAT", "@echo off\n");
    }

    // Entries that all pass: existing directories and an existing file.
    DirEntries existing() const {
        // Filled by position: forms, images, data, measures. Each call writes form.par again, so
        // it must come before a test notes the file's time or makes it read-only.
        return {dir.file("zorvan"), dir.file("zorvan"), dir.file("zorvan"),
                dir.writeText("zorvan/form.par", "DINA4 210 297 cm\n")};
    }

    // Entries are taken all together or not at all, so a failure in any one field must leave all
    // four settings alone.
    void expectOldSettings() const {
        EXPECT_EQ(settings().theOption, "/old/forms");
        EXPECT_EQ(settings().theImageDir, "/old/bilder");
        EXPECT_EQ(settings().theDataDir, "/old/data");
        EXPECT_EQ(settings().theMeasuresFile, "/old/form.par");
    }

    TempDir dir;
    platform::ScriptedMessages boxes;
};

} // namespace

TEST_F(DirectoryCheck, ANewFormsDirectoryIsCreatedAndTaken) {
    DirEntries entries = existing();
    entries.forms = dir.file("zorvan/neu/formulare"); // two levels missing
    // 0 means that every entry passed and was taken; otherwise the result is the id of the first
    // field that failed.
    EXPECT_EQ(checkAndTakeEntries(entries), 0);
    EXPECT_TRUE(fs::is_directory(entries.forms));
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(settings().theOption, entries.forms);
    EXPECT_EQ(settings().theImageDir, entries.images);
    EXPECT_EQ(settings().theDataDir, entries.data);
    EXPECT_EQ(settings().theMeasuresFile, entries.measures);
}

TEST_F(DirectoryCheck, AFileInTheWayOfTheDataDirectoryUndoesTheNewFormsDirectory) {
    DirEntries entries = existing();
    entries.forms = dir.file("zorvan/neu");
    // Two missing levels, bilder and bilder/scans. Undoing them must remove both, as a directory
    // can only be removed once it is empty.
    entries.images = dir.file("bilder/scans"); // new as well
    entries.data = dir.file("AUTOEXEC.BAT/X");
    EXPECT_EQ(checkAndTakeEntries(entries), kDataField);

    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.last().text, directoryMessage(entries.data));
    EXPECT_EQ(boxes.last().icon, BoxIcon::Exclamation);
    EXPECT_FALSE(fs::exists(entries.forms));
    EXPECT_FALSE(fs::exists(dir.file("bilder"))); // newest first: scans, then bilder
    // zorvan was there before the check, so the undo must spare it although the new forms
    // directory lay inside it.
    EXPECT_TRUE(fs::is_directory(dir.file("zorvan")));
    EXPECT_EQ(readFile(dir.file("AUTOEXEC.BAT")), "@echo off\n");
    expectOldSettings();
}

TEST_F(DirectoryCheck, TheFirstFailureStopsTheChecks) {
    DirEntries entries = existing();
    entries.forms = dir.file("AUTOEXEC.BAT");
    entries.images = dir.file("nie/angelegt");
    EXPECT_EQ(checkAndTakeEntries(entries), kFormsField);
    // Two entries are new or bad here, but only the first bad one is reported: one box, naming the
    // forms path.
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.last().text, directoryMessage(entries.forms));
    EXPECT_FALSE(fs::exists(dir.file("nie")));
    expectOldSettings();
}

TEST_F(DirectoryCheck, DirectoryEntries) {
    // The first link leads to a real directory, so link/c is made inside zorvan. The second has a
    // target that does not exist; creating such a link is no error.
    fs::create_directory_symlink(dir.file("zorvan"), dir.file("link"));
    fs::create_symlink(dir.file("nirgends"), dir.file("dangling"));
    struct Case {
        std::string path;
        bool passes;
        // Outermost first and spelled as the path was walked: "a" before "a/b" with doubled and
        // trailing slashes dropped, but "zorvan/../d" with its ".." kept.
        std::vector<std::string> created; // relative to the test's directory
    } cases[] = {
        {"/", true, {}},
        {dir.file("zorvan"), true, {}},
        {"//" + dir.file("a") + "///b//", true, {"a", "a/b"}},
        {dir.file("link/c"), true, {"link/c"}},           // a link to a directory is entered
        {dir.file("zorvan/../d"), true, {"zorvan/../d"}}, // ".." goes up as it went
        {dir.file("dangling"), false, {}},                // a link to nowhere is in the way
        {dir.file("dangling/e"), false, {}},
        {dir.file("AUTOEXEC.BAT"), false, {}},
        {dir.file("f/" + std::string(300, 'n')), false, {"f"}},
        // Relative paths are refused: they would name another directory
        // whenever the program is started from elsewhere.
        {"zorvan", false, {}},
        {"./zorvan", false, {}},
        {"~/forms", false, {}},
        {" ", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        boxes.clear();
        // A fresh list for each case. The check adds what it makes even when it fails later: for
        // f/nnn... it creates f, stops at the overlong name, and leaves f in the list for the
        // caller to remove.
        CreatedDirectories created;
        EXPECT_EQ(checkDirectoryEntry(c.path, created), c.passes);
        std::vector<std::string> expected;
        for (const std::string& name : c.created)
            expected.push_back(dir.file(name));
        // Compares the order too, since removal has to go through the list backwards.
        EXPECT_EQ(created.paths(), expected);
        for (const std::string& path : created.paths())
            EXPECT_TRUE(fs::is_directory(path)) << path;
        // A refusal gives exactly one box, and a pass gives none. The entry of one space counts as
        // a refused path here, not as an empty one.
        EXPECT_EQ(boxes.shown().size(), c.passes ? 0u : 1u);
        if (!c.passes && !boxes.shown().empty()) {
            EXPECT_EQ(boxes.last().text, directoryMessage(c.path));
        }
        // The cases share one directory, so what one of them made must be gone before the next
        // starts.
        created.removeAll();
        EXPECT_TRUE(created.paths().empty());
        for (const std::string& path : expected)
            EXPECT_FALSE(exists(path)) << path;
    }
}

TEST_F(DirectoryCheck, AnEmptyDirectoryEntryFailsWithoutAMessage) {
    DirEntries entries = existing();
    // An empty directory field is reported by its id alone. An empty measures field is different:
    // it does bring up a box, as the last case of MeasuresFilesThatCannotBe shows.
    entries.images.clear();
    EXPECT_EQ(checkAndTakeEntries(entries), kImagesField);
    EXPECT_TRUE(boxes.shown().empty());
    expectOldSettings();
}

TEST_F(DirectoryCheck, TheCurrentDirectoryStaysWhereItWas) {
    // Compared after one check that passes and one that fails, so neither way out may leave the
    // process in another directory.
    const fs::path before = fs::current_path();
    DirEntries entries = existing();
    entries.forms = dir.file("x/y");
    EXPECT_EQ(checkAndTakeEntries(entries), 0);
    entries.data = dir.file("AUTOEXEC.BAT/z");
    EXPECT_EQ(checkAndTakeEntries(entries), kDataField);
    EXPECT_EQ(fs::current_path(), before);
}

TEST_F(DirectoryCheck, AMissingMeasuresFileIsAcceptedAndLeavesNoFile) {
    DirEntries entries = existing();
    entries.measures = dir.file("zorvan/neu.par");
    EXPECT_EQ(checkAndTakeEntries(entries), 0);
    EXPECT_FALSE(fs::exists(entries.measures));
    EXPECT_EQ(settings().theMeasuresFile, entries.measures);
    EXPECT_TRUE(boxes.shown().empty());

    // Also in a directory that the same check has just created.
    entries.forms = dir.file("zorvan/frisch");
    // This works only because the forms directory is made before the measures file is looked at;
    // in the other order the file's directory would still be missing.
    entries.measures = dir.file("zorvan/frisch/form.par");
    EXPECT_EQ(checkAndTakeEntries(entries), 0);
    // The forms directory stays because all entries passed, and it is empty because the check left
    // no trial file in it.
    EXPECT_TRUE(fs::is_empty(entries.forms));
}

TEST_F(DirectoryCheck, AnExistingMeasuresFileIsAcceptedUntouched) {
    DirEntries entries = existing();
    // Contents and time are noted before the checks, so that even rewriting the same text would
    // show.
    const std::string text = readFile(entries.measures);
    const auto written = fs::last_write_time(entries.measures);
    // This replaces all permissions with read for the owner, so a check that insisted on opening
    // the file for writing would refuse it under an ordinary account.
    fs::permissions(entries.measures, fs::perms::owner_read); // read-only
    fs::create_symlink(entries.measures, dir.file("zorvan/link.par"));
    // The list holds copies of both paths, so assigning entries.measures inside the loop does not
    // change what is still to come.
    for (const std::string& path : {entries.measures, dir.file("zorvan/link.par")}) {
        SCOPED_TRACE(path);
        entries.measures = path;
        EXPECT_EQ(checkAndTakeEntries(entries), 0);
        // The setting keeps the path as entered, so the link stays a link and is not replaced by
        // its target.
        EXPECT_EQ(settings().theMeasuresFile, path);
    }
    EXPECT_EQ(readFile(dir.file("zorvan/form.par")), text);
    EXPECT_EQ(fs::last_write_time(dir.file("zorvan/form.par")), written);
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(DirectoryCheck, MeasuresFilesThatCannotBe) {
    // Opening this link to create a file would make ziel.par at its far end; the check after the
    // loop looks for exactly that.
    fs::create_symlink(dir.file("zorvan/ziel.par"), dir.file("zorvan/dangling.par"));
    const std::string cases[] = {
        dir.file("zorvan"),                // a directory
        dir.file("zorvan/"),               // the same, with its slash
        dir.file("fehlt/form.par"),        // in a directory that is not there
        dir.file("AUTOEXEC.BAT/form.par"), // below a file
        dir.file("zorvan/dangling.par"),   // a link to nowhere is not followed
        dir.file(std::string(300, 'p')),   // a name too long
        "form.par",                        // relative
        "",                                // nothing
    };
    for (const std::string& path : cases) {
        SCOPED_TRACE(path);
        boxes.clear();
        DirEntries entries = existing();
        // A new directory that passes before the measures entry fails, so every case also
        // exercises the undo.
        entries.forms = dir.file("zorvan/neu");
        entries.measures = path;
        EXPECT_EQ(checkAndTakeEntries(entries), kMeasuresField);
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.last().text, fileMessage(path));
        EXPECT_FALSE(fs::exists(entries.forms)); // removed again
        expectOldSettings();
    }
    EXPECT_FALSE(fs::exists(dir.file("zorvan/ziel.par")));
    EXPECT_FALSE(fs::exists(dir.file("fehlt")));
}
