// Outside files that are named pipes (`mkfifo d.dat; zorvan form.fpo d.dat`)
// are refused as files that cannot be opened, at once: opening a pipe for
// reading would wait for a writer for ever. Each read runs in a child
// process with a deadline, so that a reader that waits fails the test.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "child_process.h"
#include "form_fixture.h"
#include "formpar.h"
#include "tokenize.h"

using namespace zorvan;

namespace {

using NamedPipe = FormFixture;

constexpr int kSeconds = 5;

TEST_F(NamedPipe, EveryReaderRefusesItWithoutWaiting) {
    const std::string pipe = dir.file("d.dat");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    const auto lastBox = [&] { return boxes.shown().empty() ? "" : boxes.last().text; };
    const std::string cannotOpen = "Kann Datei '" + pipe + "' nicht \xf6" + "ffnen";
    struct Case {
        const char* reader;
        std::function<std::string()> read;
        std::string expected;
    } cases[] = {
        {"tokenizer", [&] { return std::to_string(Tokenizer(pipe.c_str()).getError()); },
         std::to_string(Tokenizer::cannotOpen)},
        {"data file",
         [&] {
             theForm.setDname(pipe);
             const int result = theForm.readData();
             return std::to_string(result) + " " + lastBox();
         },
         "-1 " + cannotOpen},
        {"form file",
         [&] {
             const int result = load(pipe);
             return std::to_string(result) + " " + lastBox();
         },
         "-1 " + cannotOpen},
        {"bitmap file",
         [&] { return std::string(Image::processHeader(pipe.c_str()) ? "image" : "none"); },
         "none"},
        {"measures file",
         [&] {
             std::vector<char> path(pipe.begin(), pipe.end());
             path.push_back('\0');
             NamedParameter::init(path.data(), nullptr, 0);
             const std::string result = paperFormats().list.front()->name;
             paperFormats() = PaperFormats{};
             return result;
         },
         "DINA4"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(child_process::runInChild(c.read, uid_t(-1), gid_t(-1), kSeconds), c.expected)
            << c.reader;
}

} // namespace
