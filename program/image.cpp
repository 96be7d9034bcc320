/*
 * Holds a device-independent bitmap as one memory block of header, colour table and pixel rows,
 * and derives a palette and a device bitmap from it. After setDib, makeNumColors must run before
 * makePalette, which works from the stored count; makeBitmap then uses that palette. The block's
 * recorded size bounds the reads of colour table and rows. The reading methods here only report
 * that they are not there and return -1.
 */
#include "image.h"

#include <cstring>
#include <new>

#include "bytes_le.h"
#include "string_ids.h"
#include "util.h"

namespace {

// Place of the internal check of making the palette (module IMAGE).
constexpr int kPaletteFailed = 1;

} // namespace

// Takes the fields from fixed little-endian offsets, so the struct's layout in memory does not
// matter. The caller must provide 40 readable bytes. Width, height and resolutions are signed.
BitmapInfoHeader BitmapInfoHeader::load(const std::uint8_t* p) {
    BitmapInfoHeader h;
    h.biSize = loadLe32(p);
    h.biWidth = static_cast<std::int32_t>(loadLe32(p + 4));
    h.biHeight = static_cast<std::int32_t>(loadLe32(p + 8));
    h.biPlanes = loadLe16(p + 12);
    h.biBitCount = loadLe16(p + 14);
    h.biCompression = loadLe32(p + 16);
    h.biSizeImage = loadLe32(p + 20);
    h.biXPelsPerMeter = static_cast<std::int32_t>(loadLe32(p + 24));
    h.biYPelsPerMeter = static_cast<std::int32_t>(loadLe32(p + 28));
    h.biClrUsed = loadLe32(p + 32);
    h.biClrImportant = loadLe32(p + 36);
    return h;
}

// Mirror of load: the offsets of both must agree, and setHRes and setVRes use 24 and 28 from the
// same layout.
void BitmapInfoHeader::store(std::uint8_t* p) const {
    storeLe32(p, biSize);
    storeLe32(p + 4, static_cast<std::uint32_t>(biWidth));
    storeLe32(p + 8, static_cast<std::uint32_t>(biHeight));
    storeLe16(p + 12, biPlanes);
    storeLe16(p + 14, biBitCount);
    storeLe32(p + 16, biCompression);
    storeLe32(p + 20, biSizeImage);
    storeLe32(p + 24, static_cast<std::uint32_t>(biXPelsPerMeter));
    storeLe32(p + 28, static_cast<std::uint32_t>(biYPelsPerMeter));
    storeLe32(p + 32, biClrUsed);
    storeLe32(p + 36, biClrImportant);
}

// A count given in the header goes before the one implied by the depth. Its low 16 bits are used,
// so the result fits the unsigned short in makeNumColors. Depths such as 24 have no implied table
// and give 0.
int getNumColors(const BitmapInfoHeader& header) {
    if (header.biClrUsed != 0)
        return static_cast<int>(header.biClrUsed & 0xffff);
    switch (header.biBitCount) {
    case 1:
        return 2;
    case 4:
        return 16;
    case 8:
        return 256;
    default:
        return 0;
    }
}

// Rows are padded to whole groups of four bytes. At 1 bit, 33 pixels give (33 + 31) / 32 = 2
// groups, or 8 bytes; 100 pixels at 24 bits give 300 bytes.
std::int32_t dibStride(std::int32_t width, int bitCount) {
    // 32-bit arithmetic that wraps as the original's did, without overflow.
    const std::uint32_t bits =
        static_cast<std::uint32_t>(width) * static_cast<std::uint32_t>(bitCount);
    return static_cast<std::int32_t>((bits + 31u) / 32u * 4u);
}

void notThere(const char* name) {
    OkMsgBox("info", "no method %s for class image", name);
}

// The context goes first, since it may still have the palette selected.
Image::~Image() {
    hdc.reset();
    hpal.reset();
    hbitmap.reset();
    releaseDib();
}

int Image::readHeader(const char*) {
    notThere("readHeader");
    return -1;
}
int Image::getWidth() {
    notThere("getWidth");
    return -1;
}
int Image::getHeight() {
    notThere("getHeight");
    return -1;
}
int Image::getHRes() {
    notThere("getHRes");
    return -1;
}
int Image::getVRes() {
    notThere("getVRes");
    return -1;
}
int Image::readImage(const int, Progress&) {
    notThere("readImage");
    return -1;
}

