// Arbitrary small 1-bit pictures for the field detector: the first bytes
// give the width and height (up to 256 pixels each), the resolution and
// which palette entry is ink, the rest are the rows; the picture is
// detected as a page of that resolution and as a page on A4 paper. With the
// first byte's high bit set, the rest is taken as a DIB of its own, header
// and all.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "dib_layout.h"
#include "field_detect.h"

using namespace zorvan;

namespace {

constexpr int kA4Width = 11906, kA4Height = 16838;

void detectBoth(std::span<const std::uint8_t> dib) {
    detect::detectFields({dib}, {});
    detect::detectFields({dib, kA4Width, kA4Height}, {});
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4)
        return 0;
    if (data[0] & 0x80) {
        detectBoth({data + 1, size - 1});
        return 0;
    }
    const int width = data[1] + 1, height = data[2] + 1;
    const int dpis[] = {100, 150, 200, 300, 600, 0};
    BitmapInfoHeader h;
    h.biSize = BitmapInfoHeader::kSize;
    h.biWidth = width;
    h.biHeight = (data[0] & 0x40) ? -height : height;
    h.biPlanes = 1;
    h.biBitCount = 1;
    h.biXPelsPerMeter = h.biYPelsPerMeter =
        static_cast<std::int32_t>(dpis[(data[3] & 0x7) % 6] / 0.0254);
    const std::size_t stride = static_cast<std::size_t>(dibStride(width, 1));
    std::vector<std::uint8_t> dib(BitmapInfoHeader::kSize + 8 + stride * height);
    h.store(dib.data());
    const bool inkFirst = (data[0] & 1) != 0;
    std::uint8_t* palette = dib.data() + BitmapInfoHeader::kSize;
    for (int i = 0; i < 3; ++i) {
        palette[i] = inkFirst ? 0 : 255;
        palette[4 + i] = inkFirst ? 255 : 0;
    }
    const std::size_t rows = std::min(size - 4, stride * height);
    std::copy_n(data + 4, rows, dib.data() + BitmapInfoHeader::kSize + 8);
    detectBoth(dib);
    return 0;
}
