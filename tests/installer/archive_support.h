// Helpers of the archive tests: a scratch directory that is also the
// current directory, file bytes, recorded messages and progress.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "temp_dir.h"

namespace archive_test {

using Bytes = std::vector<unsigned char>;

// Makes a fresh directory and changes into it; changes back and removes it
// at the end.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::filesystem::path& path() const { return dir_.path(); }

private:
    TempDir dir_;
    CurrentDirectory current_;
};

void writeFile(const std::filesystem::path& file, const Bytes& bytes);
Bytes readFile(const std::filesystem::path& file);
Bytes textBytes(const std::string& text);
Bytes randomBytes(std::size_t n, std::uint32_t seed);
// Words and lines that compress like ordinary text.
Bytes sampleText(std::size_t n, std::uint32_t seed);

// Messages of the archive code and progress steps since the last reset.
struct Recorded {
    std::vector<std::string> messages;
    std::vector<std::uint32_t> steps;
    bool saw(const std::string& text) const;
    std::uint64_t stepTotal() const;
};
Recorded& recorded();
// Installs the recorder as the message handler and clears it.
void startRecording();

// Runs a shell command; its exit status.
int run(const std::string& command);
bool haveTool(const std::string& name);

} // namespace archive_test
