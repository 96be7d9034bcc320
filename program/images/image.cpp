/*
 * Keeps a picture's packed DIB and derives its colour count, palette and device bitmap from it.
 * The order matters: setDib stores the block, makeNumColors then reads the count from its header,
 * makePalette relies on that count, and makeBitmap draws with the palette made so far. Replacing
 * the DIB refreshes none of the later forms. The header and reading methods here only tell the
 * user that the class lacks them.
 */
#include "image.h"

#include <cstring>
#include <new>

#include "bytes_le.h"
#include "module_names.h"
#include "string_ids.h"
#include "stringtable.h"
#include "util.h"

namespace zorvan {

namespace {

// Place of the internal check of making the palette (module IMAGE).
constexpr int kPaletteFailed = 1;

} // namespace

void notThere(const char* name) {
    OkMsgBox(loadString(kMsgNoMethodCaption).c_str(), loadString(kMsgNoMethod).c_str(), name);
}

// The context goes first, as it may still have the palette and the bitmap selected.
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
// A PCXImage called through the virtual slot ends here too, since its own readImage does not
// override this one.
int Image::readImage(const int, Progress&) {
    notThere("readImage");
    return -1;
}

void Image::releaseDib() {
    dib.reset();
    dibBytes_ = 0;
}

// A null block counts as 0 bytes whatever `size` says, so the bounds checks against dibBytes_ stay
// true.
void Image::setDib(ImageBlock block, std::uint32_t size) {
    dib = std::move(block);
    dibBytes_ = dib ? size : 0;
}

// Without a DIB the count held so far stays as it is.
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
    const std::uint8_t* table = dib.get() + BitmapInfoHeader::kSize;
    // The DIB stores blue, green, red, reserved, but a palette entry starts with red: bytes 10 20
    // 30 00 become {30, 20, 10, 0}.
    for (unsigned i = 0; i < numColors; ++i)
        palette->entries[i] = {table[4 * i + 2], table[4 * i + 1], table[4 * i], 0};
    return palette;
}

// An image without a colour table ends with no palette, and that is no error.
void Image::makePalette() {
    if (dib == nullptr)
        return;
    // The memory context must not keep the palette that goes.
    if (hdc != nullptr && hdc->palette() == hpal.get())
        hdc->selectPalette(nullptr);
    hpal.reset();
    if (numColors == 0)
        return;
    if (auto logical = getLogPalette())
        hpal = createPalette(logical->entries.data(), logical->entries.size());
    if (hpal == nullptr)
        printInternError(kMsgInternalError, kModuleImage, kPaletteFailed);
}

std::unique_ptr<DeviceBitmap> Image::makeBitmap(const Device& device) {
    if (dib == nullptr)
        return nullptr;
    const BitmapInfoHeader header = BitmapInfoHeader::load(dib.get());
    // setDIBits gets pointers but no block size, so the fit must be settled before it. Unlike
    // checkBitmap's callers, this refuses without a message.
    if (header.biWidth <= 0 || header.biHeight <= 0 || header.biCompression != 0 ||
        (header.biBitCount != 1 && header.biBitCount != 4 && header.biBitCount != 8 &&
         header.biBitCount != 24) ||
        dibBytesNeeded(header) > dibBytes_)
        return nullptr;
    // Two colours put the rows at 40 + 8 = 48.
    const std::size_t rowsAt =
        BitmapInfoHeader::kSize + 4u * static_cast<unsigned>(getNumColors(header));
    auto bitmap = device.createCompatibleBitmap(header.biWidth, header.biHeight);
    if (bitmap == nullptr)
        return nullptr;
    MemoryContext context;
    context.selectPalette(hpal.get());
    device.setDIBits(context, *bitmap, dib.get(), dib.get() + rowsAt);
    return bitmap;
}

namespace {

int setResolution(std::uint8_t* dib, std::size_t offset, int dpi) {
    if (dib == nullptr)
        return -1;
    // Dots per inch become pixels per metre with the fraction dropped: 96 gives 3782.4, stored as
    // 3782.
    const double perMetre = dpi * 39.4;
    storeLe32(dib + offset, static_cast<std::uint32_t>(static_cast<std::int32_t>(perMetre)));
    return 0;
}

} // namespace

// Changes biXPelsPerMeter in the DIB only; a BMImage's getHRes still answers from its own
// infoHeader.
int Image::setHRes(int dpi) {
    return setResolution(dib.get(), 24, dpi);
}

int Image::setVRes(int dpi) {
    return setResolution(dib.get(), 28, dpi);
}

} // namespace zorvan
