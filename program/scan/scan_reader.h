// Reading scan files: PNG, JPEG and TIFF with Qt's image readers, PDF pages
// with Poppler. The file's bytes are in memory; nothing here shows a
// message, the faults are returned for the caller to report.
#pragma once

#include <QImage>
#include <cstdint>
#include <optional>
#include <span>

#include "scan_dib.h"
#include "scan_header.h"

namespace zorvan {

enum class ScanFault {
    none,
    unreadable, // damaged, or stored in a way the readers do not know
    locked,     // a PDF file protected by a password
    noPage,     // the file holds no such page (any more)
    tooLarge,   // the page image would need more memory than an image may take
    shown       // a fault whose message was shown already (no memory for the DIB)
};

// The header of picture `page` (0 the first) of the scan file `bytes`; none
// when the file is no scan the program reads or its header is damaged. A
// locked PDF file has a header (its pages are known) but cannot be decoded.
std::optional<ScanHeader> readScanHeader(std::span<const std::uint8_t> bytes, int page);

struct DecodedScan {
    ScanFault fault = ScanFault::none;
    ScanHeader header; // also for tooLarge, whose size the message names
    QImage image;      // as decoded: shown the right way up, in any format
    // The page's DIB itself, when the decoder wrote its rows straight into
    // it (a JPEG file, a PDF page that is one JPEG); the image is null then.
    std::optional<PackedDib> dib;
};

// Decodes picture `page` of the scan file `bytes`. A picture whose page
// image would take more than `largestDib` bytes (judged at the depth the
// header suggests) is refused before it is decoded. JPEG pictures of grey
// or RGB pixels that keep their depth are decoded into the DIB itself.
DecodedScan decodeScan(std::span<const std::uint8_t> bytes, int page, std::uint64_t largestDib);

// Shows the warning for `fault` (kMsgOutOfMemory for tooLarge) and nothing for
// none or shown.
void reportScanFault(ScanFault fault, const ScanHeader& header);

} // namespace zorvan
