#include "image_name.h"

#include <optional>

#include "ansi_text.h"

namespace zorvan {

namespace {

constexpr std::size_t kNameChars = 14;       // Page::imageNameChars
constexpr std::size_t kLongestExtension = 5; // the dot and four letters
constexpr char kReplacement = '_';
constexpr char kCut = '~';

// The code point of the UTF-8 sequence at `at`, and its length; nothing
// for a byte that starts no valid sequence.
std::optional<char32_t> decodeUtf8(std::string_view text, std::size_t at, std::size_t& length) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const unsigned char first = byte(0);
    length = 1;
    if (first < 0x80)
        return first;
    std::size_t extra = 0;
    char32_t value = 0;
    char32_t smallest = 0;
    if ((first & 0xE0) == 0xC0) {
        extra = 1;
        value = first & 0x1F;
        smallest = 0x80;
    } else if ((first & 0xF0) == 0xE0) {
        extra = 2;
        value = first & 0x0F;
        smallest = 0x800;
    } else if ((first & 0xF8) == 0xF0) {
        extra = 3;
        value = first & 0x07;
        smallest = 0x10000;
    } else {
        return std::nullopt;
    }
    if (at + extra >= text.size())
        return std::nullopt;
    for (std::size_t i = 1; i <= extra; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return std::nullopt;
        value = (value << 6) | (byte(i) & 0x3F);
    }
    if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return std::nullopt;
    length = extra + 1;
    return value;
}

char ansiOf(std::optional<char32_t> codePoint) {
    if (!codePoint || *codePoint < 0x20 || *codePoint == 0x7F || *codePoint == '"')
        return kReplacement;
    const auto byte = platform::unicodeToAnsi(*codePoint);
    // The C1 controls that stand for the code page's five gaps are no names.
    if (!byte || (*byte >= 0x80 && *codePoint < 0xA0))
        return kReplacement;
    return static_cast<char>(*byte);
}

} // namespace

std::string imageNameFor(std::string_view hostFileName) {
    std::string name;
    for (std::size_t at = 0; at < hostFileName.size();) {
        std::size_t length = 1;
        const std::optional<char32_t> codePoint = decodeUtf8(hostFileName, at, length);
        name += ansiOf(codePoint);
        at += length;
    }
    // The page header's word for a page without a name is no file's name.
    if (name == "*noimage*")
        name.front() = kReplacement;
    if (name.size() <= kNameChars)
        return name;
    const std::size_t dot = name.rfind('.');
    const bool keepsExtension =
        dot != std::string::npos && dot > 0 && name.size() - dot <= kLongestExtension;
    const std::string extension = keepsExtension ? name.substr(dot) : std::string();
    return name.substr(0, kNameChars - 1 - extension.size()) + kCut + extension;
}

} // namespace zorvan
