/*
 * Gives the archive tests files, repeatable contents, shell commands and a record of what the
 * archive code reports. Progress steps and messages both land in the one object behind recorded(),
 * which startRecording empties; a test calls it before the archive code whose reports it wants to
 * check.
 */
#include "archive_support.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <numeric>
#include <random>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

#include "ar.h"
#include "read_file.h"

// The progress callback the installer defines; here it records.
void archive::theStepFunction(std::uint32_t bytes) {
    archive_test::recorded().steps.push_back(bytes);
}

namespace archive_test {

// The directory member is declared before current_, so it is made first and exists when the change
// into it happens.
ScratchDir::ScratchDir() : current_(dir_.path()) {}

// The directory before comes back before this one is removed.
ScratchDir::~ScratchDir() = default;

void writeFile(const std::filesystem::path& file, const Bytes& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // A failed open leaves the stream in error as well, so this one check covers opening and
    // writing.
    if (!out)
        throw std::runtime_error("cannot write " + file.string());
}

Bytes readFile(const std::filesystem::path& file) {
    // This stream is opened only to find out whether the file can be read; the bytes come from the
    // call below.
    if (!std::ifstream(file, std::ios::binary))
        throw std::runtime_error("cannot read " + file.string());
    return readFileBytes(file);
}

Bytes textBytes(const std::string& text) {
    return {text.begin(), text.end()};
}

Bytes randomBytes(std::size_t n, std::uint32_t seed) {
    std::mt19937 gen(seed);
    Bytes out(n);
    // The generator's sequence is fixed by the standard, so a seed gives the same bytes
    // everywhere; a distribution would not promise that. The low eight bits of each number are
    // used.
    for (auto& b : out)
        b = static_cast<unsigned char>(gen());
    return out;
}

Bytes sampleText(std::size_t n, std::uint32_t seed) {
    static const char* const words[] = {
        "Formular", "Seite",  "Feld",    "Drucker",      "Bild",        "Text",   "der",
        "die",      "das",    "und",     "mit",          "einer",       "Datei",  "Zorvan",
        "Maße",     "Papier", "Schrift", "Farbe",        "Zeile",       "Spalte", "Ende",
        "neu",      "alt",    "Zeichen", "Installation", "Verzeichnis", "Archiv", "Gruppe",
        "Programm", "Hilfe",  "lesen",   "schreiben"};
    std::mt19937 gen(seed);
    std::string text;
    // Each word takes two draws, one for the word and one for what follows it, so changing the
    // list or the draws changes the text of every seed.
    while (text.size() < n) {
        text += words[gen() % std::size(words)];
        text += (gen() % 11 == 0) ? ".\n" : " ";
    }
    // Cuts to exactly n bytes, possibly inside a word.
    text.resize(n);
    return textBytes(text);
}

bool Recorded::saw(const std::string& text) const {
    // The whole message must match, not a part of it.
    for (const auto& m : messages)
        if (m == text)
            return true;
    return false;
}

std::uint64_t Recorded::stepTotal() const {
    // The 64-bit start value makes the sum 64 bits wide; with a plain 0 it would be added up as
    // int.
    return std::accumulate(steps.begin(), steps.end(), std::uint64_t{0});
}

Recorded& recorded() {
    static Recorded r;
    return r;
}

void startRecording() {
    recorded() = {};
    // The handler captures nothing and looks the record up at each message, so it stays valid
    // after later resets.
    archive::installArMessageHandler(
        [](const std::string& text) { recorded().messages.push_back(text); });
}

int run(const std::string& command) {
    int status = std::system(command.c_str());
    // -1 stands for a command that could not be started or was ended by a signal. Otherwise the
    // exit code is taken out of the wait status; a shell that does not find the command gives 127.
    if (status == -1 || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

bool haveTool(const std::string& name) {
    return run("command -v " + name + " >/dev/null 2>&1") == 0;
}

} // namespace archive_test
