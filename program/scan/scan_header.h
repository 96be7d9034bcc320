// What a scan file tells of one of its pictures before the pixels are
// decoded: kind, pages, size, resolution and physical size. Plain C++, so
// that the image classes can hold it.
#pragma once

#include <cstdint>

#include "scan_format.h"

namespace zorvan {

struct ScanHeader {
    ScanKind kind = ScanKind::none;
    int pages = 0; // pictures in the file: a PDF's pages, a TIFF's directories, else 1
    int page = 0;  // the picture this header tells of, 0 the first
    int width = 0; // pixels, as the picture is shown (turned as the file says)
    int height = 0;
    std::int32_t xPelsPerMeter = 0; // 0: the file states no resolution
    std::int32_t yPelsPerMeter = 0;
    int bits = 24;      // depth judged before decoding (1, 8 or 24) for the size limit
    double widthMm = 0; // physical size; 0 when the file does not tell it
    double heightMm = 0;
};

} // namespace zorvan
