// Arbitrary bytes as the names part of a form file, for a form whose pages'
// field counts the first byte chooses; and as a name for the name rules.
// Nothing may crash, read out of bounds or leak; a part that is taken must
// come back the same when it is written and read again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "field_name_rules.h"
#include "memory_file.h"
#include "names_part.h"
#include "scripted_messages.h"
#include "tokenize.h"

using namespace zorvan;

namespace {

NamesPart readPart(const std::uint8_t* data, std::size_t size, const std::vector<int>& counts) {
    const int file = memoryFileWith(data, size);
    if (file < 0)
        return {};
    Tokenizer tok(file, static_cast<int>(size));
    return readNamesPart(tok, counts);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || size > static_cast<std::size_t>(Tokenizer::maxText))
        return -1;
    platform::ScriptedMessages boxes; // boxes are recorded, never shown
    // Up to ten pages of up to 15 fields each.
    std::vector<int> counts;
    for (int page = 0; page < 1 + data[0] % 10; ++page)
        counts.push_back((data[0] + page * 7) % 16);
    const NamesPart part = readPart(data + 1, size - 1, counts);
    if (part.outcome == NamesPart::taken) {
        const std::string again = namesPartText(part.names);
        const NamesPart back =
            readPart(reinterpret_cast<const std::uint8_t*>(again.data()), again.size(), counts);
        if (!part.names.empty() && (back.outcome != NamesPart::taken || back.names != part.names))
            std::abort();
    }
    const std::string name(reinterpret_cast<const char*>(data), size);
    if (checkFieldName(name) == NameProblem::none && !sameFieldName(foldedFieldName(name), name))
        std::abort();
    return 0;
}
