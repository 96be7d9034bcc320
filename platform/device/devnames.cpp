/*
 * Builds and reads the printer-names block. makeDevNames appends the names and records where each
 * begins; devNamesString follows such an offset back and checks it against the block's size.
 */
#include "devnames.h"

#include "bytes_le.h"

namespace platform {

std::vector<std::uint8_t> makeDevNames(std::string_view driver, std::string_view device,
                                       std::string_view port, bool isDefault) {
    // The names follow the four header words, so "A", "BC" and "LPT1:" start at 8, 10 and 13, in a
    // block of 19 bytes.
    std::vector<std::uint8_t> block(8, 0);
    auto putWord = [&](std::size_t at, std::size_t value) {
        storeLe16(block.data() + at, static_cast<std::uint16_t>(value));
    };
    std::size_t at = 0;
    for (std::string_view name : {driver, device, port}) {
        putWord(at, block.size());
        block.insert(block.end(), name.begin(), name.end());
        block.push_back(0);
        at += 2;
    }
    putWord(6, isDefault ? 1 : 0);
    return block;
}

std::optional<std::string> devNamesString(std::span<const std::uint8_t> block,
                                          DevNamesField field) {
    const std::size_t word = static_cast<std::size_t>(field) * 2;
    // The block must hold the field's whole offset word: 6 bytes for Port.
    if (block.size() < word + 2)
        return std::nullopt;
    const std::size_t offset = loadLe16(block.data() + word);
    if (offset >= block.size())
        return std::nullopt;
    std::string name;
    for (std::size_t i = offset; i < block.size() && block[i] != 0; ++i)
        name += static_cast<char>(block[i]);
    return name;
}

} // namespace platform
