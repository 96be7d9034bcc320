// The safe save: the old file stays whole until the new one is on disk,
// whatever step fails; modes, owners and links are kept; leftovers of killed
// saves go; a directory that may not be written takes the file in place.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "child_process.h"
#include "read_file.h"
#include "safe_file.h"
#include "temp_dir.h"

using platform::installSaveFaults;
using platform::SafeFile;
using platform::SaveStep;
using platform::writeFileSafely;
namespace fs = std::filesystem;

namespace {

std::set<std::string> namesIn(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.insert(entry.path().filename().string());
    return names;
}

mode_t modeOf(const std::string& path) {
    struct stat info {};
    ::lstat(path.c_str(), &info);
    return info.st_mode & 07777;
}

class SafeSave : public ::testing::Test {
protected:
    void TearDown() override {
        installSaveFaults(nullptr);
        ::umask(savedUmask);
    }

    TempDir dir;
    std::string path = dir.writeText("form.dat", "old");
    mode_t savedUmask = ::umask(022);
};

const SaveStep kSteps[] = {SaveStep::create, SaveStep::write, SaveStep::flush, SaveStep::replace,
                           SaveStep::flushDirectory};

} // namespace

TEST_F(SafeSave, RunsItsStepsInOrderAndFlushesTheDirectoryLast) {
    std::vector<SaveStep> steps;
    installSaveFaults([&](SaveStep step) {
        steps.push_back(step);
        return false;
    });
    ASSERT_TRUE(writeFileSafely(path, "new"));
    EXPECT_EQ(steps, std::vector<SaveStep>(std::begin(kSteps), std::end(kSteps)));
    EXPECT_EQ(readFile(path), "new");
    EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"form.dat"});
}

TEST_F(SafeSave, AFailingStepLeavesTheOldFileAndNoTemporaryFile) {
    for (const SaveStep failing : kSteps) {
        dir.writeText("form.dat", "old");
        installSaveFaults([&](SaveStep step) { return step == failing; });
        EXPECT_FALSE(writeFileSafely(path, "new")) << int(failing);
        // Only a failed flush of the directory comes after the rename: the new
        // file is there, but the save is not reported as safe.
        EXPECT_EQ(readFile(path), failing == SaveStep::flushDirectory ? "new" : "old")
            << int(failing);
        EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"form.dat"}) << int(failing);
    }
}

TEST_F(SafeSave, NewFilesTakeTheUmaskAndOldFilesKeepModeAndOwner) {
    for (const mode_t mask : {mode_t{022}, mode_t{077}, mode_t{002}}) {
        ::umask(mask);
        const std::string fresh = dir.file("new-" + std::to_string(mask));
        ASSERT_TRUE(writeFileSafely(fresh, "x"));
        EXPECT_EQ(modeOf(fresh), 0666 & ~mask) << mask;
    }
    ::umask(022);
    for (const mode_t mode : {mode_t{0600}, mode_t{0640}, mode_t{0664}, mode_t{0604}}) {
        ::chmod(path.c_str(), mode);
        ASSERT_TRUE(writeFileSafely(path, "new"));
        EXPECT_EQ(modeOf(path), mode);
    }
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(path.c_str(), child_process::kOtherUser, child_process::kOtherGroup), 0);
        ASSERT_TRUE(writeFileSafely(path, "again"));
        struct stat info {};
        ::stat(path.c_str(), &info);
        EXPECT_EQ(info.st_uid, child_process::kOtherUser);
        EXPECT_EQ(info.st_gid, child_process::kOtherGroup);
    }
}

TEST_F(SafeSave, ALinkIsWrittenThroughAndStaysALink) {
    fs::create_directory(dir.path() / "real");
    const std::string real = dir.writeText("real/form.dat", "old");
    fs::create_symlink("real/form.dat", dir.path() / "hop");
    fs::create_symlink(dir.path() / "hop", dir.path() / "link.dat");
    ASSERT_TRUE(writeFileSafely(dir.file("link.dat"), "new"));
    EXPECT_TRUE(fs::is_symlink(dir.path() / "link.dat"));
    EXPECT_TRUE(fs::is_symlink(dir.path() / "hop"));
    EXPECT_EQ(readFile(real), "new");
    EXPECT_EQ(namesIn(dir.path() / "real"), std::set<std::string>{"form.dat"});

    // A link to a file not yet there makes that file.
    fs::create_symlink("real/later.dat", dir.path() / "dangling.dat");
    ASSERT_TRUE(writeFileSafely(dir.file("dangling.dat"), "made"));
    EXPECT_TRUE(fs::is_symlink(dir.path() / "dangling.dat"));
    EXPECT_EQ(readFile(dir.file("real/later.dat")), "made");
}

