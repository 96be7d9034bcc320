// Decoding of CCITT Group 4 (T.6) pictures: the inverse of ccittG4, for
// the page pictures of compressed form files.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zorvan {

// Decodes `size` bytes of a Group 4 stream into `height` rows of `width`
// pixels, 1 bit a pixel, the first pixel in the high bit, each row
// `rowBytes` long (at least (width + 7) / 8), top row first as the stream
// has them: black pixels get the bit value `blackBit`, white ones the other;
// the bits behind the last pixel of a row are 0. False when the stream is
// not a valid coding of such a picture (an unknown code, a run beyond the
// row, or fewer bits than the rows need); `rows` then holds what was decoded.
bool decodeCcittG4(const std::uint8_t* data, std::size_t size, int width, int height,
                   std::uint8_t* rows, std::size_t rowBytes, int blackBit);

} // namespace zorvan
