// The archive reader: walking members, extraction into the current
// directory, selection, sizes and the fatal and non-fatal reports.
#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

#include "ar.h"
#include "arbuild.h"
#include "archive_support.h"
#include "lh5encode.h"
#include "scripted_messages.h"

namespace fs = std::filesystem;
using namespace archive_test;
using arbuild::Member;

namespace {

// Appends `more` to `out`.
void append(Bytes& out, const Bytes& more) {
    out.insert(out.end(), more.begin(), more.end());
}

// Writes `bytes` as "test.ar" in the scratch directory and extracts it.
int extractBytes(const Bytes& bytes) {
    writeFile("test.ar", bytes);
    return archive::arExtract("test.ar", nullptr, 0);
}

// Gives the text of the fatal error, or "" when the extraction went through, so a comparison with
// an expected text also fails if no error came. "test.ar" stays in place for further calls on the
// same bytes.
std::string fatalOf(const Bytes& bytes) {
    try {
        extractBytes(bytes);
    } catch (const archive::ArchiveError& e) {
        return e.what();
    }
    return "";
}

// The scratch directory is a member, so it exists before SetUp starts the recording and before a
// test writes its first relative path.
class ArchiveReader : public ::testing::Test {
protected:
    void SetUp() override { startRecording(); }
    ScratchDir dir_;
};

TEST_F(ArchiveReader, OnlyTheTerminatingZeroHoldsNothing) {
    EXPECT_EQ(extractBytes({0}), 0);
    EXPECT_EQ(archive::arSize("test.ar", nullptr, 0), 0U);
    // The one entry is test.ar itself, so the extraction created nothing.
    EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1);
}

TEST_F(ArchiveReader, ExtractsEveryMethodByteForByte) {
    const Bytes text = sampleText(50000, 1);
    const Bytes noise = randomBytes(20000, 2);
    Bytes archive;
    append(archive, arbuild::buildMember({"text.txt", text}));
    append(archive, arbuild::buildMember({"stored.txt", text}, arbuild::Method::Stored));
    append(archive, arbuild::buildMember({"four.txt", text}, arbuild::Method::Lh4));
    append(archive, arbuild::buildMember({"noise.bin", noise}));
    // A member without data must still create its file, and it counts as one of the five.
    append(archive, arbuild::buildMember({"empty", {}}));
    archive.push_back(0);

    EXPECT_EQ(extractBytes(archive), 5);
    EXPECT_EQ(readFile("text.txt"), text);
    EXPECT_EQ(readFile("stored.txt"), text);
    EXPECT_EQ(readFile("four.txt"), text);
    EXPECT_EQ(readFile("noise.bin"), noise);
    EXPECT_TRUE(fs::exists("empty"));
    EXPECT_EQ(fs::file_size("empty"), 0U);
    EXPECT_FALSE(recorded().saw("CRC error"));
    EXPECT_TRUE(recorded().saw("Extrahieren von text.txt "));
    // One progress step per chunk of at most 8192 bytes, adding up to the data.
    EXPECT_EQ(recorded().stepTotal(), 3 * text.size() + noise.size());
    for (auto step : recorded().steps)
        EXPECT_LE(step, 8192U);
    // arSize adds the original sizes and not the packed ones, so it equals the progress total: 3 *
    // 50000 + 20000 = 170000.
    EXPECT_EQ(archive::arSize("test.ar", nullptr, 0), 3 * text.size() + noise.size());
}

TEST_F(ArchiveReader, EmptyMemberLeavesTheCrcAtZero) {
    // Both sizes are 0 although the method is -lh5-, so there is not even a block size to decode.
    // The CRC over no bytes is 0, which is what the header holds.
    Bytes archive = arbuild::memberHeader("-lh5-", "empty", 0, 0, 0);
    archive.push_back(0);
    EXPECT_EQ(extractBytes(archive), 1);
    EXPECT_EQ(fs::file_size("empty"), 0U);
    EXPECT_FALSE(recorded().saw("CRC error"));
    EXPECT_EQ(archive::crc, 0);
}

