// Real components: archives written by Debian's jlha-utils extract byte for
// byte, and archives of our builder are read by Debian's lhasa.
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "ar.h"
#include "arbuild.h"
#include "archive_support.h"

namespace fs = std::filesystem;
using namespace archive_test;

namespace {

// Directory iteration comes in no particular order, so the paths are sorted to give each run the
// same sequence of checks and traces.
std::vector<fs::path> inputsOf(const fs::path& dir) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(dir))
        files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

TEST(RealLha, JlhaArchivesExtractByteForByte) {
    // The skip comes before the fixture script runs, so a machine without the packing tool reports
    // a skip and not a failure.
    if (!haveTool("lha"))
        GTEST_SKIP() << "jlha-utils (lha) is not installed";
    ScratchDir dir;
    const std::string script = std::string(ZV_SOURCE_DIR) + "/tests/installer/make_lha_fixtures.sh";
    ASSERT_EQ(run("'" + script + "' fixtures"), 0);
    // Made absolute because extraction runs inside "out", where the relative path would no longer
    // resolve.
    const fs::path archive = fs::absolute("fixtures/jlha.ar");
    const auto inputs = inputsOf("fixtures/files");
    // The loops below would pass without checking anything if the script had left too few files,
    // so a minimum count is asserted first.
    ASSERT_GE(inputs.size(), 10U);

    std::uint64_t total = 0;
    for (const auto& file : inputs)
        total += fs::file_size(file);

    fs::create_directory("out");
    // arExtract is given no target directory and writes to the current one. The return to ".."
    // must come before the comparisons, because "out" and the input paths are relative to the
    // parent.
    fs::current_path("out");
    startRecording();
    EXPECT_EQ(archive::arExtract(archive.c_str(), nullptr, 0), static_cast<int>(inputs.size()));
    fs::current_path("..");
    EXPECT_FALSE(recorded().saw("CRC error"));
    // The recorded progress steps must add up to the plain size of the inputs, not to the packed
    // size of the archive.
    EXPECT_EQ(recorded().stepTotal(), total);
    EXPECT_TRUE(recorded().saw("Extrahieren von windows.bin "));
    // jlha writes extended headers; they must have been skipped.
    bool sawExtended = false;
    for (const auto& m : recorded().messages)
        sawExtended |= m.rfind("Ein erweiterter Header der Groesse ", 0) == 0;
    EXPECT_TRUE(sawExtended);
    for (const auto& file : inputs) {
        SCOPED_TRACE(file.filename().string());
        EXPECT_EQ(readFile("out" / file.filename()), readFile(file));
    }
    // arSize must report the same sum of unpacked sizes that the progress steps reached.
    EXPECT_EQ(archive::arSize(archive.c_str(), nullptr, 0), total);
}

