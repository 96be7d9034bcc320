/*
 * Lets libtiff read a page of one bit a pixel from bytes in memory, through callbacks that stand
 * in for a file, and hands out its rows from the top down. The constructor opens the file, selects
 * the page and sets ready_ last, once its checks have passed; readRow depends on that. The bytes
 * are not copied and must outlive the object. libtiff holds a pointer to *source_, so that stays
 * at one place on the heap until the destructor has closed the file.
 */
#include "scan_tiff.h"

#include <algorithm>
#include <tiffio.h>

namespace zorvan {

struct TiffRows::Source {
    std::span<const std::uint8_t> bytes;
    toff_t at = 0;
};

namespace {

using Source = TiffRows::Source;

// Gives fewer bytes than asked near the end and 0 from there on, also when a seek went past the
// end.
tmsize_t readSource(thandle_t handle, void* buffer, tmsize_t size) {
    auto* source = static_cast<Source*>(handle);
    if (size < 0 || source->at >= source->bytes.size())
        return 0;
    const auto count =
        std::min<toff_t>(static_cast<toff_t>(size), source->bytes.size() - source->at);
    std::copy_n(source->bytes.data() + source->at, count, static_cast<std::uint8_t*>(buffer));
    source->at += count;
    return static_cast<tmsize_t>(count);
}

tmsize_t writeNothing(thandle_t, void*, tmsize_t) {
    return 0;
}

toff_t seekSource(thandle_t handle, toff_t offset, int whence) {
    auto* source = static_cast<Source*>(handle);
    toff_t base = 0;
    if (whence == SEEK_CUR)
        base = source->at;
    else if (whence == SEEK_END)
        base = source->bytes.size();
    // The offset is unsigned, so a step back arrives as a huge number and the wrapping sum still
    // lands right.
    source->at = base + offset;
    return source->at;
}

int closeNothing(thandle_t) {
    return 0;
}

toff_t sourceSize(thandle_t handle) {
    return static_cast<Source*>(handle)->bytes.size();
}

// The bytes are in memory already: libtiff takes the strips from them
// without a copy. It only reads them.
int mapSource(thandle_t handle, void** base, toff_t* size) {
    auto* source = static_cast<Source*>(handle);
    *base = const_cast<std::uint8_t*>(source->bytes.data());
    *size = source->bytes.size();
    // 1 says that the mapping worked; on 0 libtiff would read through readSource instead.
    return 1;
}

void unmapNothing(thandle_t, void*, toff_t) {}

// libtiff's complaints about a damaged file are not shown: the file either
// reads, or gets the program's own message.
int noMessage(TIFF*, void*, const char*, const char*, va_list) {
    // 1 marks the message as handled, which keeps libtiff from passing it on to its global
    // handlers.
    return 1;
}

TIFF* asTiff(void* tiff) {
    return static_cast<TIFF*>(tiff);
}

} // namespace

TiffRows::TiffRows(std::span<const std::uint8_t> bytes, int page)
    : source_(std::make_unique<Source>(Source{bytes, 0})) {
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (options == nullptr)
        return;
    TIFFOpenOptionsSetErrorHandlerExtR(options, noMessage, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, noMessage, nullptr);
    TIFF* tiff = TIFFClientOpenExt("scan", "r", source_.get(), readSource, writeNothing, seekSource,
                                   closeNothing, sourceSize, mapSource, unmapNothing, options);
    TIFFOpenOptionsFree(options);
    // Stored before the checks, so that the destructor closes the file, and pages() can count,
    // even when the page is turned down.
    tiff_ = tiff;
    if (tiff == nullptr || page < 0 || TIFFSetDirectory(tiff, static_cast<tdir_t>(page)) != 1)
        return;
    std::uint32_t width = 0, height = 0;
    std::uint16_t bits = 0, samples = 0, photometric = 0;
    if (TIFFIsTiled(tiff) != 0 || TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width) != 1 ||
        TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height) != 1 ||
        TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric) != 1)
        return;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
    // The scanline size must be what callers provide for a row, as libtiff writes that many bytes:
    // 1700 pixels take (1700 + 7) / 8 = 213. The limits on the sides keep the casts to int below
    // in range.
    if (bits != 1 || samples != 1 ||
        (photometric != PHOTOMETRIC_MINISWHITE && photometric != PHOTOMETRIC_MINISBLACK) ||
        width == 0 || height == 0 || width > 0x7fffffffu || height > 0x7fffffffu ||
        TIFFScanlineSize64(tiff) != (static_cast<std::uint64_t>(width) + 7) / 8)
        return;
    width_ = static_cast<int>(width);
    height_ = static_cast<int>(height);
    whiteIsZero_ = photometric == PHOTOMETRIC_MINISWHITE;
    std::uint16_t orientation = ORIENTATION_TOPLEFT;
    // A file without the tag counts as upright. A turned page still becomes ready, so callers have
    // to ask for upright() separately.
    upright_ = TIFFGetField(tiff, TIFFTAG_ORIENTATION, &orientation) != 1 ||
               orientation == ORIENTATION_TOPLEFT;
    ready_ = true;
}

int TiffRows::pages() const {
    if (tiff_ == nullptr)
        return 0;
    return static_cast<int>(
        std::min<std::uint64_t>(TIFFNumberOfDirectories(asTiff(tiff_)), 0x7fffffff));
}

TiffRows::~TiffRows() {
    if (tiff_ != nullptr)
        TIFFClose(asTiff(tiff_));
}

bool TiffRows::readRow(std::uint8_t* row) {
    if (!ready_ || nextRow_ >= static_cast<std::uint32_t>(height_))
        return false;
    // A row that fails clears ready_, so each later call returns false without asking libtiff
    // again.
    if (TIFFReadScanline(asTiff(tiff_), row, nextRow_, 0) != 1) {
        ready_ = false;
        return false;
    }
    ++nextRow_;
    return true;
}

} // namespace zorvan
