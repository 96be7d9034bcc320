// Arbitrary bytes as a scan file: the kind told by the first bytes, the
// resolution stated in the file, the picture sizes of a PDF file, the header
// of the first two pictures, and decoding and turning each into a DIB (JPEG
// pictures, grey and black-and-white PNG pictures and bilevel TIFF pages
// straight into it).
// Nothing may crash, read out of bounds or leak; a picture larger than a few
// megabytes is refused before it is decoded, so that each run stays short.
#include <cstddef>
#include <cstdint>
#include <span>

#include "scan_dib.h"
#include "scan_pdf.h"
#include "scan_reader.h"
#include "scan_resolution.h"
#include "scripted_messages.h"

using namespace zorvan;

namespace {

constexpr std::uint64_t kLargestFuzzedDib = 4u << 20;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::ScriptedMessages boxes;
    const std::span<const std::uint8_t> bytes(data, size);
    const ScanKind kind = scanKindOf(bytes);
    if (kind == ScanKind::none)
        return 0;
    statedResolution(kind, bytes, 0);
    statedResolution(kind, bytes, 1);
    if (kind == ScanKind::pdf) {
        const std::vector<PdfImageSize> images = pdfImageSizes(bytes);
        planPdfPage(595.0, 842.0, images, 0, 1);
    }
    for (const int page : {0, 1}) {
        if (!readScanHeader(bytes, page))
            continue;
        DecodedScan decoded = decodeScan(bytes, page, kLargestFuzzedDib);
        if (decoded.fault != ScanFault::none) {
            reportScanFault(decoded.fault, decoded.header);
            continue;
        }
        if (!decoded.dib)
            packDib(decoded.image, {decoded.header.xPelsPerMeter, decoded.header.yPelsPerMeter},
                    kLargestFuzzedDib);
    }
    return 0;
}
