// Arbitrary bytes as the measures file: read into the list of named paper
// formats (answering the query for an incomplete entry either way), each
// format printed, and the list written back and read again.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

#include "formpar.h"
#include "scripted_messages.h"

namespace {

// On a memory file system where there is one, so that the flushes of the
// safe save cost nothing and the fuzzer gets on.
const std::string& workDir() {
    static const std::string dir = [] {
        std::string pattern =
            std::string(::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") + "/fuzzparXXXXXX";
        return std::string(mkdtemp(pattern.data()));
    }();
    return dir;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::ScriptedMessages boxes;
    boxes.answer(size % 2 == 0 ? platform::IDYES : platform::IDNO);
    const std::string file = workDir() + "/zorvan.par";
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    char path[80];
    std::snprintf(path, sizeof path, "%s", file.c_str());
    NamedParameter pages[10];
    NamedParameter::list.clear();
    NamedParameter::init(path, pages, 10);
    char out[NamedParameter::printChars];
    for (const auto& entry : NamedParameter::list)
        entry->print(out);
    NamedParameter::unchanged = 0;
    NamedParameter::exit(path);
    NamedParameter::list.clear();
    NamedParameter::init(path, pages, 10);
    NamedParameter::list.clear();
    return 0;
}
