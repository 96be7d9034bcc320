/*
 * Builds a PDF file in memory: out_ holds the bytes so far and offsets_ the place of each object,
 * by its number. Objects 1 and 2 are set aside for the catalog and the page tree before any other
 * is numbered. Fonts and images are written as they come, while a page's drawing commands gather
 * in its content until finish writes them. A page must be begun before text or images are put on
 * it, fonts must be added before finish looks them up, and finish comes last, since it gives the
 * buffer away.
 */
#include "pdf_writer.h"

#include "ccitt_g4.h"

#include <libdeflate.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>

namespace zorvan {

namespace {

// Scans compress well enough at the fastest level (the grain of a scan
// leaves the higher ones little to gain); the small streams (page
// contents, fonts) are worth a higher one.
constexpr int kImageLevel = 1;
// The same level as for the real image data, so that the trial's outcome holds for it.
constexpr int kTrialLevel = 1;
constexpr int kTrialRows = 128;
constexpr int kSmallLevel = 6;

// PNG filter "Up": every byte minus the one above it.
constexpr std::uint8_t kFilterUp = 2;

// Written with std::to_chars: a PDF reader takes only the point as the
// decimal mark, whatever the desktop's locale says.
std::string number(double value) {
    char text[32];
    const auto written =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 3);
    std::string s(text, written.ec == std::errc{} ? written.ptr : text);
    // There is a point in fixed notation with three decimals, so this stops there at the latest:
    // "100.000" becomes "100." and then "100", and "12.500" becomes "12.5".
    while (!s.empty() && s.back() == '0')
        s.pop_back();
    if (!s.empty() && s.back() == '.')
        s.pop_back();
    // A tiny negative such as -0.0001 is rounded to "-0.000" and arrives here as "-0".
    return s == "-0" ? "0" : s;
}

// A literal string: bytes as they are, with \, ( and ) escaped and control
// bytes in octal.
std::string literal(std::string_view bytes) {
    std::string s = "(";
    for (const char c : bytes) {
        // Where char is signed, bytes from 128 up would be negative and would pass the test for
        // control bytes below.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\' || c == '(' || c == ')') {
            s += '\\';
            s += c;
        } else if (byte < 32) {
            char octal[5];
            // Always three digits, so that a digit following in the text is not read as part of
            // the escape: a tab and then "1" gives "\0111".
            std::snprintf(octal, sizeof octal, "\\%03o", byte);
            s += octal;
        } else {
            s += c;
        }
    }
    return s + ")";
}

// A name: regular characters as they are, the others as #XX.
std::string name(std::string_view text) {
    std::string s = "/";
    for (const char c : text) {
        // The # has to be escaped too, since it opens an escape: "A B" becomes "/A#20B".
        const auto byte = static_cast<unsigned char>(c);
        const bool regular = byte > 32 && byte < 127 &&
                             std::string_view("#/()<>[]{}%").find(c) == std::string_view::npos;
        if (regular) {
            s += c;
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "#%02X", byte);
            s += hex;
        }
    }
    return s;
}

// The rows with a PNG filter byte before each, so that Flate finds the
// likeness between one row and the next.
std::vector<std::uint8_t> predictUp(const PdfImage& image) {
    const auto stride = static_cast<std::size_t>(image.rowBytes());
    std::vector<std::uint8_t> rows((stride + 1) * static_cast<std::size_t>(image.height));
    std::uint8_t* out = rows.data();
    const std::uint8_t* above = nullptr;
    for (int y = 0; y < image.height; ++y) {
        const std::uint8_t* row = image.rows.data() + stride * static_cast<std::size_t>(y);
        *out++ = kFilterUp;
        // The differences are taken from the original row above and wrap at 256: 3 below 5 gives
        // 254, and the reader's 5 + 254 wraps back to 3. The first row has nothing above it, which
        // the filter counts as zeros, so it is copied.
        if (above)
            for (std::size_t i = 0; i < stride; ++i)
                out[i] = static_cast<std::uint8_t>(row[i] - above[i]);
        else
            std::copy(row, row + stride, out);
        out += stride;
        above = row;
    }
    return rows;
}

int componentsOf(PdfImage::Colors colors) {
    return colors == PdfImage::Colors::Rgb ? 3 : 1;
}

std::string colorSpace(const PdfImage& image) {
    switch (image.colors) {
    case PdfImage::Colors::Gray:
        return "/DeviceGray";
    case PdfImage::Colors::Rgb:
        return "/DeviceRGB";
    case PdfImage::Colors::Indexed:
        break;
    }
    std::string table = "<";
    static const char* const digits = "0123456789ABCDEF";
    for (const std::uint8_t byte : image.palette) {
        table += digits[byte >> 4];
        table += digits[byte & 15];
    }
    // Indexed wants the highest index, not the count: a palette of 48 bytes has 16 entries and
    // gives 15.
    return "[/Indexed /DeviceRGB " + std::to_string(image.palette.size() / 3 - 1) + " " + table +
           ">]";
}