TEST_F(ArchiveReader, UnknownMethodIsSkippedAndTheNextMemberExtracted) {
    const Bytes data = sampleText(3000, 3);
    struct Case {
        const char* method;
        // The fourth character of the method, which the message shows as its number: '6' is
        // reported as 54, 's' as 115.
        unsigned character;
    };
    // The last case has the known digit '5' behind a wrong first letter, so a reader that looked
    // at the digit alone would fail here.
    for (Case c : {Case{"-lh6-", '6'}, Case{"-lh1-", '1'}, Case{"-lzs-", 's'}, Case{"-lhd-", 'd'},
                   Case{"-xh5-", '5'}}) {
        SCOPED_TRACE(c.method);
        startRecording();
        // Without this the file from the turn before could satisfy the check even if the member
        // was not extracted this time.
        fs::remove("next.txt");
        writeFile("odd.bin", textBytes("keep me"));
        // The packed size of 4 is what lets the reader step over the body; if it did not, it would
        // take the bytes 1, 2, 3, 4 for the next header.
        Bytes archive = arbuild::memberHeader(c.method, "odd.bin", 4, 4, 0);
        append(archive, {1, 2, 3, 4});
        append(archive, arbuild::buildMember({"next.txt", data}));
        archive.push_back(0);
        // The count takes in the skipped member as well as the extracted one.
        EXPECT_EQ(extractBytes(archive), 2);
        EXPECT_TRUE(recorded().saw("Unbekannte methode: " + std::to_string(c.character)));
        EXPECT_EQ(readFile("next.txt"), data);
        // A member that is not extracted leaves a file of its name alone.
        EXPECT_EQ(readFile("odd.bin"), textBytes("keep me"));
    }
}

TEST_F(ArchiveReader, WrongHeaderSumIsFatal) {
    Bytes archive = arbuild::buildArchive({{"a.txt", textBytes("abc")}});
    // Byte 1 holds the header sum. Flipping its lowest bit puts it off by one and leaves the
    // header's contents intact.
    archive[1] ^= 0x01;
    EXPECT_EQ(fatalOf(archive), "Header sum error");
    // arSize walks the same headers, so it must refuse the file that fatalOf left behind too.
    EXPECT_THROW(archive::arSize("test.ar", nullptr, 0), archive::ArchiveError);
}

