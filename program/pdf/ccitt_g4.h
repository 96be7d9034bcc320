// CCITT Group 4 (T.6) coding of a black-and-white picture, as the PDF
// filter CCITTFaxDecode reads it with K -1: each row coded against the row
// above (an all-white row above the first), ended with EOFB. Scans of
// forms in black and white shrink far more this way than with Flate.
#pragma once

#include <cstdint>
#include <vector>

namespace zorvan {

// Codes `rows` (1 bit a pixel, the first pixel in the high bit, each row
// `rowBytes` long, top row first) of `width` x `height` pixels; a pixel is
// black where its bit equals `blackBit`.
std::vector<std::uint8_t> ccittG4(const std::uint8_t* rows, int rowBytes, int width, int height,
                                  int blackBit);

} // namespace zorvan
