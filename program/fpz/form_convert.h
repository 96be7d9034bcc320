// Whole form files between the portable (*.fpo) and the compressed (*.fpz)
// kind, as bytes: the header area and the text part are the same in both,
// the picture records follow one another up to the end of the file. For
// tools, tests and the fuzzer; the program itself converts by reading a
// form and saving it under the other name.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace zorvan {

namespace fpz {

// The compressed file of a portable one; none when its header area, text
// part or a DIB record is damaged or memory runs out.
std::optional<std::vector<std::uint8_t>> compressFormFile(std::span<const std::uint8_t> portable,
                                                          int level);

// The portable file of a compressed one, byte for byte what was compressed;
// none when it is damaged.
std::optional<std::vector<std::uint8_t>> expandFormFile(std::span<const std::uint8_t> compressed);

} // namespace fpz

} // namespace zorvan
