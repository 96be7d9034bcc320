// A PDF file of scanned pages with text on them, written without a printer:
// every page its own paper size, the scan as one image drawn over the whole
// page at its own resolution and compressed without loss (Flate with a PNG
// predictor), and texts as real text in embedded TrueType fonts, so that
// they can be selected and searched. Plain C++: the fonts and pictures come
// in as bytes.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zorvan {

// A picture of a page, rows top row first, packed without padding.
struct PdfImage {
    enum class Colors { Gray, Rgb, Indexed };
    int width = 0;
    int height = 0;
    int bitsPerComponent = 8; // 1, 2, 4 or 8; Rgb is always 8
    Colors colors = Colors::Gray;
    std::vector<std::uint8_t> palette; // Indexed: red, green, blue per entry
    std::vector<std::uint8_t> rows;    // rowBytes() x height
    int rowBytes() const;
};

// A TrueType font program and what a viewer needs to set text in it: the
// advance of every character of Windows-1252 in thousandths of the size.
struct PdfFont {
    std::string name;               // PostScript name, e.g. "LiberationSans-Bold"
    std::vector<std::uint8_t> file; // the whole font file (sfnt)
    std::array<int, 224> widths{};  // characters 32..255
    std::array<int, 4> bbox{};      // thousandths
    int ascent = 800;               // thousandths
    int descent = -200;
    int capHeight = 700;
    bool italic = false;
    // The file compressed, for a font that goes into many documents: the
    // first document that embeds it fills it, the others take it as it is.
    std::shared_ptr<std::vector<std::uint8_t>> packedFile;
};

// A picture compressed for the file, ready to be written. Making it is the
// costly part; pictures can be made on several threads at once.
struct PreparedImage {
    std::string dictionary; // the stream's entries but its length
    std::vector<std::uint8_t> data;
};
PreparedImage prepareImage(const PdfImage& image);

class PdfWriter {
public:
    // The font's number for text(); each font is embedded once.
    int addFont(const PdfFont& font);

    // A new page of `width` x `height` points.
    void beginPage(double width, double height);
    // Draws `image` over the rectangle (x, y, width, height), in points
    // from the page's top-left corner.
    void image(const PreparedImage& image, double x, double y, double width, double height);
    // Sets `text` (Windows-1252) in font `font` of `size` points and colour
    // `rgb` (0xRRGGBB), its first character's origin at (x, baseline)
    // points from the page's top-left corner.
    void text(int font, double size, std::uint32_t rgb, double x, double baseline,
              std::string_view text);

    // The whole file: pages, images, fonts, cross-reference table.
    std::vector<std::uint8_t> finish(std::string_view title);

private:
    struct Page {
        double width = 0, height = 0;
        std::string content;
        std::vector<int> images; // object numbers
        std::vector<int> fonts;  // font numbers used
    };
    int newObject();
    void beginObject(int number);
    void stream(int number, std::string_view dictionary, const std::vector<std::uint8_t>& data);
    void put(std::string_view bytes);

    std::vector<std::uint8_t> out_;
    std::vector<std::size_t> offsets_; // by object number - 1
    std::vector<Page> pages_;
    std::vector<int> fontObjects_;
};

// Deflates `data` as zlib data (RFC 1950) at `level` (1 fast .. 12 small).
std::vector<std::uint8_t> deflateBytes(const std::uint8_t* data, std::size_t size, int level);

} // namespace zorvan
