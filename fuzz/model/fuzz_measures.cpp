// Arbitrary bytes as the measures file: read into the list of named paper
// formats (answering the query for an incomplete entry either way), each
// format printed, and the list written back and read again.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "formpar.h"
#include "scripted_messages.h"
#include "work_file.h"

using namespace zorvan;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::ScriptedMessages boxes;
    boxes.answer(size % 2 == 0 ? platform::IDYES : platform::IDNO);
    const std::string file = workFileWith("zorvan.par", data, size);

    char path[80];
    std::snprintf(path, sizeof path, "%s", file.c_str());
    NamedParameter pages[10];
    paperFormats() = PaperFormats{};
    NamedParameter::init(path, pages, 10);
    char out[NamedParameter::printChars];
    for (const auto& entry : paperFormats().list)
        entry->print(out);
    paperFormats().unchanged = 0;
    NamedParameter::exit(path);
    paperFormats() = PaperFormats{};
    NamedParameter::init(path, pages, 10);
    paperFormats() = PaperFormats{};
    return 0;
}