// Whether the predictor pays: a band from the middle of the picture
// compressed both ways. Drawn pictures gain much from it; the grain of a
// scan makes differences of neighbours cost more than the pixels.
bool predictorPays(const PdfImage& image) {
    // The band keeps the picture's width and colours, so its rows are as long as the picture's.
    // With a height of 1000 it covers the rows 436 to 563; a picture of up to 128 rows is tried
    // whole.
    const auto stride = static_cast<std::size_t>(image.rowBytes());
    const int rows = std::min(image.height, kTrialRows);
    PdfImage band = image;
    const std::size_t first = stride * static_cast<std::size_t>((image.height - rows) / 2);
    band.height = rows;
    band.rows.assign(image.rows.begin() + static_cast<std::ptrdiff_t>(first),
                     image.rows.begin() + static_cast<std::ptrdiff_t>(first + stride * rows));
    const std::vector<std::uint8_t> predicted = predictUp(band);
    // On a tie the plain rows win. That also covers a compressor that could not be had, where both
    // sizes are 0.
    return deflateBytes(predicted.data(), predicted.size(), kTrialLevel).size() <
           deflateBytes(band.rows.data(), band.rows.size(), kTrialLevel).size();
}

// The bit of black pixels of a black-and-white picture; -1 for any other.
int blackBit(const PdfImage& image) {
    if (image.bitsPerComponent != 1)
        return -1;
    // In DeviceGray with one bit, 0 is black.
    if (image.colors == PdfImage::Colors::Gray)
        return 0;
    // Six bytes are two palette entries. Only pure black with pure white counts, in either order;
    // two other colours would be lost in the fax coding.
    if (image.colors != PdfImage::Colors::Indexed || image.palette.size() != 6)
        return -1;
    const auto is = [&image](int entry, std::uint8_t level) {
        return std::all_of(image.palette.begin() + entry * 3, image.palette.begin() + entry * 3 + 3,
                           [level](std::uint8_t c) { return c == level; });
    };
    if (is(0, 0) && is(1, 255))
        return 0;
    if (is(0, 255) && is(1, 0))
        return 1;
    return -1;
}

} // namespace

PreparedImage prepareImage(const PdfImage& image) {
    PreparedImage prepared;
    // The fax coding stores colours, not bits, so the palette is not needed any more: with
    // BlackIs1 false the decoder gives black as 0, which is black in DeviceGray, whichever bit
    // stood for it in the source.
    if (const int black = blackBit(image); black >= 0) {
        prepared.dictionary = "/Type /XObject /Subtype /Image /Width " +
                              std::to_string(image.width) + " /Height " +
                              std::to_string(image.height) +
                              " /ColorSpace /DeviceGray /BitsPerComponent 1 /Filter /CCITTFaxDecode"
                              " /DecodeParms << /K -1 /Columns " +
                              std::to_string(image.width) + " /Rows " +
                              std::to_string(image.height) + " /BlackIs1 false >>";
        prepared.data =
            ccittG4(image.rows.data(), image.rowBytes(), image.width, image.height, black);
        return prepared;
    }
    prepared.dictionary = "/Type /XObject /Subtype /Image /Width " + std::to_string(image.width) +
                          " /Height " + std::to_string(image.height) + " /ColorSpace " +
                          colorSpace(image) + " /BitsPerComponent " +
                          std::to_string(image.bitsPerComponent) + " /Filter /FlateDecode";
    const bool predictable =
        image.bitsPerComponent == 8 && image.colors != PdfImage::Colors::Indexed;
    // Predictor 15 says that each row names its own filter, which is the byte predictUp puts
    // before it. BitsPerComponent may be left out of DecodeParms, as its default of 8 is the depth
    // required above.
    if (predictable && predictorPays(image)) {
        prepared.dictionary += " /DecodeParms << /Predictor 15 /Colors " +
                               std::to_string(componentsOf(image.colors)) + " /Columns " +
                               std::to_string(image.width) + " >>";
        const std::vector<std::uint8_t> rows = predictUp(image);
        prepared.data = deflateBytes(rows.data(), rows.size(), kImageLevel);
    } else {
        prepared.data = deflateBytes(image.rows.data(), image.rows.size(), kImageLevel);
    }
    return prepared;
}