TEST_F(ArchiveReader, BrokenHeadersAndMissingBytesAreFatal) {
    const Bytes good =
        arbuild::buildArchive({{"a.txt", textBytes("abcabcabc")}}, arbuild::Method::Stored);
    struct Case {
        const char* what;
        Bytes bytes;
        const char* fatal;
    };
    Bytes shortName = good;
    shortName[2 + 19] = 40; // name longer than the header holds
    // The sum grows by the same 35 as the name length (40 instead of 5), so it still agrees. The
    // length itself has to be refused, though the error text is the one for a wrong sum.
    shortName[1] = static_cast<unsigned char>(shortName[1] + 40 - 5);
    // The header of a five-letter name takes 2 + 25 + 5 = 32 bytes, so 12 bytes end in the middle
    // of it.
    Bytes truncatedHeader(good.begin(), good.begin() + 12);
    // Three bytes are more than the closing zero, so the last of the nine stored bytes go too
    // while the header stays whole.
    Bytes truncatedData(good.begin(), good.end() - 3);
    // An extended header's size includes the two bytes of the next size at its end, so a size of 1
    // is impossible and must not make the remaining length negative.
    Bytes badExtension = arbuild::memberHeader("-lh0-", "a.txt", 3, 3, 0, 1);
    append(badExtension, {0, 0, 0, 0});
    // Announces 400 bytes of extended header with nothing after the basic header.
    Bytes extensionPastEnd = arbuild::memberHeader("-lh0-", "a.txt", 3, 3, 0, 400);
    std::vector<Case> cases = {
        {"name past header", shortName, "Header sum error"},
        {"header cut off", truncatedHeader, "Can't read"},
        {"stored data cut off", truncatedData, "Can't read"},
        {"extended header of size 1", badExtension, "Can't read"},
        {"extended header past the end", extensionPastEnd, "Can't read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(fatalOf(c.bytes), c.fatal);
    }
}

TEST_F(ArchiveReader, MissingArchiveIsFatal) {
    try {
        archive::arExtract("no-such.ar", nullptr, 0);
        // Reached only if the call returns normally; without it a reader that ignored the missing
        // file would pass.
        FAIL() << "no error";
    } catch (const archive::ArchiveError& e) {
        EXPECT_STREQ(e.what(), "Can't open archive 'no-such.ar'");
    }
}

TEST_F(ArchiveReader, WrongCrcIsReportedAndTheFileKept) {
    const Bytes data = sampleText(20000, 4);
    for (auto method : {arbuild::Method::Auto, arbuild::Method::Stored}) {
        startRecording();
        Bytes archive = arbuild::buildArchive({{"a.txt", data}}, method);
        // The header is 2 + 25 + 5 = 32 bytes long with the name "a.txt". Its last five bytes are
        // the CRC, one further byte and the two-byte next size, so the CRC begins at 32 - 5 = 27.
        const std::size_t crcAt = 2 + 25 + 5 - 5;
        archive[crcAt] ^= 0x40;
        // The changed CRC byte is part of the summed header, so the sum is made anew. Otherwise
        // the fatal "Header sum error" would come first and the CRC would never be compared. Byte
        // 0 counts the bytes after the first two: 30 here, so the loop runs over 2 to 31.
        unsigned sum = 0;
        for (std::size_t k = 2; k < 2U + archive[0]; ++k)
            sum += archive[k];
        archive[1] = static_cast<unsigned char>(sum);
        // A wrong CRC is not fatal: the member counts and its bytes, which are intact here, are
        // kept.
        EXPECT_EQ(extractBytes(archive), 1);
        EXPECT_TRUE(recorded().saw("CRC error"));
        EXPECT_EQ(readFile("a.txt"), data);
    }
}

TEST_F(ArchiveReader, ExtendedHeadersAreSkippedAndReduceTheCompressedSize) {
    const Bytes data = sampleText(30000, 5);
    const Bytes packed = lh5::encode(data);
    // Two extended headers (7 and 5 bytes), each ending with the next size.
    Bytes extensions = {0x40, 'a', 'b', 'c', 'd', 5, 0, 0x41, 'x', 'y', 0, 0};
    // Both ways of reading depend on the reduced size: a stored body is copied by its length, a
    // compressed one is read up to it.
    for (bool stored : {false, true}) {
        SCOPED_TRACE(stored ? "stored" : "lh5");
        startRecording();
        const Bytes& body = stored ? data : packed;
        // The compressed size covers the 12 bytes of extended headers as well as the body. A
        // reader that did not take them off would run 12 bytes into the next member, which the
        // check of after.txt would show. The closing 7 is the size of the first extended header.
        Bytes archive =
            arbuild::memberHeader(stored ? "-lh0-" : "-lh5-", "ext.txt",
                                  static_cast<std::uint32_t>(extensions.size() + body.size()),
                                  static_cast<std::uint32_t>(data.size()), lh5::crc16(data), 7);
        append(archive, extensions);
        append(archive, body);
        append(archive, arbuild::buildMember({"after.txt", textBytes("after")}));
        archive.push_back(0);
        EXPECT_EQ(extractBytes(archive), 2);
        EXPECT_TRUE(recorded().saw("Ein erweiterter Header der Groesse 7."));
        EXPECT_TRUE(recorded().saw("Ein erweiterter Header der Groesse 5."));
        EXPECT_FALSE(recorded().saw("CRC error"));
        EXPECT_EQ(readFile("ext.txt"), data);
        EXPECT_EQ(readFile("after.txt"), textBytes("after"));
    }
}

// Member names that would leave the extraction directory are skipped like a
// member whose file cannot be created; the next member still comes out.
TEST_F(ArchiveReader, NamesOutsideTheDirectoryAreNotWritten) {
    fs::create_directory("inside");
    fs::create_directory("sub");
    // Lies beside the scratch directory, so a write that gets out through one of the links has a
    // real place to land.
    fs::create_directory("../zv-outside-target");
    fs::create_symlink(fs::absolute("../zv-outside-target"), "sub/link");
    // The target file does not exist. Opening this name for writing in the ordinary way would
    // create it outside, which the check for an empty target directory at the end would show.
    fs::create_symlink(fs::absolute("../zv-outside-target/file"), "linkfile");
    struct Case {
        std::string name;
        bool written;
    };
    const std::vector<Case> cases = {
        {"plain.txt", true},
        {"inside/file.txt", true},
        {"./dot.txt", true},
        {"missing/file.txt", false}, // directories are not created
        {"/tmp/zv-absolute.txt", false},
        {"../zv-outside.txt", false},
        {"inside/../../zv-outside.txt", false},
        {"..\\zv-outside.txt", false},
        {"..", false},
        {"sub/link/file", false}, // through a symbolic link
        {"linkfile", false},      // onto a symbolic link
        {"", false},
        {"inside/", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startRecording();
        Bytes archive;
        // The CRC matches the body, so the name alone decides whether the member is written.
        append(archive,
               arbuild::memberHeader("-lh0-", c.name, 4, 4, lh5::crc16(textBytes("evil"))));
        append(archive, textBytes("evil"));
        append(archive, arbuild::buildMember({"next.txt", textBytes("next")}));
        archive.push_back(0);
        // A refused member counts like a written one, hence 2 in each case.
        EXPECT_EQ(extractBytes(archive), 2);
        EXPECT_EQ(readFile("next.txt"), textBytes("next"));
        // Compares both ways: the message must appear for a refused name and must be absent for a
        // written one.
        EXPECT_EQ(recorded().saw("Kann " + c.name + " nicht anlegen"), !c.written);
        if (c.written) {
            EXPECT_EQ(readFile(c.name), textBytes("evil"));
        }
        // Keeps the next case from finding the file of this one.
        fs::remove("next.txt");
    }
    EXPECT_FALSE(fs::exists("/tmp/zv-absolute.txt"));
    EXPECT_FALSE(fs::exists("../zv-outside.txt"));
    // Covers both links at once: neither the path through sub/link nor linkfile may have put
    // anything here.
    EXPECT_TRUE(fs::is_empty("../zv-outside-target"));
    fs::remove_all("../zv-outside-target");
}

// Files in the current directory other than the archive.
std::vector<std::string> extractedNames() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator("."))
        if (entry.path().filename() != "test.ar")
            names.push_back(entry.path().filename().string());
    // Directory iteration has no fixed order, so the names are sorted to make the lists
    // comparable.
    std::sort(names.begin(), names.end());
    return names;
}

