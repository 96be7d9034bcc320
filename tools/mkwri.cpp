// mkwri TEXT WRI: writes a Windows Write document (the format of ".wri"
// files) holding the UTF-8 text file TEXT, one paragraph per line, in the
// default character and paragraph formats with the font Arial.
//
// Layout: a 128-byte header, the text from byte 128 (paragraphs ended by
// CR LF, Windows-1252), then 128-byte pages: one page of character runs,
// one page of paragraph runs, and the font table.
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "ansi_text.h"

namespace {

constexpr std::size_t kPage = 128;
constexpr std::uint16_t kWriteIdent = 0xBE31;
constexpr std::uint16_t kWriteTool = 0xAB00;
constexpr std::uint16_t kDefaultProperties = 0xFFFF;
constexpr std::uint8_t kSwissFamily = 0x20;

void put16(std::vector<unsigned char>& bytes, std::size_t at, std::uint32_t value) {
    bytes[at] = static_cast<unsigned char>(value & 0xFF);
    bytes[at + 1] = static_cast<unsigned char>((value >> 8) & 0xFF);
}

void put32(std::vector<unsigned char>& bytes, std::size_t at, std::uint32_t value) {
    put16(bytes, at, value & 0xFFFF);
    put16(bytes, at + 2, value >> 16);
}

// A page of formatting runs: one run over the whole text in the default
// properties.
std::vector<unsigned char> runPage(std::uint32_t textEnd) {
    std::vector<unsigned char> page(kPage, 0);
    put32(page, 0, kPage);   // the first character the page describes
    put32(page, 4, textEnd); // the run ends with the text
    put16(page, 8, kDefaultProperties);
    page[kPage - 1] = 1; // one run
    return page;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: mkwri TEXT WRI\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << "mkwri: cannot read " << argv[1] << "\n";
        return 1;
    }
    const std::string utf8{std::istreambuf_iterator<char>(in), {}};
    const auto ansi = platform::utf8ToAnsi(utf8);
    if (!ansi) {
        std::cerr << "mkwri: " << argv[1] << " holds characters Windows-1252 cannot hold\n";
        return 1;
    }
    std::string text;
    for (char c : *ansi) {
        if (c == '\r')
            continue;
        text += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }

    const auto textEnd = static_cast<std::uint32_t>(kPage + text.size());
    const auto charPage = static_cast<std::uint16_t>((textEnd + kPage - 1) / kPage);
    const auto paraPage = static_cast<std::uint16_t>(charPage + 1);
    const auto fontPage = static_cast<std::uint16_t>(paraPage + 1);

    std::vector<unsigned char> file(kPage, 0);
    put16(file, 0, kWriteIdent);
    put16(file, 4, kWriteTool);
    put32(file, 14, textEnd);
    put16(file, 18, paraPage);
    // No footnotes, sections or page table: each starts where the next does.
    for (std::size_t at : {20, 22, 24, 26, 28})
        put16(file, at, fontPage);
    put16(file, 96, static_cast<std::uint16_t>(fontPage + 1));

    file.insert(file.end(), text.begin(), text.end());
    file.resize(charPage * kPage, 0);
    const auto chars = runPage(textEnd);
    file.insert(file.end(), chars.begin(), chars.end());
    const auto paragraphs = runPage(textEnd);
    file.insert(file.end(), paragraphs.begin(), paragraphs.end());

    // The font table: one font, then the end mark.
    std::vector<unsigned char> fonts(kPage, 0);
    const std::string face = "Arial";
    put16(fonts, 0, 1);
    put16(fonts, 2, static_cast<std::uint32_t>(1 + face.size() + 1));
    fonts[4] = kSwissFamily;
    std::copy(face.begin(), face.end(), fonts.begin() + 5);
    put16(fonts, 5 + face.size() + 1, 0);
    file.insert(file.end(), fonts.begin(), fonts.end());

    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.data()),
              static_cast<std::streamsize>(file.size()));
    if (!out.flush()) {
        std::cerr << "mkwri: cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
