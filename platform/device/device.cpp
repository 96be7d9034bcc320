/*
 * Builds palettes and device bitmaps and converts DIB rows into a bitmap's own pixel layout. A
 * caller makes a bitmap through Device or createBitmapIndirect, selects a palette into a
 * MemoryContext if it has one, and lets setDIBits fill the pixels. The layout is 32-bit colour or
 * 8-bit palette index, and bmBitsPixel of the target bitmap decides which one setDIBits writes.
 * Contexts hold plain pointers, so bitmaps and palettes must outlive their selection.
 */
#include "device.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "bytes_le.h"
#include "dib_layout.h"

std::unique_ptr<Palette> createPalette(const PaletteEntry* entries, std::size_t count) {
    if (entries == nullptr || count == 0 || count > kMaxPaletteEntries)
        return nullptr;
    auto palette = std::make_unique<Palette>();
    palette->entries.assign(entries, entries + count);
    return palette;
}

// The fields are read one by one because bmBits lies at offset 10, where a compiler would normally
// align it to 12; the struct cannot simply be copied over the 14 bytes. store() must keep the same
// offsets.
BitmapDesc BitmapDesc::load(const std::uint8_t* p) {
    BitmapDesc d;
    d.bmType = static_cast<std::int16_t>(loadLe16(p));
    d.bmWidth = static_cast<std::int16_t>(loadLe16(p + 2));
    d.bmHeight = static_cast<std::int16_t>(loadLe16(p + 4));
    d.bmWidthBytes = static_cast<std::int16_t>(loadLe16(p + 6));
    d.bmPlanes = p[8];
    d.bmBitsPixel = p[9];
    d.bmBits = loadLe32(p + 10);
    return d;
}

void BitmapDesc::store(std::uint8_t* p) const {
    storeLe16(p, static_cast<std::uint16_t>(bmType));
    storeLe16(p + 2, static_cast<std::uint16_t>(bmWidth));
    storeLe16(p + 4, static_cast<std::uint16_t>(bmHeight));
    storeLe16(p + 6, static_cast<std::uint16_t>(bmWidthBytes));
    p[8] = bmPlanes;
    p[9] = bmBitsPixel;
    storeLe32(p + 10, bmBits);
}

std::uint32_t BitmapDesc::bitsSize() const {
    // The record's 32-bit product; negative sizes wrap as they did there.
    return static_cast<std::uint32_t>(bmWidthBytes) * static_cast<std::uint32_t>(bmHeight) *
           bmPlanes;
}

namespace {

// The shortest row a bitmap may have: 5 pixels take 20 bytes at 32 bits, and 6 bytes at 8 bits.
int minimalWidthBytes(int width, int bitsPixel) {
    // 32-bit rows are whole pixels; 8-bit rows are padded to 16 bits.
    return bitsPixel == 32 ? width * 4 : (width + 1) & ~1;
}

} // namespace

std::unique_ptr<DeviceBitmap> createBitmapIndirect(const BitmapDesc& desc,
                                                   const std::uint8_t* bits) {
    if (desc.bmPlanes != 1 || (desc.bmBitsPixel != 32 && desc.bmBitsPixel != 8))
        return nullptr;
    // These checks come before bitsSize(): with both factors between 1 and 32767 and one plane,
    // the product stays below 2^32 and cannot wrap.
    if (desc.bmWidth <= 0 || desc.bmHeight <= 0 ||
        desc.bmWidthBytes < minimalWidthBytes(desc.bmWidth, desc.bmBitsPixel))
        return nullptr;
    auto bitmap = std::make_unique<DeviceBitmap>();
    bitmap->desc = desc;
    // The pixels live in `bits`, so the address field of the caller's record is not carried over.
    bitmap->desc.bmBits = 0;
    if (bits != nullptr)
        bitmap->bits.assign(bits, bits + desc.bitsSize());
    else
        bitmap->bits.resize(desc.bitsSize());
    return bitmap;
}

// Returns the bitmap selected before, null the first time, so that a caller can put it back.
const DeviceBitmap* MemoryContext::selectBitmap(const DeviceBitmap* bitmap) {
    return std::exchange(bitmap_, bitmap);
}

const Palette* MemoryContext::selectPalette(const Palette* palette) {
    return std::exchange(palette_, palette);
}

std::unique_ptr<MemoryContext> Device::createCompatibleDC() const {
    return std::make_unique<MemoryContext>();
}

std::unique_ptr<DeviceBitmap> Device::createCompatibleBitmap(int width, int height) const {
    return makeBitmap(width, height, false);
}

