#include "scan_png.h"

#include <algorithm>
#include <csetjmp>
#include <png.h>

namespace zorvan {

// libpng ends a fault by jumping back to the call that began the step;
// every step below keeps only plain values on its stack, so that nothing is
// skipped that would need its destructor.
struct PngRows::State {
    std::span<const std::uint8_t> bytes;
    std::size_t at = 0;
    png_structp png = nullptr;
    png_infop info = nullptr;
};

namespace {

// The fault is not shown: the file either reads, or gets the program's own
// message after Qt's reader had its try.
void jumpBack(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

void noWarning(png_structp, png_const_charp) {}

void readBytes(png_structp png, png_bytep buffer, std::size_t size) {
    auto* state = static_cast<PngRows::State*>(png_get_io_ptr(png));
    if (state->bytes.size() - state->at < size)
        png_error(png, "short file");
    std::copy_n(state->bytes.data() + state->at, size, buffer);
    state->at += size;
}

} // namespace

PngRows::PngRows(std::span<const std::uint8_t> bytes) : state_(std::make_unique<State>()) {
    State& s = *state_;
    s.bytes = bytes;
    s.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &s, jumpBack, noWarning);
    if (s.png == nullptr)
        return;
    s.info = png_create_info_struct(s.png);
    if (s.info == nullptr)
        return;
    if (setjmp(png_jmpbuf(s.png)) != 0)
        return;
    png_set_read_fn(s.png, &s, readBytes);
    png_read_info(s.png, s.info);
    png_uint_32 width = 0, height = 0;
    int depth = 0, colourType = 0, interlace = 0;
    png_get_IHDR(s.png, s.info, &width, &height, &depth, &colourType, &interlace, nullptr, nullptr);
    if (colourType != PNG_COLOR_TYPE_GRAY || (depth != 8 && depth != 1) ||
        interlace != PNG_INTERLACE_NONE || png_get_valid(s.png, s.info, PNG_INFO_tRNS) != 0 ||
        png_get_valid(s.png, s.info, PNG_INFO_eXIf) != 0 || width == 0 || height == 0 ||
        width > 0x7fffffffu || height > 0x7fffffffu)
        return;
    // Black and white as Qt's reader gives it: a 0 bit is white.
    if (depth == 1)
        png_set_invert_mono(s.png);
    png_read_update_info(s.png, s.info);
    const std::size_t rowBytes = depth == 1 ? (width + 7) / 8 : width;
    if (png_get_rowbytes(s.png, s.info) != rowBytes)
        return;
    width_ = static_cast<int>(width);
    height_ = static_cast<int>(height);
    bits_ = depth;
    ready_ = true;
}

PngRows::~PngRows() {
    State& s = *state_;
    if (s.png != nullptr)
        png_destroy_read_struct(&s.png, s.info != nullptr ? &s.info : nullptr, nullptr);
}

bool PngRows::readRow(std::uint8_t* row) {
    State& s = *state_;
    if (!ready_ || nextRow_ >= height_)
        return false;
    if (setjmp(png_jmpbuf(s.png)) != 0) {
        ready_ = false;
        return false;
    }
    png_read_row(s.png, row, nullptr);
    ++nextRow_;
    return true;
}

} // namespace zorvan
