// Arbitrary bytes as a host file name through the page's name of it: it may
// not crash or read out of bounds, and the name it gives holds at most 14
// characters, no control character and no double quote, so that the page
// header reads it back as one word.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "image_name.h"

using namespace zorvan;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string name =
        imageNameFor(std::string_view(reinterpret_cast<const char*>(data), size));
    if (name.size() > 14 || (size > 0 && name.empty()))
        __builtin_trap();
    for (const char c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == '"' || c == 0x7F)
            __builtin_trap();
    return 0;
}