std::unique_ptr<DeviceBitmap> Device::createBitmapToFill(int width, int height) const {
    return makeBitmap(width, height, true);
}

std::unique_ptr<DeviceBitmap> Device::makeBitmap(int width, int height, bool toFill) const {
    // Zero sizes pass here, unlike in createBitmapIndirect, and give a bitmap without pixels.
    if (width < 0 || height < 0 || width > 0x7fff || height > 0x7fff)
        return nullptr;
    const int widthBytes = minimalWidthBytes(width, bitsPixel());
    // The row length must fit a signed 16-bit field too, which limits 32-bit bitmaps to 8191
    // pixels: 8191 x 4 = 32764 fits, 8192 x 4 = 32768 does not.
    if (widthBytes > 0x7fff)
        return nullptr;
    auto bitmap = std::make_unique<DeviceBitmap>();
    bitmap->desc.bmWidth = static_cast<std::int16_t>(width);
    bitmap->desc.bmHeight = static_cast<std::int16_t>(height);
    bitmap->desc.bmWidthBytes = static_cast<std::int16_t>(widthBytes);
    bitmap->desc.bmPlanes = 1;
    bitmap->desc.bmBitsPixel = static_cast<std::uint8_t>(bitsPixel());
    // All pixels 0: the block comes cleared. A bitmap filled next needs
    // that only where its rows are padded.
    const bool padded = widthBytes * 8 != width * bitsPixel();
    bitmap->bits = PixelBytes(static_cast<std::size_t>(widthBytes) * height,
                              ClearedAllocator<std::uint8_t>(padded || !toFill));
    return bitmap;
}

const Palette& defaultDevicePalette() {
    static const Palette palette = [] {
        Palette p;
        for (int i = 0; i < 256; ++i) {
            // The index itself holds the colour as rrrgggbb. Index 241 has r = 7, g = 4, b = 1 and
            // becomes 255, 145, 85. The 24-bit branch of setDIBits builds indices from the same
            // bit layout, so both must change together.
            const int r = (i >> 5) & 7, g = (i >> 2) & 7, b = i & 3;
            p.entries.push_back({static_cast<std::uint8_t>(r * 255 / 7),
                                 static_cast<std::uint8_t>(g * 255 / 7),
                                 static_cast<std::uint8_t>(b * 255 / 3), 0});
        }
        return p;
    }();
    return palette;
}

namespace {

// Searches for the smallest squared RGB distance. On a tie the lowest index wins, and an empty
// palette gives 0. Entries from 256 on are not considered, since their index would not fit an
// 8-bit pixel.
std::uint8_t nearestEntry(const Palette& palette, int red, int green, int blue) {
    int best = 0;
    // -1 marks that no entry has been measured yet; real distances are never negative.
    long bestDistance = -1;
    const int count = static_cast<int>(std::min<std::size_t>(palette.entries.size(), 256));
    for (int i = 0; i < count; ++i) {
        const PaletteEntry& e = palette.entries[i];
        const long dr = e.red - red, dg = e.green - green, db = e.blue - blue;
        const long distance = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
            if (distance == 0)
                break;
        }
    }
    return static_cast<std::uint8_t>(best);
}

std::uint32_t rgb32(int red, int green, int blue) {
    return 0xff000000u | (static_cast<std::uint32_t>(red) << 16) |
           (static_cast<std::uint32_t>(green) << 8) | static_cast<std::uint32_t>(blue);
}

void storePixel32(std::uint8_t* p, std::uint32_t value) {
    storeLe32(p, value); // Format_RGB32 on this little-endian machine: B, G, R, 0xff
}

} // namespace