// Rounds up to whole bytes, as each row starts on a new one: 10 pixels of 1 bit take (10 + 7) / 8
// = 2 bytes.
int PdfImage::rowBytes() const {
    return (width * bitsPerComponent * componentsOf(colors) + 7) / 8;
}

// Writes the zlib format, which FlateDecode expects, rather than bare deflate data. The buffer
// starts at the bound for the worst case, so the compressor has room enough, and is then cut to
// the size used. An empty result means that no compressor could be had; even empty input gives
// some bytes.
std::vector<std::uint8_t> deflateBytes(const std::uint8_t* data, std::size_t size, int level) {
    std::unique_ptr<libdeflate_compressor, decltype(&libdeflate_free_compressor)> compressor(
        libdeflate_alloc_compressor(level), &libdeflate_free_compressor);
    if (!compressor)
        return {};
    std::vector<std::uint8_t> out(libdeflate_zlib_compress_bound(compressor.get(), size));
    out.resize(libdeflate_zlib_compress(compressor.get(), data, size, out.data(), out.size()));
    return out;
}

void PdfWriter::put(std::string_view bytes) {
    out_.insert(out_.end(), bytes.begin(), bytes.end());
}

// Hands out the next number, counted from 1, without writing anything. The offset stays 0 until
// beginObject fills it in, so every number taken has to be begun before the cross-reference table
// is written.
int PdfWriter::newObject() {
    offsets_.push_back(0);
    return static_cast<int>(offsets_.size());
}

