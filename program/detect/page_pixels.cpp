#include "page_pixels.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "dib_layout.h"

namespace zorvan {

namespace detect {
namespace {

// Larger pictures than a 600 dpi A3 scan are no page.
constexpr int kLargestSide = 12000;
constexpr double kMetresPerInch = 0.0254;
// Ink is what is clearly darker than the paper: below this share of the
// paper's own grey. Light shading of a box stays paper, dark title bars ink.
constexpr int kInkShareOfPaper = 60; // percent

struct Layout {
    BitmapInfoHeader header;
    const std::uint8_t* colours = nullptr;
    int colourCount = 0;
    const std::uint8_t* rows = nullptr;
    std::int32_t stride = 0;
    bool topDown = false;
};

Layout layoutOf(std::span<const std::uint8_t> dib) {
    Layout l;
    l.header = BitmapInfoHeader::load(dib.data());
    l.colourCount = getNumColors(l.header);
    l.colours = dib.data() + BitmapInfoHeader::kSize;
    l.rows = l.colours + 4 * static_cast<std::size_t>(l.colourCount);
    l.stride = dibStride(l.header.biWidth, l.header.biBitCount);
    l.topDown = l.header.biHeight < 0;
    return l;
}

const std::uint8_t* rowOf(const Layout& l, int height, int y) {
    const int stored = l.topDown ? y : height - 1 - y;
    return l.rows + static_cast<std::size_t>(stored) * static_cast<std::size_t>(l.stride);
}

int lumaOf(const std::uint8_t* bgr) {
    return (bgr[2] * 77 + bgr[1] * 150 + bgr[0] * 29) >> 8;
}

// Grey of each colour index; indexes beyond the table are paper.
std::array<std::uint8_t, 256> greyTable(const Layout& l) {
    std::array<std::uint8_t, 256> grey;
    grey.fill(255);
    for (int i = 0; i < std::min(l.colourCount, 256); ++i)
        grey[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(lumaOf(l.colours + 4 * i));
    return grey;
}

// 32 pixels from 64 (eight bytes, highest bit first), each the OR of a
// pair: the pairs' ORs gathered from every other bit by halving steps.
inline l_uint32 pairsOred(const std::uint8_t* bytes) {
    std::uint64_t v = 0;
    for (int k = 0; k < 8; ++k)
        v = (v << 8) | bytes[k];
    v = (v | (v >> 1)) & 0x5555555555555555u;
    v = (v | (v >> 1)) & 0x3333333333333333u;
    v = (v | (v >> 2)) & 0x0f0f0f0f0f0f0f0fu;
    v = (v | (v >> 4)) & 0x00ff00ff00ff00ffu;
    v = (v | (v >> 8)) & 0x0000ffff0000ffffu;
    v = (v | (v >> 16)) & 0x00000000ffffffffu;
    return static_cast<l_uint32>(v);
}

// A 1-bit DIB halved straight into the working page: each byte of two rows
// (the ink's own bits, by the palette) ORed, each pair of its pixels one.
PixPtr bilevelHalved(const Layout& l, const PicturePixels& size, bool zeroIsInk) {
    const int w = (size.width + 1) / 2, h = (size.height + 1) / 2;
    PixPtr half(pixCreate(w, h, 1));
    const int wpl = pixGetWpl(half.get());
    l_uint32* data = pixGetData(half.get());
    const int bytes = (size.width + 7) / 8;
    // Bits past the picture's width in its last byte are no pixels.
    const auto lastMask = static_cast<std::uint8_t>(0xff << ((8 - size.width % 8) % 8));
    const std::uint8_t flip = zeroIsInk ? 0xff : 0x00;
    // The two rows' ink, padded with paper to whole words of the half row.
    std::vector<std::uint8_t> ored(static_cast<std::size_t>(wpl) * 8, 0);
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* a = rowOf(l, size.height, 2 * y);
        const std::uint8_t* b = 2 * y + 1 < size.height ? rowOf(l, size.height, 2 * y + 1) : a;
        for (int i = 0; i < bytes; ++i)
            ored[static_cast<std::size_t>(i)] =
                static_cast<std::uint8_t>((a[i] ^ flip) | (b[i] ^ flip));
        ored[static_cast<std::size_t>(bytes - 1)] &= lastMask;
        l_uint32* out = data + static_cast<std::size_t>(y) * wpl;
        for (int word = 0; word < wpl; ++word)
            out[word] = pairsOred(ored.data() + 8 * word);
    }
    pixSetPadBits(half.get(), 0);
    return half;
}

WorkingPage bilevelInk(const Layout& l, const PicturePixels& size, int factor) {
    const auto grey = greyTable(l);
    const bool zeroIsInk = grey[0] < grey[1];
    if (factor >= 2) {
        WorkingPage page{bilevelHalved(l, size, zeroIsInk), 2};
        for (; page.factor < factor; page.factor *= 2)
            page.ink.reset(pixReduceRankBinary2(page.ink.get(), 1, nullptr));
        return page;
    }
    PixPtr full(pixCreate(size.width, size.height, 1));
    const int bytes = (size.width + 7) / 8;
    const int wpl = pixGetWpl(full.get());
    auto* data = reinterpret_cast<std::uint8_t*>(pixGetData(full.get()));
    for (int y = 0; y < size.height; ++y)
        std::memcpy(data + static_cast<std::size_t>(y) * wpl * 4, rowOf(l, size.height, y),
                    static_cast<std::size_t>(bytes));
    // DIB rows are bytes, highest bit first; Leptonica's are words.
    pixEndianByteSwap(full.get());
    if (zeroIsInk)
        pixInvert(full.get(), full.get());
    pixSetPadBits(full.get(), 0);
    return WorkingPage{std::move(full), 1};
}

// Grey level of pixel x of a DIB row of `bits` per pixel.
inline int greyAt(const std::uint8_t* row, int x, int bits,
                  const std::array<std::uint8_t, 256>& t) {
    switch (bits) {
    case 8:
        return t[row[x]];
    case 4:
        return t[(x & 1) ? (row[x >> 1] & 0x0f) : (row[x >> 1] >> 4)];
    default:
        return lumaOf(row + 3 * x);
    }
}

// The darkest grey of each factor x factor block, then ink below a share of
// the paper's grey (the most frequent light level).
bool identity(const std::array<std::uint8_t, 256>& table) {
    for (int i = 0; i < 256; ++i)
        if (table[static_cast<std::size_t>(i)] != i)
            return false;
    return true;
}

// The darkest of each pair of pixels of two grey rows: the common case of a
// grey scan at 300 dpi, kept to plain loops the compiler makes wide.
void darkestOfPairs(const std::uint8_t* a, const std::uint8_t* b, int width, std::uint8_t* out) {
    const int pairs = width / 2;
    for (int x = 0; x < pairs; ++x) {
        const std::uint8_t top = a[2 * x] < a[2 * x + 1] ? a[2 * x] : a[2 * x + 1];
        const std::uint8_t bottom = b[2 * x] < b[2 * x + 1] ? b[2 * x] : b[2 * x + 1];
        out[x] = top < bottom ? top : bottom;
    }
    if (width & 1)
        out[pairs] = std::min(a[width - 1], b[width - 1]);
}

// The paper's grey: the most frequent light level, from every few rows.
int paperGreyOf(const Layout& l, const PicturePixels& size,
                const std::array<std::uint8_t, 256>& t) {
    constexpr int kRowStep = 8;
    std::array<int, 256> histogram{};
    for (int y = 0; y < size.height; y += kRowStep) {
        const std::uint8_t* row = rowOf(l, size.height, y);
        for (int x = 0; x < size.width; x += 2)
            ++histogram[static_cast<std::size_t>(greyAt(row, x, l.header.biBitCount, t))];
    }
    const auto paper = std::max_element(histogram.begin() + 128, histogram.end());
    return static_cast<int>(paper - histogram.begin());
}

// Row `y` of the working page: the darkest grey of each factor x factor
// block.
void darkestRow(const Layout& l, const PicturePixels& size, int factor, bool plainGrey,
                const std::array<std::uint8_t, 256>& table, int y, std::uint8_t* line, int w) {
    const int first = y * factor, end = std::min(size.height, first + factor);
    if (plainGrey) {
        const std::uint8_t* a = rowOf(l, size.height, first);
        darkestOfPairs(a, end - first > 1 ? rowOf(l, size.height, first + 1) : a, size.width, line);
        return;
    }
    std::fill(line, line + w, 255);
    for (int py = first; py < end; ++py) {
        const std::uint8_t* row = rowOf(l, size.height, py);
        for (int px = 0; px < size.width; ++px) {
            auto& to = line[px / factor];
            to = std::min<std::uint8_t>(
                to, static_cast<std::uint8_t>(greyAt(row, px, l.header.biBitCount, table)));
        }
    }
}

// Ink below a share of the paper's grey, each row reduced and set into the
// 1-bit page in one pass.
WorkingPage greyInk(const Layout& l, const PicturePixels& size, int factor) {
    const auto table = greyTable(l);
    const bool plainGrey = l.header.biBitCount == 8 && factor == 2 && identity(table);
    const int w = (size.width + factor - 1) / factor;
    const int h = (size.height + factor - 1) / factor;
    const int threshold = std::max(1, paperGreyOf(l, size, table) * kInkShareOfPaper / 100);
    PixPtr ink(pixCreate(w, h, 1));
    const int wpl = pixGetWpl(ink.get());
    l_uint32* data = pixGetData(ink.get());
    std::vector<std::uint8_t> line(static_cast<std::size_t>(wpl) * 32, 255);
    for (int y = 0; y < h; ++y) {
        darkestRow(l, size, factor, plainGrey, table, y, line.data(), w);
        l_uint32* out = data + static_cast<std::size_t>(y) * wpl;
        for (int word = 0; word < wpl; ++word) {
            const std::uint8_t* g = line.data() + 32 * word;
            l_uint32 bits = 0;
            for (int k = 0; k < 32; ++k)
                bits |= static_cast<l_uint32>(g[k] < threshold) << (31 - k);
            out[word] = bits;
        }
    }
    pixSetPadBits(ink.get(), 0);
    return WorkingPage{std::move(ink), factor};
}

} // namespace

std::optional<PicturePixels> measureDib(std::span<const std::uint8_t> dib) {
    if (dib.size() < BitmapInfoHeader::kSize)
        return std::nullopt;
    const Layout l = layoutOf(dib);
    const auto& h = l.header;
    const std::int64_t height =
        h.biHeight < 0 ? -static_cast<std::int64_t>(h.biHeight) : h.biHeight;
    if (h.biSize != BitmapInfoHeader::kSize || h.biCompression != 0 || h.biWidth <= 0 ||
        height <= 0 || h.biWidth > kLargestSide || height > kLargestSide)
        return std::nullopt;
    if (h.biBitCount != 1 && h.biBitCount != 4 && h.biBitCount != 8 && h.biBitCount != 24)
        return std::nullopt;
    BitmapInfoHeader positive = h;
    positive.biHeight = static_cast<std::int32_t>(height);
    if (dibBytesNeeded(positive) > dib.size())
        return std::nullopt;
    PicturePixels size;
    size.width = h.biWidth;
    size.height = static_cast<int>(height);
    size.xDpi = h.biXPelsPerMeter > 0 ? h.biXPelsPerMeter * kMetresPerInch : 0;
    size.yDpi = h.biYPelsPerMeter > 0 ? h.biYPelsPerMeter * kMetresPerInch : 0;
    return size;
}

WorkingPage inkOf(std::span<const std::uint8_t> dib, const PicturePixels& size, int factor) {
    const Layout l = layoutOf(dib);
    if (l.header.biBitCount == 1)
        return bilevelInk(l, size, factor);
    return greyInk(l, size, factor);
}

} // namespace detect

} // namespace zorvan