// Size comes from the bitmap, depth and colour table from the header. The header's own width and
// height are not consulted, so `rows` must hold as many rows, of the stride computed here, as the
// bitmap is high.
void Device::setDIBits(const MemoryContext& context, DeviceBitmap& bitmap,
                       const std::uint8_t* header, const std::uint8_t* rows) const {
    const int width = bitmap.desc.bmWidth;
    const int height = bitmap.desc.bmHeight;
    const BitmapInfoHeader info = BitmapInfoHeader::load(header);
    const int bitCount = info.biBitCount;
    // Pixels of 24 bits are colours themselves; a table behind them is not read.
    const int colours = bitCount == 24 ? 0 : getNumColors(info);
    const std::uint8_t* table = header + BitmapInfoHeader::kSize;
    const auto stride =
        static_cast<std::size_t>(static_cast<std::uint32_t>(dibStride(width, bitCount)));
    const bool palette8 = bitmap.desc.bmBitsPixel == 8;
    const Palette& devicePalette =
        context.palette() != nullptr ? *context.palette() : defaultDevicePalette();

    // Colour index to device pixel, for the indexed depths.
    std::array<std::uint32_t, 256> lookup{};
    // Pixel values beyond the end of a short colour table keep this value: black, or palette index
    // 0.
    lookup.fill(palette8 ? 0 : rgb32(0, 0, 0));
    // biClrUsed can announce up to 65535 colours, but an indexed pixel reaches at most 256.
    for (int i = 0; i < std::min(colours, 256); ++i) {
        // Table entries are four bytes: blue, green, red and one that is not used.
        const int b = table[4 * i], g = table[4 * i + 1], r = table[4 * i + 2];
        lookup[i] = palette8 ? nearestEntry(devicePalette, r, g, b) : rgb32(r, g, b);
    }

    // The depths differ only in how a source pixel is read; the choice is
    // made once, not for every pixel of a page.
    const auto convertRows = [&](auto valueOf) {
        for (int y = 0; y < height; ++y) {
            // The DIB starts with its bottom row, the bitmap with its top row: for a height of 10,
            // y = 0 reads source row 9.
            const std::uint8_t* src = rows + static_cast<std::size_t>(height - 1 - y) * stride;
            std::uint8_t* dst =
                bitmap.bits.data() + static_cast<std::size_t>(y) * bitmap.desc.bmWidthBytes;
            if (palette8) {
                for (int x = 0; x < width; ++x)
                    dst[x] = static_cast<std::uint8_t>(valueOf(src, x));
            } else {
                for (int x = 0; x < width; ++x)
                    storePixel32(dst + 4 * x, valueOf(src, x));
            }
        }
    };
    const auto onePixel = [&](const std::uint8_t* src, int x) {
        // The leftmost pixel is the highest bit: x = 10 reads byte 1, shifted right by 5.
        return lookup[(src[x >> 3] >> (7 - (x & 7))) & 1];
    };
    switch (bitCount) {
    case 1:
        if (palette8) {
            convertRows(onePixel);
            break;
        }
        {
            // A page of black and white: the eight pixels of a source byte
            // are copied at once from a table of the byte's 256 values.
            std::vector<std::array<std::uint8_t, 32>> eight(256);
            for (int value = 0; value < 256; ++value)
                for (int i = 0; i < 8; ++i)
                    storePixel32(eight[static_cast<std::size_t>(value)].data() + 4 * i,
                                 lookup[(value >> (7 - i)) & 1]);
            for (int y = 0; y < height; ++y) {
                const std::uint8_t* src = rows + static_cast<std::size_t>(height - 1 - y) * stride;
                std::uint8_t* dst =
                    bitmap.bits.data() + static_cast<std::size_t>(y) * bitmap.desc.bmWidthBytes;
                int x = 0;
                // Whole source bytes only, so that the 32-byte copy stays within the row. A width
                // of 20 copies 16 pixels here and leaves 4 to the loop below.
                for (; x + 8 <= width; x += 8)
                    std::memcpy(dst + 4 * x, eight[src[x >> 3]].data(), 32);
                for (; x < width; ++x)
                    storePixel32(dst + 4 * x, onePixel(src, x));
            }
        }
        break;
    case 4:
        convertRows([&](const std::uint8_t* src, int x) {
            // Two pixels share a byte, the left one (even x) in the high four bits.
            return lookup[(src[x >> 1] >> ((x & 1) ? 0 : 4)) & 15];
        });
        break;
    case 8:
        convertRows([&](const std::uint8_t* src, int x) { return lookup[src[x]]; });
        break;
    default:
        convertRows([&](const std::uint8_t* src, int x) {
            const int b = src[3 * x], g = src[3 * x + 1], r = src[3 * x + 2];
            if (!palette8)
                return rgb32(r, g, b);
            // This asks for the selected palette, not devicePalette, because the default palette
            // needs no search: the top bits of each colour form the index. They are cut off, not
            // rounded: 255, 128, 64 gives 0xe0 | 0x10 | 1 = 241. The casts give all returns of the
            // lambda one type, as its deduced return type requires.
            if (context.palette() != nullptr)
                return static_cast<std::uint32_t>(nearestEntry(*context.palette(), r, g, b));
            return static_cast<std::uint32_t>((r & 0xe0) | ((g & 0xe0) >> 3) | (b >> 6));
        });
    }
}