// A member that ends in a fatal error leaves no file behind: not a cut-off
// one under its name, nor the new file it was written to; an earlier file of
// that name keeps its bytes.
TEST_F(ArchiveReader, AFatalErrorInAMemberLeavesTheFileOfItsNameAlone) {
    const Bytes data = sampleText(20000, 6);
    Bytes cutOff = arbuild::buildArchive({{"a.txt", data}}, arbuild::Method::Stored);
    // About 15000 of the 20000 bytes are left, so the reading fails only after part of the data
    // has been there to write.
    cutOff.resize(cutOff.size() - 5000); // two chunks are there, the third is not
    // -lh5- data whose first block declares a code of one symbol with one
    // bit: blocksize 1, then 1 length of the code-length code, that length 1.
    Bytes badTable = arbuild::memberHeader("-lh5-", "a.txt", 3, 20000, 0);
    // The first two bytes are the block size 1. 0x09 is 00001 001 in bits: one length follows, and
    // it is 1. A single one-bit code fills only half of the code space, so no complete table comes
    // of it.
    append(badTable, {0x00, 0x01, 0x09});
    badTable.push_back(0);
    struct Case {
        const char* what;
        Bytes bytes;
        const char* fatal;
    };
    for (const Case& c : {Case{"stored data cut off", cutOff, "Can't read"},
                          Case{"bad table", badTable, "Bad table"}}) {
        SCOPED_TRACE(c.what);
        // The case before ends with a.txt in place, while the first half of each case needs the
        // name to be free.
        fs::remove("a.txt");
        EXPECT_EQ(fatalOf(c.bytes), c.fatal);
        // Neither the cut-off member nor a temporary file may remain.
        EXPECT_EQ(extractedNames(), std::vector<std::string>{});

        writeFile("a.txt", textBytes("the good file"));
        // The same failure again, now with an earlier file under the member's name.
        EXPECT_EQ(fatalOf(c.bytes), c.fatal);
        EXPECT_EQ(readFile("a.txt"), textBytes("the good file"));
        EXPECT_EQ(extractedNames(), std::vector<std::string>{"a.txt"});
    }
}

