// Arbitrary bytes as a compressed form file (*.fpz) converted back to its
// portable form: header area, text part length and picture records with
// their Group 4 and Deflate streams. Whatever the bytes, the conversion ends
// with a file or none and never crashes, reads out of bounds or takes memory
// beyond what the records' checked lengths allow.
#include <cstdint>
#include <span>

#include "form_convert.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto portable = fpz::expandFormFile(std::span<const std::uint8_t>(data, size));
    // What comes back is a portable file that compresses again.
    if (portable && !fpz::compressFormFile(*portable, 1))
        __builtin_trap();
    return 0;
}
