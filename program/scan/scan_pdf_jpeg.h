// The JPEG of a PDF page that is nothing but that JPEG, as img2pdf and
// scanner software write a scanned page: the page draws one image, placed
// exactly on its media box, and the image is a DCT stream in grey or RGB at
// 8 bits with nothing that changes its pixels (no decode array, mask or
// parameters). Such a page is decoded from its JPEG at the image's own
// resolution instead of being rendered. A small, strict reader of the file's
// objects decides it: it refuses whatever it does not expect (object or
// cross-reference streams, encryption, an object defined twice, a page with
// annotations or turned, any other drawing), and the page is then rendered
// as any other.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace zorvan {

struct PdfPageJpeg {
    std::span<const std::uint8_t> jpeg; // the stream's bytes, inside the file's
    int width = 0;                      // pixels, as the image object states
    int height = 0;
    int channels = 0;   // 1 grey, 3 RGB
    double widthPt = 0; // the media box the image fills
    double heightPt = 0;
    int pages = 0; // pages of the file, as its page tree holds them
};

// The JPEG that page `page` (0 the first) of the PDF file `bytes` consists
// of; none when the page is anything else or the file is not plain enough
// to tell.
std::optional<PdfPageJpeg> pdfPageJpeg(std::span<const std::uint8_t> bytes, int page);

} // namespace zorvan
