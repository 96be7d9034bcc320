// The pixels of a page's scan as they were scanned: the rows of its packed
// DIB turned top row first, without row padding, with pixels of a colour
// table of greys read as grey levels. The PDF of a filled form and
// the proof print take the scan from here at its own resolution.
#pragma once

#include <cstdint>
#include <optional>

#include "pdf_writer.h"

namespace zorvan {

// The pixels of the packed DIB `dib` of `size` bytes: uncompressed, 1, 4, 8
// or 24 bits a pixel. Nothing for any other DIB or one that does not fit
// in `size`.
std::optional<PdfImage> dibPixels(const std::uint8_t* dib, std::uint32_t size);

} // namespace zorvan