TEST(RealLha, LhasaReadsOurArchives) {
    if (!haveTool("lhasa"))
        GTEST_SKIP() << "lhasa is not installed";
    ScratchDir dir;
    // The members cover the edges of the packer: no data at all, a single byte, one long run of
    // zeros, noise that hardly compresses, and 8192 bytes, which is exactly the lh5 window.
    // "mixed.bin" must stay last, since the loop below fills it through members.back().
    std::vector<arbuild::Member> members = {
        {"text.txt", sampleText(300000, 21)},
        {"noise.bin", randomBytes(50000, 22)},
        {"empty.txt", {}},
        {"exact8192.txt", sampleText(8192, 23)},
        {"one.txt", textBytes("a")},
        {"zeros.bin", Bytes(100000, 0)},
        {"mixed.bin", {}},
    };
    // Each round appends 5000 bytes of text and 700 of noise, 30 * 5700 = 171000 in all, so the
    // packer meets changing statistics within one member. The second arguments run from 30 to 59
    // and from 60 to 89, so no two pieces share one.
    for (int k = 0; k < 30; ++k) {
        Bytes part = sampleText(5000, 30 + k);
        Bytes noise = randomBytes(700, 60 + k);
        members.back().data.insert(members.back().data.end(), part.begin(), part.end());
        members.back().data.insert(members.back().data.end(), noise.begin(), noise.end());
    }
    struct Variant {
        const char* name;
        arbuild::Method method;
    };
    // The name also forms the archive and directory names, such as "lh5.ar", "lh5-lhasa" and
    // "lh5-ours", so the three passes don't overwrite each other's files.
    for (Variant v : {Variant{"lh5", arbuild::Method::Auto}, Variant{"lh4", arbuild::Method::Lh4},
                      Variant{"stored", arbuild::Method::Stored}}) {
        SCOPED_TRACE(v.name);
        const fs::path archive = fs::absolute(std::string(v.name) + ".ar");
        writeFile(archive, arbuild::buildArchive(members, v.method));
        EXPECT_EQ(run("lhasa t '" + archive.string() + "' > test.log 2>&1"), 0);
        // The length is passed explicitly because the bytes carry no terminating zero. The
        // temporary buffer lives until the end of this statement, by which time the string has
        // copied it.
        const std::string log(reinterpret_cast<const char*>(readFile("test.log").data()),
                              fs::file_size("test.log"));
        EXPECT_EQ(log.find("CRC"), std::string::npos) << log;
        // Leaving out the first letter matches both "Error" and "error". The log is searched in
        // addition to the exit status, so a complaint that still ends with status 0 is caught.
        EXPECT_EQ(log.find("rror"), std::string::npos) << log;

        const fs::path out = std::string(v.name) + "-lhasa";
        fs::create_directory(out);
        // This cd happens in the shell started by run and leaves the test's own directory alone.
        // Our extractor works inside this process, so for it the directory is changed and restored
        // below.
        EXPECT_EQ(run("cd '" + out.string() + "' && lhasa xq '" + archive.string() + "'"), 0);
        const fs::path ours = std::string(v.name) + "-ours";
        fs::create_directory(ours);
        fs::current_path(ours);
        startRecording();
        EXPECT_EQ(archive::arExtract(archive.c_str(), nullptr, 0),
                  static_cast<int>(members.size()));
        fs::current_path("..");
        EXPECT_FALSE(recorded().saw("CRC error"));
        for (const auto& m : members) {
            SCOPED_TRACE(m.name);
            EXPECT_EQ(readFile(out / m.name), m.data);
            EXPECT_EQ(readFile(ours / m.name), m.data);
        }
    }
}

TEST(RealLha, MkarToolMakesAnArchiveLhasaAccepts) {
    if (!haveTool("lhasa"))
        GTEST_SKIP() << "lhasa is not installed";
    ScratchDir dir;
    writeFile("a.txt", sampleText(20000, 40));
    writeFile("b.bin", randomBytes(3000, 41));
    const std::string mkar = std::string(ZV_BINARY_DIR) + "/tools/mkar";
    ASSERT_EQ(run("'" + mkar + "' dist.ar a.txt b.bin"), 0);
    EXPECT_EQ(run("lhasa t dist.ar > /dev/null 2>&1"), 0);
    // Names that climb out of the extraction directory are refused.
    fs::create_directory("sub");
    // Run from "sub", ../a.txt is a file that exists, so the refusal must come from the name and
    // not from a missing input.
    EXPECT_NE(run("cd sub && '" + mkar + "' bad.ar ../a.txt 2>/dev/null"), 0);
    EXPECT_FALSE(fs::exists("sub/bad.ar"));
}

