#include "scan_jpeg.h"

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

namespace zorvan {

// libjpeg ends a fault by jumping back to the call that began the step;
// every step below keeps only plain values on its stack, so that nothing is
// skipped that would need its destructor.
struct JpegRows::State {
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    std::jmp_buf back{};
    bool created = false;
    bool started = false;
};

namespace {

void jumpBack(j_common_ptr info) {
    auto* state = static_cast<JpegRows::State*>(info->client_data);
    std::longjmp(state->back, 1);
}

// Warnings of a damaged file change nothing: the picture is decoded as far
// as it goes, as Qt's reader does.
void noMessage(j_common_ptr) {}

} // namespace

JpegRows::JpegRows(std::span<const std::uint8_t> bytes, int width, int height)
    : state_(std::make_unique<State>()) {
    State& s = *state_;
    s.info.err = jpeg_std_error(&s.errors);
    s.errors.error_exit = jumpBack;
    s.errors.output_message = noMessage;
    s.info.client_data = &s;
    if (setjmp(s.back) != 0)
        return;
    jpeg_create_decompress(&s.info);
    s.created = true;
    jpeg_mem_src(&s.info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    if (jpeg_read_header(&s.info, TRUE) != JPEG_HEADER_OK ||
        static_cast<long long>(s.info.image_width) != width ||
        static_cast<long long>(s.info.image_height) != height)
        return;
    if (s.info.num_components == 1 && s.info.jpeg_color_space == JCS_GRAYSCALE)
        s.info.out_color_space = JCS_GRAYSCALE;
    else if (s.info.num_components == 3 &&
             (s.info.jpeg_color_space == JCS_YCbCr || s.info.jpeg_color_space == JCS_RGB))
        s.info.out_color_space = JCS_EXT_BGR;
    else
        return;
    jpeg_start_decompress(&s.info);
    s.started = true;
    ready_ = s.info.output_components == s.info.num_components &&
             s.info.output_width == s.info.image_width &&
             s.info.output_height == s.info.image_height;
}

JpegRows::~JpegRows() {
    State& s = *state_;
    if (s.created && setjmp(s.back) == 0)
        jpeg_destroy_decompress(&s.info);
}

int JpegRows::width() const {
    return static_cast<int>(state_->info.output_width);
}

int JpegRows::height() const {
    return static_cast<int>(state_->info.output_height);
}

int JpegRows::channels() const {
    return state_->info.output_components;
}

bool JpegRows::readRow(std::uint8_t* row) {
    State& s = *state_;
    if (!ready_ || s.info.output_scanline >= s.info.output_height)
        return false;
    if (setjmp(s.back) != 0) {
        ready_ = false;
        return false;
    }
    JSAMPROW rows[1] = {row};
    return jpeg_read_scanlines(&s.info, rows, 1) == 1;
}

} // namespace zorvan
