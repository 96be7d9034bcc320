// Real components: archives written by Debian's jlha-utils extract byte for
// byte, and archives of our builder are read by Debian's lhasa.
#include <filesystem>
#include <gtest/gtest.h>

#include "ar.h"
#include "arbuild.h"
#include "archive_support.h"

namespace fs = std::filesystem;
using namespace archive_test;

namespace {

std::vector<fs::path> inputsOf(const fs::path& dir) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(dir))
        files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

TEST(RealLha, JlhaArchivesExtractByteForByte) {
    if (!haveTool("lha"))
        GTEST_SKIP() << "jlha-utils (lha) is not installed";
    ScratchDir dir;
    const std::string script = std::string(ZV_SOURCE_DIR) + "/tests/installer/make_lha_fixtures.sh";
    ASSERT_EQ(run("'" + script + "' fixtures"), 0);
    const fs::path archive = fs::absolute("fixtures/jlha.ar");
    const auto inputs = inputsOf("fixtures/files");
    ASSERT_GE(inputs.size(), 10U);

    std::uint64_t total = 0;
    for (const auto& file : inputs)
        total += fs::file_size(file);

    fs::create_directory("out");
    fs::current_path("out");
    startRecording();
    EXPECT_EQ(archive::arExtract(archive.c_str(), nullptr, 0), static_cast<int>(inputs.size()));
    fs::current_path("..");
    EXPECT_FALSE(recorded().saw("CRC error"));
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
    EXPECT_EQ(archive::arSize(archive.c_str(), nullptr, 0), total);
}

TEST(RealLha, LhasaReadsOurArchives) {
    if (!haveTool("lhasa"))
        GTEST_SKIP() << "lhasa is not installed";
    ScratchDir dir;
    std::vector<arbuild::Member> members = {
        {"text.txt", sampleText(300000, 21)},
        {"noise.bin", randomBytes(50000, 22)},
        {"empty.txt", {}},
        {"exact8192.txt", sampleText(8192, 23)},
        {"one.txt", textBytes("a")},
        {"zeros.bin", Bytes(100000, 0)},
        {"mixed.bin", {}},
    };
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
    for (Variant v : {Variant{"lh5", arbuild::Method::Auto}, Variant{"lh4", arbuild::Method::Lh4},
                      Variant{"stored", arbuild::Method::Stored}}) {
        SCOPED_TRACE(v.name);
        const fs::path archive = fs::absolute(std::string(v.name) + ".ar");
        writeFile(archive, arbuild::buildArchive(members, v.method));
        EXPECT_EQ(run("lhasa t '" + archive.string() + "' > test.log 2>&1"), 0);
        const std::string log(reinterpret_cast<const char*>(readFile("test.log").data()),
                              fs::file_size("test.log"));
        EXPECT_EQ(log.find("CRC"), std::string::npos) << log;
        EXPECT_EQ(log.find("rror"), std::string::npos) << log;

        const fs::path out = std::string(v.name) + "-lhasa";
        fs::create_directory(out);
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
    EXPECT_NE(run("cd sub && '" + mkar + "' bad.ar ../a.txt 2>/dev/null"), 0);
    EXPECT_FALSE(fs::exists("sub/bad.ar"));
}

} // namespace
