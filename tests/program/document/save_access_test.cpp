// Where a data file may be saved, as an ordinary user sees it: the system
// decides who may write a file, a file that may be written is saved even in
// a directory that may not, a link is written through, and a new file gets
// the mode of the user's umask.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <sys/stat.h>

#include "child_process.h"
#include "file_access.h"
#include "form_fixture.h"

namespace {

using SaveAccess = FormFixture;
namespace fs = std::filesystem;

TEST_F(SaveAccess, TheSystemDecidesAndNothingElseStandsInTheWay) {
    if (!child_process::canRunAsOtherUser())
        GTEST_SKIP() << "files of two users need the superuser";
    addField(0, 0, 0, "neu");
    const std::string saved("neu\0", 4);
    // A shared directory, and one that only its owner (root) may write.
    fs::create_directory(dir.path() / "shared");
    fs::create_directory(dir.path() / "closed");
    ::chmod(dir.path().c_str(), 0755);
    ::chmod((dir.path() / "shared").c_str(), 0777);
    ::chmod((dir.path() / "closed").c_str(), 0755);
    const auto place = [&](const std::string& name, uid_t owner, mode_t mode) {
        const std::string path = dir.writeText(name, "alt");
        EXPECT_EQ(::chown(path.c_str(), owner, owner), 0);
        ::chmod(path.c_str(), mode);
        return path;
    };
    const uid_t other = child_process::kOtherUser;
    const std::string othersFile = place("shared/root.dat", 0, 0644);
    const std::string ownFile = place("closed/own.dat", other, 0640);
    const std::string linkedFile = place("shared/real.dat", other, 0600);
    fs::create_symlink("real.dat", dir.path() / "shared/link.dat");
    const std::string cannotOpen = "Kann Datei '" + othersFile + "' nicht \xf6" + "ffnen:\n" +
                                   platform::systemErrorText(EACCES);

    struct Case {
        std::string path;
        std::string outcome; // writeData's result and the box it showed
        std::string bytes;   // of the file afterwards
    } cases[] = {
        {othersFile, "-1 " + cannotOpen, "alt"}, // another user's file stays his
        {ownFile, "0 ", saved},                  // written in place
        {dir.file("shared/link.dat"), "0 ", saved},
        {dir.file("shared/new.dat"), "0 ", saved},
    };
    for (const Case& c : cases) {
        const std::string outcome = child_process::runAsOtherUser([&] {
            ::umask(077);
            boxes.clear();
            theForm.setDname(c.path);
            const int result = theForm.writeData();
            return std::to_string(result) + " " + (boxes.shown().empty() ? "" : boxes.last().text);
        });
        EXPECT_EQ(outcome, c.outcome) << c.path;
        EXPECT_EQ(readFile(c.path), c.bytes) << c.path;
    }
    EXPECT_TRUE(fs::is_symlink(dir.path() / "shared/link.dat"));
    EXPECT_EQ(readFile(linkedFile), saved);
    struct stat info {};
    ::stat(dir.file("shared/new.dat").c_str(), &info);
    EXPECT_EQ(info.st_mode & 07777, 0600u); // umask 077: for its owner only
    ::stat(ownFile.c_str(), &info);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(info.st_uid, other);
    EXPECT_EQ(
        std::distance(fs::directory_iterator(dir.path() / "closed"), fs::directory_iterator()), 1);
}

} // namespace
