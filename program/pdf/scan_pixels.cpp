#include "scan_pixels.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "image.h"

namespace zorvan {

namespace {

constexpr std::uint32_t kUncompressed = 0;

// Whether entry i of the table is the grey i x 255 / (count - 1), so that
// the indices are grey levels themselves.
bool greyRamp(const std::vector<std::uint8_t>& palette, int bits) {
    const int count = 1 << bits;
    if (static_cast<int>(palette.size()) != count * 3)
        return false;
    for (int i = 0; i < count; ++i) {
        const int grey = i * 255 / (count - 1);
        for (int c = 0; c < 3; ++c)
            if (palette[static_cast<std::size_t>(i * 3 + c)] != grey)
                return false;
    }
    return true;
}

// Whether every entry of the table is a grey.
bool allGrey(const std::vector<std::uint8_t>& palette) {
    for (std::size_t i = 0; i + 2 < palette.size(); i += 3)
        if (palette[i] != palette[i + 1] || palette[i] != palette[i + 2])
            return false;
    return true;
}

} // namespace

std::optional<PdfImage> dibPixels(const std::uint8_t* dib, std::uint32_t size) {
    if (dib == nullptr || size < BitmapInfoHeader::kSize)
        return std::nullopt;
    const BitmapInfoHeader header = BitmapInfoHeader::load(dib);
    const int bits = header.biBitCount;
    if (header.biCompression != kUncompressed || header.biSize < BitmapInfoHeader::kSize ||
        header.biSize > size || header.biWidth <= 0 || header.biHeight == 0 ||
        (bits != 1 && bits != 4 && bits != 8 && bits != 24))
        return std::nullopt;
    // A row's bits and the picture's height must fit the int sizes the
    // writer counts in; the record's own 32-bit stride would wrap first.
    const std::uint64_t rowBits = static_cast<std::uint64_t>(header.biWidth) * bits;
    if (rowBits > static_cast<std::uint64_t>(INT32_MAX) - 31 || header.biHeight == INT32_MIN)
        return std::nullopt;

    PdfImage image;
    image.width = header.biWidth;
    image.height = std::abs(header.biHeight);
    const std::uint64_t colors = bits == 24 ? 0 : static_cast<std::uint64_t>(getNumColors(header));
    const std::uint64_t stride = (rowBits + 31) / 32 * 4;
    const std::uint64_t start = header.biSize + colors * 4;
    if (colors > 256 || start + stride * static_cast<std::uint64_t>(image.height) > size)
        return std::nullopt;

    if (bits == 24) {
        image.colors = PdfImage::Colors::Rgb;
    } else {
        const std::uint8_t* table = dib + header.biSize;
        // Indices beyond a short table draw black, as the display shows them.
        image.palette.assign(static_cast<std::size_t>(1 << bits) * 3, 0);
        for (std::uint64_t i = 0; i < colors && i < (1u << bits); ++i) {
            image.palette[i * 3] = table[i * 4 + 2];
            image.palette[i * 3 + 1] = table[i * 4 + 1];
            image.palette[i * 3 + 2] = table[i * 4];
        }
        image.bitsPerComponent = bits;
        if (greyRamp(image.palette, bits)) {
            image.colors = PdfImage::Colors::Gray;
            image.palette.clear();
        } else {
            image.colors = PdfImage::Colors::Indexed;
        }
    }

    const auto rowBytes = static_cast<std::size_t>(image.rowBytes());
    image.rows.resize(rowBytes * static_cast<std::size_t>(image.height));
    const std::uint8_t* bitsStart = dib + start;
    const bool bottomUp = header.biHeight > 0;
    for (int y = 0; y < image.height; ++y) {
        const std::uint8_t* row =
            bitsStart + stride * static_cast<std::uint64_t>(bottomUp ? image.height - 1 - y : y);
        std::uint8_t* out = image.rows.data() + rowBytes * static_cast<std::size_t>(y);
        if (bits == 24) {
            for (int x = 0; x < image.width; ++x) {
                out[x * 3] = row[x * 3 + 2];
                out[x * 3 + 1] = row[x * 3 + 1];
                out[x * 3 + 2] = row[x * 3];
            }
        } else {
            std::memcpy(out, row, rowBytes);
        }
    }
    // A table of greys in any order: the pixels become their grey levels,
    // which compress better than indices and draw the same.
    if (image.colors == PdfImage::Colors::Indexed && bits == 8 && allGrey(image.palette)) {
        for (std::uint8_t& pixel : image.rows)
            pixel = image.palette[pixel * 3u];
        image.colors = PdfImage::Colors::Gray;
        image.palette.clear();
    }
    return image;
}

} // namespace zorvan
