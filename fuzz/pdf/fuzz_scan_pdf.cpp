// Arbitrary bytes as a page's packed DIB (form files and bitmap files carry
// them) through the PDF export's reading of the scan and its compression,
// Flate and CCITT Group 4: nothing may crash or read out of bounds, and a
// picture that is read has rows of its stated size.
#include <cstddef>
#include <cstdint>

#include "pdf_writer.h"
#include "scan_pixels.h"

using namespace zorvan;

namespace {

// Pictures larger than this are read but not compressed, to keep each run
// short.
constexpr std::size_t kLargestPixels = 1u << 20;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto pixels = dibPixels(data, static_cast<std::uint32_t>(size));
    if (!pixels)
        return 0;
    if (pixels->rows.size() !=
        static_cast<std::size_t>(pixels->rowBytes()) * static_cast<std::size_t>(pixels->height))
        __builtin_trap();
    if (static_cast<std::size_t>(pixels->width) * static_cast<std::size_t>(pixels->height) >
        kLargestPixels)
        return 0;
    PdfWriter writer;
    writer.beginPage(595, 842);
    writer.image(prepareImage(*pixels), 0, 0, 595, 842);
    if (writer.finish("fuzz").empty())
        __builtin_trap();
    return 0;
}
