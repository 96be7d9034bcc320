// Arbitrary bytes as a field text (data files carry them) through the
// printer's line splitting: it may not crash or read out of bounds, and
// every line it gives lies inside the text, holds no line end and starts
// below the previous one.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "print_rules.h"

using namespace zorvan;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    int previous = -1;
    for (const PrintLine& line : splitPrintLines(text)) {
        const bool inside = line.text.data() >= text.data() &&
                            line.text.data() + line.text.size() <= text.data() + text.size();
        if (!inside || line.text.empty() || line.line <= previous || line.spaces < 0 ||
            line.text.find_first_of("\r\n") != std::string_view::npos || line.text[0] == ' ')
            __builtin_trap();
        previous = line.line;
    }
    return 0;
}