TEST_F(SafeSave, LeftoversOfAKilledSaveGoWithTheNextSaveOfTheSameFile) {
    // A save killed before its rename leaves its temporary file behind.
    child_process::runInChild([&] {
        installSaveFaults([](SaveStep step) {
            if (step == SaveStep::replace)
                ::raise(SIGKILL);
            return false;
        });
        writeFileSafely(path, "half");
        return std::string("not killed");
    });
    std::set<std::string> names = namesIn(dir.path());
    ASSERT_EQ(names.size(), 2u);
    names.erase("form.dat");
    const std::string leftover = *names.begin();
    EXPECT_EQ(leftover.rfind(".form.dat.zvtmp-", 0), 0u) << leftover;
    EXPECT_EQ(readFile(dir.file(leftover)), "half");
    EXPECT_EQ(readFile(path), "old");

    // A save still running holds its file locked: it stays. So does what
    // only looks like a temporary file, or belongs to another file.
    const std::string running = dir.writeText(".form.dat.zvtmp-Run123", "running");
    const int held = ::open(running.c_str(), O_RDONLY);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    dir.writeText(".form.dat.zvtmp-toolong", "mine");
    dir.writeText(".other.dat.zvtmp-abc123", "other's");

    ASSERT_TRUE(writeFileSafely(path, "new"));
    EXPECT_EQ(readFile(path), "new");
    EXPECT_EQ(namesIn(dir.path()),
              (std::set<std::string>{".form.dat.zvtmp-Run123", ".form.dat.zvtmp-toolong",
                                     ".other.dat.zvtmp-abc123", "form.dat"}));
    ::close(held);
    ASSERT_TRUE(writeFileSafely(path, "newer"));
    EXPECT_FALSE(fs::exists(running));
}

TEST_F(SafeSave, TwoSavesOfOneFileAtOnceBothFinish) {
    SafeFile first, second;
    ASSERT_TRUE(first.open(path));
    ASSERT_TRUE(second.open(path)); // must not take the first one's file for a leftover
    ASSERT_TRUE(first.write("first", 5));
    ASSERT_TRUE(second.write("second", 6));
    EXPECT_TRUE(first.commit());
    EXPECT_TRUE(second.commit());
    EXPECT_EQ(readFile(path), "second");
    EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"form.dat"});
}

// A user's own file in a directory the user may not write: no temporary file
// can be made beside it, so it is written in place, and only when the save is
// committed.
TEST_F(SafeSave, AFileInADirectoryThatMayNotBeWrittenIsWrittenInPlace) {
    if (!child_process::canRunAsOtherUser())
        GTEST_SKIP() << "a directory closed to its user needs a second user";
    ::chmod(dir.path().c_str(), 0755);
    dir.writeText("form.dat", "old contents, longer than the new");
    ASSERT_EQ(::chown(path.c_str(), child_process::kOtherUser, child_process::kOtherGroup), 0);
    ::chmod(path.c_str(), 0640);
    struct stat before {};
    ::stat(path.c_str(), &before);

    const std::string outcome = child_process::runAsOtherUser([&] {
        std::string result;
        {
            SafeFile abandoned;
            result += abandoned.open(path) && abandoned.write("dropped", 7) ? "open " : "refused ";
        }
        result += readFile(path) + " | ";
        installSaveFaults([](SaveStep step) { return step == SaveStep::replace; });
        result += writeFileSafely(path, "failed") ? "saved " : "failed ";
        installSaveFaults(nullptr);
        result += readFile(path) + " | ";
        result += writeFileSafely(path, "new") ? "saved" : "failed";
        return result;
    });
    EXPECT_EQ(outcome, "open old contents, longer than the new | failed old contents, longer than "
                       "the new | saved");
    EXPECT_EQ(readFile(path), "new");
    struct stat after {};
    ::stat(path.c_str(), &after);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"form.dat"});

    // A file there that does not exist yet cannot be made.
    EXPECT_EQ(child_process::runAsOtherUser(
                  [&] { return std::string(writeFileSafely(dir.file("x.dat"), "x") ? "1" : "0"); }),
              "0");
}
