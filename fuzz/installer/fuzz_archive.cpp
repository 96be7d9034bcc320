// Arbitrary bytes as an installation archive: walked for its sizes and
// extracted into a scratch directory. Every input must end in a fatal
// archive error or in extracted or skipped members; nothing may be written
// outside the scratch directory. A member may claim up to 4 GiB, so the
// progress callback stops an input after a megabyte of output.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "ar.h"
#include "work_dir.h"

namespace {

constexpr std::uint64_t kOutputBudget = 1 << 20;
std::uint64_t theOutput;
std::filesystem::path theArchive;
std::filesystem::path theOutDir;

struct BudgetSpent {};

} // namespace

void archive::theStepFunction(std::uint32_t bytes) {
    theOutput += bytes;
    if (theOutput > kOutputBudget)
        throw BudgetSpent{};
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    theArchive = std::filesystem::path(fuzzWorkDir()) / "input.ar";
    theOutDir = std::filesystem::path(fuzzWorkDir()) / "out";
    std::filesystem::create_directory(theOutDir);
    std::filesystem::create_directory(theOutDir / "sub");
    std::filesystem::current_path(theOutDir);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (std::FILE* f = std::fopen(theArchive.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    } else {
        std::abort();
    }
    try {
        archive::arSize(theArchive.c_str(), nullptr, 0);
    } catch (const archive::ArchiveError&) {
    }
    theOutput = 0;
    try {
        archive::arExtract(theArchive.c_str(), nullptr, 0);
    } catch (const archive::ArchiveError&) {
    } catch (const BudgetSpent&) {
    }
    // Nothing may have appeared beside the archive.
    for (const auto& entry : std::filesystem::directory_iterator(theOutDir.parent_path()))
        if (entry.path() != theArchive && entry.path() != theOutDir)
            std::abort();
    for (const auto& entry : std::filesystem::directory_iterator(theOutDir))
        if (entry.path().filename() != "sub")
            std::filesystem::remove_all(entry.path());
    for (const auto& entry : std::filesystem::directory_iterator(theOutDir / "sub"))
        std::filesystem::remove_all(entry.path());
    return 0;
}
