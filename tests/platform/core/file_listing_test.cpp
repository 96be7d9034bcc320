// What the file part of a file dialog lists.
#include <gtest/gtest.h>

#include <filesystem>

#include "file_listing.h"
#include "temp_dir.h"

using platform::matchesPattern;

// Each row holds a name, a pattern and the verdict expected. "?" takes exactly one character, so
// "a.par" fails "a?.par", while "*.*" accepts even "x", which has no dot. Case is folded for ASCII
// letters only: the last row pairs the two cases of one UTF-8 letter and expects no match.
TEST(FileListing, PatternsMatchAsThePlatformsDid) {
    struct Case {
        const char* name;
        const char* pattern;
        bool matches;
    };
    const Case cases[] = {
        {"a.bmp", "*.bmp", true},
        {"A.BMP", "*.bmp", true},
        {"a.bmpx", "*.bmp", false},
        {"a.bmp.txt", "*.bmp", false},
        {"bmp", "*.bmp", false},
        {"x", "*.*", true},
        {"x.y", "*.*", true},
        {"ab.par", "a?.par", true},
        {"a.par", "a?.par", false},
        {"scan1.bmp", "scan*1*.bmp", true},
        {"sca.bmp", "scan*.bmp", false},
        {"", "*", true},
        {"\xc3\xa4.bmp", "*.BMP", true},
        {"\xc3\xa4", "\xc3\x84", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(matchesPattern(c.name, c.pattern), c.matches) << c.name << " " << c.pattern;
    // The blank after a semicolon is trimmed and empty pieces are dropped, so the trailing ";;"
    // adds no pattern.
    EXPECT_EQ(platform::splitPatterns("*.bmp; *.dib;;"),
              (std::vector<std::string>{"*.bmp", "*.dib"}));
    EXPECT_TRUE(platform::isPattern("*.bmp"));
    EXPECT_TRUE(platform::isPattern("a?"));
    EXPECT_FALSE(platform::isPattern("a.bmp"));
    EXPECT_EQ(platform::joinPath("/a", "b"), "/a/b");
    EXPECT_EQ(platform::joinPath("/", "b"), "/b");
    // An absolute second part replaces the first instead of being appended.
    EXPECT_EQ(platform::joinPath("/a", "/c/d"), "/c/d");
}

TEST(FileListing, SubdirectoriesAndMatchingFilesSortedWithoutHiddenOnes) {
    TempDir dir;
    // Six files, one of them hidden, which is why the listing without patterns below counts five.
    for (const char* name : {"b.bmp", "A.BMP", "c.txt", ".hidden.bmp", "Zeta.bmp", "a b.bmp"})
        dir.writeText(name, "x");
    // "ordner.bmp" fits the pattern but is a directory, so it belongs with the directories, which
    // the pattern does not filter.
    for (const char* name : {"sub", "Alt", ".config", "ordner.bmp"})
        std::filesystem::create_directory(dir.file(name));
    const platform::DirectoryListing listing =
        platform::listDirectory(dir.path().string(), {"*.bmp"});
    EXPECT_EQ(listing.directories, (std::vector<std::string>{"..", "Alt", "ordner.bmp", "sub"}));
    // Sorting ignores case; plain byte order would put "A.BMP" and "Zeta.bmp" ahead of "a b.bmp".
    EXPECT_EQ(listing.files, (std::vector<std::string>{"a b.bmp", "A.BMP", "b.bmp", "Zeta.bmp"}));
    // No patterns: every file.
    EXPECT_EQ(platform::listDirectory(dir.path().string(), {}).files.size(), 5u);
    // The root has no "..", an unreadable directory only "..".
    EXPECT_EQ(platform::listDirectory("/", {}).directories.front() == "..", false);
    EXPECT_EQ(platform::listDirectory(dir.file("fehlt"), {"*"}).directories,
              (std::vector<std::string>{".."}));
}
