// The display as the image code sees it: resolution, whether it is
// palette-based, its palettes, device bitmaps in its own pixel layout and
// memory device contexts. Plain C++; the Qt side only shows the results.
//
// The screens here hold 32 bits per pixel (QImage::Format_RGB32 rows, top row
// first). A palette device (8 bits per pixel, indices into the realised
// palette) is simulated so that the palette path can be tested.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "image_memory.h"
#include "twips_mapping.h"

// Raster capability of a palette-based device (GetDeviceCaps RASTERCAPS).
constexpr unsigned RC_PALETTE = 0x100;

// Palettes larger than this are refused, as CreatePalette refuses them.
constexpr std::size_t kMaxPaletteEntries = 1024;

struct PaletteEntry {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t flags = 0;
    bool operator==(const PaletteEntry&) const = default;
};

struct Palette {
    std::vector<PaletteEntry> entries;
};

// CreatePalette: null for no entries or more than kMaxPaletteEntries.
std::unique_ptr<Palette> createPalette(const PaletteEntry* entries, std::size_t count);

// The 14-byte BITMAP description of a device bitmap, little-endian.
struct BitmapDesc {
    static constexpr std::size_t kSize = 14;
    std::int16_t bmType = 0;
    std::int16_t bmWidth = 0;
    std::int16_t bmHeight = 0;
    std::int16_t bmWidthBytes = 0;
    std::uint8_t bmPlanes = 1;
    std::uint8_t bmBitsPixel = 0;
    std::uint32_t bmBits = 0;

    static BitmapDesc load(const std::uint8_t* bytes);
    void store(std::uint8_t* bytes) const;
    // bmWidthBytes x bmHeight x bmPlanes, in 32 bits as the record says.
    std::uint32_t bitsSize() const;
};

// A device-dependent bitmap: rows top row first, in the device's layout.
struct DeviceBitmap {
    BitmapDesc desc;
    PixelBytes bits;
};

// CreateBitmapIndirect: a bitmap of a layout some display here shows (one
// plane of 32 or 8 bits per pixel, rows long enough), with a copy of `bits`
// (desc.bitsSize() bytes); null otherwise.
std::unique_ptr<DeviceBitmap> createBitmapIndirect(const BitmapDesc& desc,
                                                   const std::uint8_t* bits);

// A memory device context: the bitmap and palette selected into it and its
// mapping. It owns neither; the image that made it owns both.
class MemoryContext {
public:
    const DeviceBitmap* selectBitmap(const DeviceBitmap* bitmap);
    const Palette* selectPalette(const Palette* palette);
    void setMapMode(const platform::TwipsMapping& mapping) { mapping_ = mapping; }

    const DeviceBitmap* bitmap() const { return bitmap_; }
    const Palette* palette() const { return palette_; }
    const platform::TwipsMapping& mapping() const { return mapping_; }

private:
    const DeviceBitmap* bitmap_ = nullptr;
    const Palette* palette_ = nullptr;
    platform::TwipsMapping mapping_;
};

class Device {
public:
    explicit Device(int logPixelsX = 96, int logPixelsY = 96, unsigned rasterCaps = 0)
        : logPixelsX_(logPixelsX), logPixelsY_(logPixelsY), rasterCaps_(rasterCaps) {}
    virtual ~Device() = default;

    int logPixelsX() const { return logPixelsX_; }
    int logPixelsY() const { return logPixelsY_; }
    unsigned rasterCaps() const { return rasterCaps_; }
    bool paletteBased() const { return (rasterCaps_ & RC_PALETTE) != 0; }
    int bitsPixel() const { return paletteBased() ? 8 : 32; }
    platform::TwipsMapping mapping() const { return {logPixelsX_, logPixelsY_}; }

    // CreateCompatibleDC; null when none can be made.
    virtual std::unique_ptr<MemoryContext> createCompatibleDC() const;

    // CreateCompatibleBitmap, all pixels 0; null when the size does not fit
    // the BITMAP description (16-bit sizes and row lengths).
    std::unique_ptr<DeviceBitmap> createCompatibleBitmap(int width, int height) const;
    // The same for a bitmap whose pixels setDIBits writes next: where its
    // rows have no padding that would stay unwritten, its block is not
    // cleared first.
    std::unique_ptr<DeviceBitmap> createBitmapToFill(int width, int height) const;

    // SetDIBits with RGB colours: the rows of a DIB (bottom row first) of the
    // bitmap's size, with `header` pointing at its BITMAPINFOHEADER followed
    // by its colour table, into `bitmap`. On a palette device each colour
    // becomes the nearest entry of the palette selected into `context`.
    void setDIBits(const MemoryContext& context, DeviceBitmap& bitmap, const std::uint8_t* header,
                   const std::uint8_t* rows) const;

private:
    std::unique_ptr<DeviceBitmap> makeBitmap(int width, int height, bool toFill) const;

    int logPixelsX_;
    int logPixelsY_;
    unsigned rasterCaps_;
};

// The colours a palette device shows without a palette of the picture: 256
// entries, 3 bits red, 3 green, 2 blue.
const Palette& defaultDevicePalette();
