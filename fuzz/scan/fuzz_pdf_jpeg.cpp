// Arbitrary bytes as a PDF file whose page may be one JPEG: the strict
// reader of the file's objects, and the JPEG it finds decoded row by row.
// Nothing may crash, read out of bounds or leak; the JPEG found lies inside
// the file's bytes.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "scan_jpeg.h"
#include "scan_pdf_jpeg.h"

using namespace zorvan;

namespace {

// Larger pictures are found but not decoded, to keep each run short.
constexpr std::size_t kLargestDecoded = 1u << 20;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    for (const int page : {0, 1}) {
        const auto found = pdfPageJpeg(bytes, page);
        if (!found)
            continue;
        if (found->jpeg.data() < data || found->jpeg.data() + found->jpeg.size() > data + size)
            __builtin_trap();
        if (static_cast<std::size_t>(found->width) * static_cast<std::size_t>(found->channels) *
                static_cast<std::size_t>(found->height) >
            kLargestDecoded)
            continue;
        JpegRows rows(found->jpeg, found->width, found->height);
        if (!rows.ready())
            continue;
        std::vector<std::uint8_t> row(static_cast<std::size_t>(rows.width()) *
                                      static_cast<std::size_t>(rows.channels()));
        while (rows.readRow(row.data())) {
        }
    }
    return 0;
}
