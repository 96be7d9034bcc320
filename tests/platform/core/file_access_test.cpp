// Opening only regular files without waiting on a pipe, and asking the
// system whether this user may write a file.
#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "child_process.h"
#include "file_access.h"
#include "temp_dir.h"

using child_process::kOtherGroup;
using child_process::kOtherUser;
using platform::mayWriteFile;
using platform::openRegularFile;

TEST(OpenRegularFile, OpensPlainFilesAndRefusesTheRestAtOnce) {
    TempDir dir;
    const std::string plain = dir.writeText("a.dat", "abc");
    const std::string pipe = dir.file("pipe.dat");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    ASSERT_EQ(::symlink(plain.c_str(), dir.file("link.dat").c_str()), 0);

    // A pipe without a writer would keep open() waiting for ever.
    const std::string outcome = child_process::runInChild(
        [&] {
            std::string result;
            for (const std::string& name :
                 {plain, dir.file("link.dat"), pipe, dir.path().string(), dir.file("none")}) {
                errno = 0;
                const int file = openRegularFile(name.c_str());
                result += file >= 0 ? "open " : std::to_string(errno) + " ";
                if (file >= 0) {
                    char bytes[4] = {};
                    // Reads wait again as they did: no O_NONBLOCK is left behind.
                    result +=
                        ::read(file, bytes, 3) == 3 && (::fcntl(file, F_GETFL) & O_NONBLOCK) == 0
                            ? std::string(bytes) + " "
                            : "unread ";
                    ::close(file);
                }
            }
            return result;
        },
        uid_t(-1), gid_t(-1), 5);
    EXPECT_EQ(outcome, "open abc open abc " + std::to_string(EINVAL) + " " +
                           std::to_string(EISDIR) + " " + std::to_string(ENOENT) + " ");
    EXPECT_EQ(openRegularFile(nullptr), -1);
}

// The system decides, with its own rules for owner, group and others; a file
// without any write bit is read-only for everybody.
TEST(MayWriteFile, AsksTheSystemForThisUser) {
    TempDir dir;
    EXPECT_FALSE(mayWriteFile(dir.file("none").c_str()));
    EXPECT_FALSE(mayWriteFile(dir.path().c_str()));
    EXPECT_FALSE(mayWriteFile(nullptr));
    if (!child_process::canRunAsOtherUser())
        GTEST_SKIP() << "files of two users and another user's view need the superuser";

    ::chmod(dir.path().c_str(), 0777); // a shared directory
    struct Case {
        const char* name;
        mode_t mode;
        bool otherUsers;   // owned by the other user and group, else by root
        bool otherMay;     // may the other user write it?
        bool superuserMay; // may root?
    } cases[] = {
        {"root-0644", 0644, false, false, true}, // only the owner may
        {"root-0666", 0666, false, true, true},
        {"root-0664", 0664, false, false, true},
        {"mine-0644", 0644, true, true, true},
        {"mine-0444", 0444, true, false, false}, // read-only, even for root
        {"mine-0200", 0200, true, true, true},
        {"mine-0464", 0464, true, false, true}, // the owner's bits come first
    };
    for (const Case& c : cases) {
        const std::string path = dir.writeText(c.name, "x");
        ::chmod(path.c_str(), c.mode);
        if (c.otherUsers) {
            ASSERT_EQ(::chown(path.c_str(), kOtherUser, kOtherGroup), 0) << c.name;
        }
    }
    ::chown(dir.writeText("group-0664", "x").c_str(), 0, kOtherGroup);
    ::chmod(dir.file("group-0664").c_str(), 0664);

    for (const Case& c : cases)
        EXPECT_EQ(mayWriteFile(dir.file(c.name).c_str()), c.superuserMay) << c.name;

    std::string expected;
    for (const Case& c : cases)
        expected += c.otherMay ? '1' : '0';
    expected += '1'; // group-0664: the other group may write
    const std::string seen = child_process::runAsOtherUser([&] {
        std::string result;
        for (const Case& c : cases)
            result += mayWriteFile(dir.file(c.name).c_str()) ? '1' : '0';
        result += mayWriteFile(dir.file("group-0664").c_str()) ? '1' : '0';
        return result;
    });
    EXPECT_EQ(seen, expected);
}
