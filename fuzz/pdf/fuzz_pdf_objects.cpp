// Arbitrary bytes as a PDF file for the strict reader of its objects: the
// whole file read, then every reference of the trailers followed as a page
// tree's walker follows them. Nothing may crash, read out of bounds, loop
// or leak, and every stream found lies inside the file's bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "pdf_objects.h"

using namespace zorvan;

namespace {

// Follows the references below `value`, as deep as the reader nests values.
void follow(const PdfObjectReader& reader, const PdfValue* value,
            std::span<const std::uint8_t> file, int depth) {
    if (value == nullptr || depth > 8)
        return;
    if (value->kind == PdfValue::reference) {
        const PdfObject* object = reader.object(*value);
        if (object == nullptr)
            return;
        if (object->stream &&
            (object->data.data() < file.data() ||
             object->data.data() + object->data.size() > file.data() + file.size()))
            std::abort();
        follow(reader, &object->value, file, depth + 1);
        return;
    }
    for (const PdfValue& item : value->items)
        follow(reader, &item, file, depth + 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> file(data, size);
    PdfObjectReader reader(file);
    if (!reader.readFile())
        return 0;
    for (const PdfValue& trailer : reader.trailers()) {
        follow(reader, trailer.get("Root"), file, 0);
        follow(reader, reader.resolve(trailer.get("Info")), file, 0);
    }
    return 0;
}