// The header goes in before the offset is taken, so the first object stands at 15, after 9 and 6
// bytes. The bytes above 127 in the second line mark the file as binary for programs that move it.
void PdfWriter::beginObject(int number) {
    if (out_.empty())
        put("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
    offsets_[static_cast<std::size_t>(number - 1)] = out_.size();
    put(std::to_string(number) + " 0 obj\n");
}

// The dictionary comes without its brackets, as Length is added here. Length counts the data
// alone, not the line end before "endstream".
void PdfWriter::stream(int number, std::string_view dictionary,
                       const std::vector<std::uint8_t>& data) {
    beginObject(number);
    put("<<");
    put(dictionary);
    put(" /Length " + std::to_string(data.size()) + " >>\nstream\n");
    out_.insert(out_.end(), data.begin(), data.end());
    put("\nendstream\nendobj\n");
}

// Writes three objects, each naming the one before it: the font file, its descriptor and the font.
// The result is an index into fontObjects_ (0 for the first font), which is what text() takes, not
// an object number.
int PdfWriter::addFont(const PdfFont& font) {
    if (offsets_.empty()) { // the catalog and the page tree come first
        newObject();
        newObject();
    }
    const int file = newObject();
    const std::string dictionary =
        "/Filter /FlateDecode /Length1 " + std::to_string(font.file.size());
    // The packed file is kept for the caller: the first use fills it, and later uses of the same
    // one skip the compressing. Length1 is the size before compressing.
    if (font.packedFile) {
        if (font.packedFile->empty())
            *font.packedFile = deflateBytes(font.file.data(), font.file.size(), kSmallLevel);
        stream(file, dictionary, *font.packedFile);
    } else {
        stream(file, dictionary, deflateBytes(font.file.data(), font.file.size(), kSmallLevel));
    }

    const int descriptor = newObject();
    beginObject(descriptor);
    const int flags = 32 | (font.italic ? 64 : 0); // nonsymbolic, italic
    put("<< /Type /FontDescriptor /FontName " + name(font.name) + " /Flags " +
        std::to_string(flags) + " /FontBBox [" + std::to_string(font.bbox[0]) + " " +
        std::to_string(font.bbox[1]) + " " + std::to_string(font.bbox[2]) + " " +
        std::to_string(font.bbox[3]) + "] /ItalicAngle " + (font.italic ? "-12" : "0") +
        " /Ascent " + std::to_string(font.ascent) + " /Descent " + std::to_string(font.descent) +
        " /CapHeight " + std::to_string(font.capHeight) + " /StemV 80 /FontFile2 " +
        std::to_string(file) + " 0 R >>\nendobj\n");

    const int object = newObject();
    beginObject(object);
    std::string widths;
    for (std::size_t i = 0; i < font.widths.size(); ++i)
        widths += (i ? " " : "") + std::to_string(font.widths[i]);
    // The widths are counted from character 32 up to 255, so the font has to bring 224 of them, in
    // that order.
    put("<< /Type /Font /Subtype /TrueType /BaseFont " + name(font.name) +
        " /FirstChar 32 /LastChar 255 /Widths [" + widths +
        "] /Encoding /WinAnsiEncoding /FontDescriptor " + std::to_string(descriptor) +
        " 0 R >>\nendobj\n");
    fontObjects_.push_back(object);
    return static_cast<int>(fontObjects_.size()) - 1;
}

void PdfWriter::beginPage(double width, double height) {
    if (offsets_.empty()) {
        newObject();
        newObject();
    }
    pages_.push_back({width, height, {}, {}, {}});
}

// Writes the picture's stream at once and only its drawing command into the page. The callers
// measure y from the top, PDF from the bottom: on a page 842 high, a picture 50 high at y 100 gets
// its lower edge at 842 - 100 - 50 = 692. The object number makes the name /Im unique.
void PdfWriter::image(const PreparedImage& image, double x, double y, double width, double height) {
    Page& page = pages_.back();
    const int object = newObject();
    stream(object, image.dictionary, image.data);
    page.images.push_back(object);
    page.content += "q " + number(width) + " 0 0 " + number(height) + " " + number(x) + " " +
                    number(page.height - y - height) + " cm /Im" + std::to_string(object) +
                    " Do Q\n";
}

// Sets font, colour and position anew for each piece of text, so none depends on the one before.
// The colour is 0xRRGGBB: 0xFF8000 becomes "1 0.502 0".
void PdfWriter::text(int font, double size, std::uint32_t rgb, double x, double baseline,
                     std::string_view text) {
    Page& page = pages_.back();
    // The page lists each font once, however often it is used, so its resources get no name twice.
    if (std::find(page.fonts.begin(), page.fonts.end(), font) == page.fonts.end())
        page.fonts.push_back(font);
    const auto channel = [rgb](int shift) { return number(((rgb >> shift) & 0xFF) / 255.0); };
    page.content += "BT /F" + std::to_string(font) + " " + number(size) + " Tf " + channel(16) +
                    " " + channel(8) + " " + channel(0) + " rg 1 0 0 1 " + number(x) + " " +
                    number(page.height - baseline) + " Tm " + literal(text) + " Tj ET\n";
}

std::vector<std::uint8_t> PdfWriter::finish(std::string_view title) {
    // A document without fonts or pages still needs the two numbers that are written below.
    if (offsets_.empty()) {
        newObject();
        newObject();
    }
    std::string kids;
    for (Page& page : pages_) {
        const int content = newObject();
        stream(content, "/Filter /FlateDecode",
               deflateBytes(reinterpret_cast<const std::uint8_t*>(page.content.data()),
                            page.content.size(), kSmallLevel));
        std::string resources = "<< /ProcSet [/PDF /Text /ImageB /ImageC /ImageI]";
        if (!page.fonts.empty()) {
            resources += " /Font <<";
            // The content names a font by its index, and this ties that name to the object number,
            // as /F0 to fontObjects_[0].
            for (const int font : page.fonts)
                resources += " /F" + std::to_string(font) + " " +
                             std::to_string(fontObjects_[static_cast<std::size_t>(font)]) + " 0 R";
            resources += " >>";
        }
        if (!page.images.empty()) {
            resources += " /XObject <<";
            for (const int image : page.images)
                resources += " /Im" + std::to_string(image) + " " + std::to_string(image) + " 0 R";
            resources += " >>";
        }
        resources += " >>";
        const int object = newObject();
        beginObject(object);
        put("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + number(page.width) + " " +
            number(page.height) + "] /Resources " + resources + " /Contents " +
            std::to_string(content) + " 0 R >>\nendobj\n");
        kids += std::to_string(object) + " 0 R ";
    }
    // These two come after the pages because the list of kids is complete only now. The pages
    // could already name object 2 as their parent, since its number was fixed from the start.
    beginObject(1);
    put("<< /Type /Catalog /Pages 2 0 R >>\nendobj\n");
    beginObject(2);
    put("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages_.size()) +
        " >>\nendobj\n");
    const int info = newObject();
    beginObject(info);
    put("<< /Title " + literal(title) + " /Producer (Zorvan) >>\nendobj\n");

    // Taken before the table is written, as startxref has to give the place of its first byte.
    const std::size_t xref = out_.size();
    // One more than the objects, because entry 0, the head of the free list, is counted as well.
    put("xref\n0 " + std::to_string(offsets_.size() + 1) + "\n0000000000 65535 f \n");
    for (const std::size_t offset : offsets_) {
        // An entry must be exactly 20 bytes, since readers reckon its place from the object
        // number; the space before the line end belongs to that. The 21st byte here is the closing
        // zero.
        char entry[21];
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
        put(entry);
    }
    put("trailer\n<< /Size " + std::to_string(offsets_.size() + 1) + " /Root 1 0 R /Info " +
        std::to_string(info) + " 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n");
    return std::move(out_);
}

} // namespace zorvan