// A member replaces the file of its name whole: a hard link to a file
// outside is replaced, not written through, and the permissions of the file
// it replaces stay.
TEST_F(ArchiveReader, AMemberReplacesAHardLinkAndKeepsThePermissions) {
    fs::create_directory("../zv-outside-link");
    writeFile("../zv-outside-link/file", textBytes("outside"));
    // Gives the outside file a second name here. Opening linked.txt and writing into it would
    // change the bytes seen under both names.
    fs::create_hard_link("../zv-outside-link/file", "linked.txt");
    writeFile("private.txt", textBytes("old"));
    // Readable and writable by the owner alone. A newly created file commonly gets wider
    // permissions, so the check below fails unless they are carried over.
    fs::permissions("private.txt", fs::perms::owner_read | fs::perms::owner_write);

    writeFile("test.ar", arbuild::buildArchive({{"linked.txt", textBytes("new bytes")},
                                                {"private.txt", textBytes("new secret")}}));
    EXPECT_EQ(archive::arExtract("test.ar", nullptr, 0), 2);
    EXPECT_EQ(readFile("linked.txt"), textBytes("new bytes"));
    EXPECT_EQ(readFile("../zv-outside-link/file"), textBytes("outside"));
    // The count was 2 while linked.txt shared the file; 1 shows that linked.txt is now a file of
    // its own.
    EXPECT_EQ(fs::hard_link_count("../zv-outside-link/file"), 1U);
    EXPECT_EQ(readFile("private.txt"), textBytes("new secret"));
    EXPECT_EQ(fs::status("private.txt").permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
    // The exact list also shows that no temporary file is left after a success.
    EXPECT_EQ(extractedNames(), (std::vector<std::string>{"linked.txt", "private.txt"}));
    fs::remove_all("../zv-outside-link");
}

// Checks the name rule without touching files. Only a whole component ".." is refused, with either
// slash as the divider, so "a..b" and "..a" pass while "a/.." does not. An empty name or a leading
// slash of either kind is refused too.
TEST(ArchiveNames, SafeNamesTable) {
    struct Case {
        const char* name;
        bool safe;
    } cases[] = {{"a", true},   {"a/b/c", true},   {"a..b", true},  {"..a", true},
                 {"./a", true}, {"", false},       {"/a", false},   {"\\a", false},
                 {"..", false}, {"a/../b", false}, {"a/..", false}, {"a\\..\\b", false}};
    for (const auto& c : cases)
        EXPECT_EQ(archive::isSafeMemberName(c.name), c.safe) << c.name;
}

// A "*" that ends the pattern takes the whole rest, dots included, as "*" against "zorvan.hlp"
// shows. With more pattern after it, it goes no further than the first dot: in "a.b.txt" it covers
// "a", and then ".b" does not fit ".t". "?" needs exactly one character, so it matches neither ""
// nor "ab".
TEST(ArchiveNames, WildcardMatchTable) {
    struct Case {
        const char* text;
        const char* pattern;
        bool matches;
    } cases[] = {
        {"zorvan.hlp", "zorvan.hlp", true},
        {"zorvan.hlp", "zorvan.exe", false},
        {"zorvan.hlp", "*.hlp", true},
        {"zorvan.hlp", "z?rvan.*", true},
        {"zorvan.hlp", "*", true},
        {"a", "?", true},
        {"", "?", false},
        {"ab", "?", false},
        {"a.b.txt", "*.txt", false}, // "*" stops at the first "."
        {"abc", "a*", true},
        {"abc", "*c", true},
        {"abc", "ab", false},
        {"", "", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(archive::match(c.text, c.pattern), c.matches) << c.text << " ~ " << c.pattern;
    const char* plain[] = {"a", "b"};
    const char* wild[] = {"a", "b*"};
    // The number of files is known in advance only when each name is given in full: two plain
    // names give 2, while no names at all or a single wildcard among them give -1.
    EXPECT_EQ(archive::getNfiles(nullptr, 0), -1);
    EXPECT_EQ(archive::getNfiles(plain, 2), 2);
    EXPECT_EQ(archive::getNfiles(wild, 2), -1);
}

TEST_F(ArchiveReader, SelectionByNameAndMap) {
    Bytes archive = arbuild::buildArchive({{"one.txt", textBytes("1")},
                                           {"two.dat", textBytes("22")},
                                           {"three.txt", textBytes("333")}});
    writeFile("test.ar", archive);

    const char* txt[] = {"*.txt"};
    // Only one.txt and three.txt match: 1 + 3 = 4 bytes.
    EXPECT_EQ(archive::arSize("test.ar", txt, 1), 4U);
    const char* named[] = {"two.dat"};
    // Members that were not selected do not count, unlike the selected ones that are skipped for
    // an unknown method or a refused name.
    EXPECT_EQ(archive::arExtract("test.ar", named, 1), 1);
    EXPECT_TRUE(fs::exists("two.dat"));
    EXPECT_FALSE(fs::exists("one.txt"));

    // Static, so that the lambdas below can reach them without a capture. They outlive the test
    // body and are therefore reset before use, which matters when the test is repeated in one
    // process.
    static std::vector<std::string> seen;
    static int starts;
    seen.clear();
    starts = 0;
    // The first callback runs once for the whole walk, the second once per member. arMemberName
    // and arMemberOrigSize tell about the member being visited, so they are read inside the
    // callback.
    EXPECT_EQ(archive::arMap(
                  "test.ar", nullptr, 0, [] { ++starts; },
                  [] {
                      seen.push_back(archive::arMemberName() + std::string(":") +
                                     std::to_string(archive::arMemberOrigSize()));
                  }),
              3);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(seen, (std::vector<std::string>{"one.txt:1", "two.dat:2", "three.txt:3"}));
}

TEST_F(ArchiveReader, PrintModeWritesNoFile) {
    writeFile("test.ar", arbuild::buildArchive({{"p.txt", textBytes("printed\n")}}));
    testing::internal::CaptureStdout();
    // The last argument 0 chooses printing: the member's bytes go to standard output, no file is
    // created and no progress steps are reported. The member still counts.
    EXPECT_EQ(archive::arExtractOrPrint("test.ar", nullptr, 0, 0), 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "printed\n");
    EXPECT_FALSE(fs::exists("p.txt"));
    EXPECT_TRUE(recorded().steps.empty());
}

TEST(ArchiveFatal, ShownAsWarningBoxWithCaptionFehler) {
    // Set up before the call so that it takes the box and records it; no archive is needed, since
    // the error is made by hand.
    platform::ScriptedMessages boxes;
    archive::arShowFatal(archive::ArchiveError("Header sum error"));
    // An ASSERT, because the checks after it ask for the last box and make no sense if none was
    // shown.
    ASSERT_EQ(boxes.shown().size(), 1U);
    EXPECT_EQ(boxes.last().text, "Header sum error");
    EXPECT_EQ(boxes.last().caption, "Fehler");
    EXPECT_EQ(boxes.last().icon, platform::BoxIcon::Exclamation);
    EXPECT_EQ(boxes.last().buttons, platform::BoxButtons::Ok);
}

} // namespace
