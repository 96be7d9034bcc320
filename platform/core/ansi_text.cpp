/*
 * Converts text between Windows-1252 and UTF-8, one character at a time, with the code point as
 * the step between. ansiToUnicode and unicodeToAnsi share the table of the range 0x80 to 0x9F, so
 * each undoes the other. The two directions from UTF-8 differ in how they fail: utf8ToAnsi gives
 * up the whole text, while hostNameForText always yields something to show.
 */
#include "ansi_text.h"

#include <array>

namespace platform {
namespace {

// 0x80..0x9F; the rest of the code page equals Latin-1.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Three bytes are the longest form needed, because the highest code point in the table is 0x2122.
// The euro sign 0x20AC becomes E2 82 AC.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Decodes one UTF-8 sequence at `pos`; nothing for a malformed one.
std::optional<char32_t> nextUtf8(std::string_view in, std::size_t& pos) {
    const auto lead = static_cast<unsigned char>(in[pos]);
    int extra = 0;
    char32_t cp = 0;
    if (lead < 0x80) {
        cp = lead;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        cp = lead & 0x07;
    } else {
        return std::nullopt;
    }
    // The last continuation byte sits at pos + extra and must lie inside the text, or the loop
    // below would read past its end.
    if (pos + extra >= in.size() && extra > 0)
        return std::nullopt;
    for (int i = 1; i <= extra; ++i) {
        const auto cont = static_cast<unsigned char>(in[pos + i]);
        if ((cont & 0xC0) != 0x80)
            return std::nullopt;
        cp = (cp << 6) | (cont & 0x3F);
    }
    // Only a complete sequence moves pos; after a failure it still points at the lead byte.
    pos += extra + 1;
    return cp;
}

} // namespace

char32_t ansiToUnicode(unsigned char byte) {
    if (byte >= 0x80 && byte < 0xA0)
        return kHighControls[byte - 0x80];
    return byte;
}

std::optional<unsigned char> unicodeToAnsi(char32_t codePoint) {
    // Code points 0x80 to 0x9F must not pass straight through, since those bytes mean other
    // characters here: 0x20AC is found at index 0 and gives byte 0x80, while code point 0x80
    // itself has no byte.
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF))
        return static_cast<unsigned char>(codePoint);
    for (std::size_t i = 0; i < kHighControls.size(); ++i)
        if (kHighControls[i] == codePoint)
            return static_cast<unsigned char>(0x80 + i);
    return std::nullopt;
}

std::string ansiToUtf8(std::string_view ansi) {
    std::string out;
    out.reserve(ansi.size());
    for (char c : ansi)
        appendUtf8(out, ansiToUnicode(static_cast<unsigned char>(c)));
    return out;
}

std::optional<std::string> utf8ToAnsi(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        auto cp = nextUtf8(utf8, pos);
        if (!cp)
            return std::nullopt;
        auto byte = unicodeToAnsi(*cp);
        if (!byte)
            return std::nullopt;
        out += static_cast<char>(*byte);
    }
    return out;
}

std::string hostNameForText(std::string_view hostName) {
    std::string out;
    out.reserve(hostName.size());
    std::size_t pos = 0;
    while (pos < hostName.size()) {
        const std::size_t start = pos;
        const auto cp = nextUtf8(hostName, pos);
        // An overlong form of an ASCII character (a zero, a slash) is no
        // UTF-8 either.
        if (!cp || (*cp < 0x80 && pos - start > 1)) {
            // Just one byte is kept before decoding resumes, so a stray 0xFC in front of "r" stays
            // 0xFC and the "r" is read normally.
            out += hostName[start];
            pos = start + 1;
            continue;
        }
        const auto byte = unicodeToAnsi(*cp);
        // One character gives one '?', however many UTF-8 bytes it took.
        out += byte ? static_cast<char>(*byte) : '?';
    }
    return out;
}

} // namespace platform
