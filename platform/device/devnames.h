// The printer-names block (DEVNAMES): four 16-bit little-endian words, the
// byte offsets of the driver, device and port names and a default flag,
// followed by the three zero-terminated Windows-1252 names.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class DevNamesField { Driver = 0, Device = 1, Port = 2 };

std::vector<std::uint8_t> makeDevNames(std::string_view driver, std::string_view device,
                                       std::string_view port, bool isDefault = false);

// The name at the offset the block gives for `field`; nothing if the offset
// lies outside the block. A name without its zero byte ends with the block.
std::optional<std::string> devNamesString(std::span<const std::uint8_t> block, DevNamesField field);

} // namespace platform
