// The row filters of PNG (none, sub, up, average, Paeth) over the pixel rows
// of a page picture. Filtered rows of scans compress far better with
// Deflate than the pixels themselves: neighbouring pixels differ little.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zorvan {

// Bytes of the filtered rows: a filter type byte before each row.
constexpr std::size_t filteredSize(std::size_t stride, std::size_t height) {
    return (stride + 1) * height;
}

// Filters `height` rows of `stride` bytes (`pixelBytes` bytes a pixel, 1 for
// pictures of fewer bits) into `out` (filteredSize bytes), each row with the
// filter whose bytes, taken as signed, add up to the smallest sum of their
// absolute values (as PNG encoders choose). The row above the first is zeros.
// With `adaptive` false every row takes filter 0 (none), which suits noisy
// pictures better than any choice.
void filterRows(const std::uint8_t* rows, std::size_t stride, std::size_t height, int pixelBytes,
                std::uint8_t* out, bool adaptive = true);

// Undoes filterRows; false (rows then partly written) for an unknown filter
// type.
bool unfilterRows(const std::uint8_t* filtered, std::size_t stride, std::size_t height,
                  int pixelBytes, std::uint8_t* rows);

} // namespace zorvan