// mkar gives every member its file's modification time and permissions:
// other LHA tools list them, and extract the files with them.
TEST(RealLha, MkarKeepsEachFilesDateAndMode) {
    // No skip at the top: each outside tool is checked only if it is installed, and the check with
    // our own reader at the end runs in any case.
    ScratchDir dir;
    struct Input {
        const char* name;
        fs::perms mode;
        std::int64_t mtime; // UTC
        const char* listed; // as bsdtar lists the mode
    };
    // Both times have even seconds, because an MS-DOS time stamp counts in steps of two and could
    // not hold an odd one.
    const Input inputs[] = {
        {"antrag.dat", fs::perms(0644), 1715941230, "-rw-r--r--"}, // 2024-05-17 10:20:30
        {"start.sh", fs::perms(0755), 981173106, "-rwxr-xr-x"},    // 2001-02-03 04:05:06
    };
    for (const Input& input : inputs) {
        writeFile(input.name, sampleText(3000, 50));
        fs::permissions(input.name, input.mode);
        // The first entry is the access time, the second the modification time; only the latter is
        // checked later.
        const struct timespec times[2] = {{input.mtime, 0}, {input.mtime, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, input.name, times, 0), 0);
    }
    const std::string mkar = std::string(ZV_BINARY_DIR) + "/tools/mkar";
    ASSERT_EQ(run("'" + mkar + "' dist.ar antrag.dat start.sh"), 0);

    const fs::path log = fs::absolute("out.log");
    // The parentheses put the output of a whole chain of commands into the log, not just that of
    // the last one. A failed command is reported with EXPECT, since ASSERT cannot be used in a
    // function that returns a value, and the caller still gets the output.
    const auto output = [&log](const std::string& command) {
        EXPECT_EQ(run("(" + command + ") > '" + log.string() + "' 2>&1"), 0) << command;
        const Bytes bytes = readFile(log);
        return std::string(bytes.begin(), bytes.end());
    };
    struct Extractor {
        const char* tool;
        const char* command;
    };
    for (const Extractor& x : {Extractor{"lhasa", "lhasa xq ../dist.ar"},
                               Extractor{"bsdtar", "bsdtar -xpf ../dist.ar"}}) {
        if (!haveTool(x.tool))
            continue;
        SCOPED_TRACE(x.tool);
        const fs::path out = std::string(x.tool) + "-out";
        fs::create_directory(out);
        // The fixed umask keeps the result independent of the caller's: 022 takes nothing from
        // 0644 or 0755, while 077 could turn 0644 into 0600.
        output("cd '" + out.string() + "' && umask 022 && " + x.command);
        for (const Input& input : inputs) {
            SCOPED_TRACE(input.name);
            struct stat info {};
            ASSERT_EQ(::stat((out / input.name).c_str(), &info), 0);
            EXPECT_EQ(info.st_mtime, input.mtime);
            // st_mode also holds the file type; the mask keeps the permission bits, so 0100644
            // becomes 0644.
            EXPECT_EQ(info.st_mode & 07777, static_cast<mode_t>(input.mode));
        }
    }
    if (haveTool("bsdtar")) {
        // Listings show local time. Without TZ=UTC, 04:05:06 on 3 February would appear as 2
        // February in a zone five hours behind.
        const std::string listing = output("TZ=UTC bsdtar -tvf dist.ar");
        for (const Input& input : inputs)
            EXPECT_NE(listing.find(input.listed), std::string::npos) << listing;
        EXPECT_NE(listing.find("May 17  2024"), std::string::npos) << listing;
        EXPECT_NE(listing.find("Feb  3  2001"), std::string::npos) << listing;
    }
    if (haveTool("lha")) {
        // jlha reads the MS-DOS time stamp of the header.
        const std::string listing = output("TZ=UTC lha v dist.ar");
        EXPECT_NE(listing.find("May 17  2024"), std::string::npos) << listing;
        EXPECT_NE(listing.find("Feb 03  2001"), std::string::npos) << listing;
        // An MS-DOS date of all zeros means month 0, day 0 of 1980, which date arithmetic carries
        // back to 30 November 1979. That year in the listing would point to a stamp left unset.
        EXPECT_EQ(listing.find("1979"), std::string::npos) << listing;
    }
    // Our own reader steps over the extended headers.
    fs::create_directory("ours");
    fs::current_path("ours");
    startRecording();
    // The result is the number of members extracted, here the two files given to mkar.
    EXPECT_EQ(archive::arExtract("../dist.ar", nullptr, 0), 2);
    fs::current_path("..");
    EXPECT_FALSE(recorded().saw("CRC error"));
    EXPECT_EQ(readFile("ours/start.sh"), readFile("start.sh"));
}

} // namespace
