// Our LOGFONT: the font description of Windows 3.1, 50 bytes, that fields,
// settings and the font dialog share. Sizes are in whatever unit the holder
// says (points for a field's font, device pixels for a font object).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace platform {

constexpr std::size_t faceNameBytes = 32; // LF_FACESIZE, the zero included

struct LogFont {
    std::int16_t lfHeight = 0; // negative: character height without internal leading
    std::int16_t lfWidth = 0;  // 0: the default width
    std::int16_t lfEscapement = 0;
    std::int16_t lfOrientation = 0;
    std::int16_t lfWeight = 0; // 400 normal, 700 bold
    std::uint8_t lfItalic = 0;
    std::uint8_t lfUnderline = 0;
    std::uint8_t lfStrikeOut = 0;
    std::uint8_t lfCharSet = 0; // 0 ANSI
    std::uint8_t lfOutPrecision = 0;
    std::uint8_t lfClipPrecision = 0;
    std::uint8_t lfQuality = 0;
    std::uint8_t lfPitchAndFamily = 0;
    char lfFaceName[faceNameBytes] = {}; // Windows-1252, zero-terminated

    // The face name, never read past the record even if it lacks its zero.
    std::string_view faceName() const;
    // Stores `name` cut to 31 bytes and fills the rest with zeros.
    void setFaceName(std::string_view name);

    friend bool operator==(const LogFont&, const LogFont&) = default;
};

constexpr std::size_t logFontBytes = 50;
static_assert(sizeof(LogFont) == logFontBytes, "LOGFONT has the Windows 3.1 layout");

// The record as the 50 bytes of Windows 3.1 (16-bit values little-endian),
// and back.
std::array<std::uint8_t, logFontBytes> logFontToBytes(const LogFont& font);
LogFont logFontFromBytes(std::span<const std::uint8_t, logFontBytes> bytes);

} // namespace platform
