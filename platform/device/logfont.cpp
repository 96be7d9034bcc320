/*
 * Turns a LogFont into its 50-byte record and back, and keeps the face name inside its 32-byte
 * field. Both directions move one cursor through five 16-bit values, eight single bytes and the
 * name, 5 * 2 + 8 + 32 = 50, so the two field lists must stay in the same order.
 */
#include "logfont.h"

#include <algorithm>
#include <cstring>

#include "bytes_le.h"

namespace platform {

std::string_view LogFont::faceName() const {
    // Without a zero the search stops at the field's end and the name has 32 bytes. The view
    // points into this record and must not outlive it.
    const auto* end = std::find(lfFaceName, lfFaceName + faceNameBytes, '\0');
    return {lfFaceName, static_cast<std::size_t>(end - lfFaceName)};
}

void LogFont::setFaceName(std::string_view name) {
    // The field is cleared first, so `name` must not be a view of this same field. Old bytes left
    // behind the zero would make records with equal names compare unequal.
    std::memset(lfFaceName, 0, faceNameBytes);
    const std::size_t length = std::min(name.size(), faceNameBytes - 1);
    name = name.substr(0, length);
    // A zero inside the name ends it.
    name = name.substr(0, std::min(name.find('\0'), name.size()));
    std::memcpy(lfFaceName, name.data(), name.size());
}

namespace {

void put16(std::uint8_t*& out, std::int16_t v) {
    storeLe16(out, static_cast<std::uint16_t>(v));
    out += 2;
}

std::int16_t get16(const std::uint8_t*& in) {
    const std::uint16_t u = loadLe16(in);
    in += 2;
    return static_cast<std::int16_t>(u);
}

} // namespace

std::array<std::uint8_t, logFontBytes> logFontToBytes(const LogFont& font) {
    std::array<std::uint8_t, logFontBytes> bytes{};
    std::uint8_t* out = bytes.data();
    for (std::int16_t v :
         {font.lfHeight, font.lfWidth, font.lfEscapement, font.lfOrientation, font.lfWeight})
        put16(out, v);
    for (std::uint8_t v :
         {font.lfItalic, font.lfUnderline, font.lfStrikeOut, font.lfCharSet, font.lfOutPrecision,
          font.lfClipPrecision, font.lfQuality, font.lfPitchAndFamily})
        *out++ = v;
    std::memcpy(out, font.lfFaceName, faceNameBytes);
    return bytes;
}

LogFont logFontFromBytes(std::span<const std::uint8_t, logFontBytes> bytes) {
    LogFont font;
    const std::uint8_t* in = bytes.data();
    for (std::int16_t* v :
         {&font.lfHeight, &font.lfWidth, &font.lfEscapement, &font.lfOrientation, &font.lfWeight})
        *v = get16(in);
    for (std::uint8_t* v :
         {&font.lfItalic, &font.lfUnderline, &font.lfStrikeOut, &font.lfCharSet,
          &font.lfOutPrecision, &font.lfClipPrecision, &font.lfQuality, &font.lfPitchAndFamily})
        *v = *in++;
    std::memcpy(font.lfFaceName, in, faceNameBytes);
    return font;
}

} // namespace platform