void Image::releaseDib() {
    dib.reset();
    dibBytes_ = 0;
}

// The size must be the block's real length, because getLogPalette and makeBitmap check against it.
// A null block sets it to 0. The colour count and palette of the previous picture stay until they
// are made again.
void Image::setDib(ImageBlock block, std::uint32_t size) {
    dib = std::move(block);
    dibBytes_ = dib ? size : 0;
}

// Without a block the last count is kept and returned.
int Image::makeNumColors() {
    if (dib != nullptr)
        numColors = static_cast<unsigned short>(getNumColors(BitmapInfoHeader::load(dib.get())));
    return numColors;
}

std::unique_ptr<LogPalette> Image::getLogPalette() {
    if (dib == nullptr || numColors == 0)
        return nullptr;
    // A colour table the block does not hold is no colour table.
    if (BitmapInfoHeader::kSize + 4u * numColors > dibBytes_)
        return nullptr;
    auto palette = std::unique_ptr<LogPalette>(new (std::nothrow) LogPalette);
    if (palette == nullptr) {
        printError(kMsgOutOfMemory, static_cast<long>(4 * numColors + 8));
        return nullptr;
    }
    palette->entries.resize(numColors);
    // The file order is blue, green, red and a spare byte, while the palette wants red first:
    // bytes 10, 20, 30 become the entry 30, 20, 10, 0.
    const std::uint8_t* table = dib.get() + BitmapInfoHeader::kSize;
    for (unsigned i = 0; i < numColors; ++i)
        palette->entries[i] = {table[4 * i + 2], table[4 * i + 1], table[4 * i], 0};
    return palette;
}

void Image::makePalette() {
    if (dib == nullptr)
        return;
    // The memory context must not keep the palette that goes.
    if (hdc != nullptr && hdc->palette() == hpal.get())
        hdc->selectPalette(nullptr);
    hpal.reset();
    // A picture without a colour table needs no palette, so this is no error. With a count above
    // 0, a missing palette is reported below, also when the table did not fit the block.
    if (numColors == 0)
        return;
    if (auto logical = getLogPalette())
        hpal = createPalette(logical->entries.data(), logical->entries.size());
    if (hpal == nullptr)
        printInternError(kMsgInternalError, "IMAGE", kPaletteFailed);
}

std::unique_ptr<DeviceBitmap> Image::makeBitmap(const Device& device) {
    if (dib == nullptr)
        return nullptr;
    const BitmapInfoHeader header = BitmapInfoHeader::load(dib.get());
    const int colours = getNumColors(header);
    const std::uint64_t rowsAt = BitmapInfoHeader::kSize + 4ull * colours;
    const std::int64_t stride = dibStride(header.biWidth, header.biBitCount);
    // Width and height are tested before the product, as a negative height would turn into a huge
    // unsigned number. A picture of 100 by 50 pixels at 24 bits without a table needs 40 + 300 *
    // 50 = 15040 bytes.
    if (header.biWidth <= 0 || header.biHeight <= 0 || header.biCompression != 0 ||
        (header.biBitCount != 1 && header.biBitCount != 4 && header.biBitCount != 8 &&
         header.biBitCount != 24) ||
        rowsAt + static_cast<std::uint64_t>(stride) * header.biHeight > dibBytes_)
        return nullptr;
    auto bitmap = device.createCompatibleBitmap(header.biWidth, header.biHeight);
    if (bitmap == nullptr)
        return nullptr;
    MemoryContext context;
    // The conversion uses the palette selected in this short-lived context; hpal may be null here.
    context.selectPalette(hpal.get());
    device.setDIBits(context, *bitmap, dib.get(), dib.get() + rowsAt);
    return bitmap;
}

namespace {

// Converts dots per inch to dots per metre and cuts off the fraction: 72 gives 2836.8, stored as
// 2836. The header is changed in place, and without a block the result is -1.
int setResolution(std::uint8_t* dib, std::size_t offset, int dpi) {
    if (dib == nullptr)
        return -1;
    const double perMetre = dpi * 39.4;
    storeLe32(dib + offset, static_cast<std::uint32_t>(static_cast<std::int32_t>(perMetre)));
    return 0;
}

} // namespace

int Image::setHRes(int dpi) {
    return setResolution(dib.get(), 24, dpi);
}

int Image::setVRes(int dpi) {
    return setResolution(dib.get(), 28, dpi);
}
