// Shared pieces of the image tests: made-up DIBs, bitmap files, the truth
// files of the fixtures, and a progress receiver that records and cancels.
#pragma once

#include "temp_dir.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "bytes_le.h"
#include "image.h"
#include "read_file.h"

using namespace zorvan;

namespace testimg {

using Rgb = std::array<int, 3>;

struct Truth {
    int width = 0, height = 0;
    std::vector<Rgb> pixels; // top row first
};

// A plain PPM (P3) as ImageMagick writes it.
inline Truth readTruth(const std::string& path) {
    std::ifstream in(path);
    std::string magic;
    int maxval = 0;
    Truth t;
    in >> magic >> t.width >> t.height >> maxval;
    for (int i = 0; i < t.width * t.height; ++i) {
        Rgb p{};
        in >> p[0] >> p[1] >> p[2];
        t.pixels.push_back(p);
    }
    return t;
}

// Colour of pixel (x, y), y counted from the top, of a packed DIB.
inline Rgb dibPixel(const std::uint8_t* dib, int x, int y) {
    const BitmapInfoHeader h = BitmapInfoHeader::load(dib);
    const std::uint8_t* table = dib + 40;
    const std::uint8_t* row =
        table + 4 * getNumColors(h) +
        static_cast<std::size_t>(h.biHeight - 1 - y) * dibStride(h.biWidth, h.biBitCount);
    int index = 0;
    switch (h.biBitCount) {
    case 1:
        index = get1Pixel(row[x / 8], x);
        break;
    case 4:
        index = get4Pixel(row[x / 2], x);
        break;
    case 8:
        index = row[x];
        break;
    default:
        return {row[3 * x + 2], row[3 * x + 1], row[3 * x]};
    }
    return {table[4 * index + 2], table[4 * index + 1], table[4 * index]};
}

// A DIB of the given size and depth; colours entries (grey ramp), pixel
// bytes filled by `fill(offset)`.
template <class Fill>
std::vector<std::uint8_t> makeDib(int width, int height, int bits, int colours, Fill fill,
                                  std::uint32_t clrUsed = 0) {
    const int stride = dibStride(width, bits);
    std::vector<std::uint8_t> dib(40 + 4 * colours + static_cast<std::size_t>(stride) * height);
    BitmapInfoHeader h;
    h.biSize = 40;
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = static_cast<std::uint16_t>(bits);
    h.biSizeImage = static_cast<std::uint32_t>(stride * height);
    h.biClrUsed = clrUsed;
    h.store(dib.data());
    for (int i = 0; i < colours; ++i) {
        dib[40 + 4 * i] = static_cast<std::uint8_t>(i * 7);
        dib[41 + 4 * i] = static_cast<std::uint8_t>(i * 3);
        dib[42 + 4 * i] = static_cast<std::uint8_t>(255 - i);
    }
    for (std::size_t i = 40 + 4 * colours; i < dib.size(); ++i)
        dib[i] = fill(i);
    return dib;
}

inline std::vector<std::uint8_t> makeDib(int width, int height, int bits, int colours) {
    return makeDib(width, height, bits, colours,
                   [](std::size_t i) { return static_cast<std::uint8_t>(i * 37 + (i >> 8)); });
}

// A bitmap file of `dib`; `bfSize` overrides the file header's size field.
inline std::vector<std::uint8_t> bmpFile(const std::vector<std::uint8_t>& dib,
                                         std::optional<std::uint32_t> bfSize = {}) {
    std::vector<std::uint8_t> file(14);
    file[0] = 'B';
    file[1] = 'M';
    storeLe32(file.data() + 2, bfSize.value_or(static_cast<std::uint32_t>(dib.size() + 14)));
    const int colours = getNumColors(BitmapInfoHeader::load(dib.data()));
    storeLe32(file.data() + 10, static_cast<std::uint32_t>(54 + 4 * colours));
    file.insert(file.end(), dib.begin(), dib.end());
    return file;
}

// An image holding `dib` as its packed DIB.
inline std::unique_ptr<Image> imageOf(const std::vector<std::uint8_t>& dib) {
    auto image = std::make_unique<Image>();
    ImageBlock block = newImageBlock(dib.size());
    std::copy(dib.begin(), dib.end(), block.get());
    image->setDib(std::move(block), static_cast<std::uint32_t>(dib.size()));
    return image;
}

using ::TempDir;

// Records the phases and steps; stops the work at step `cancelAt` (1-based)
// and every step after it.
class RecordingProgress : public Progress {
public:
    explicit RecordingProgress(int cancelAt = 0) : cancelAt_(cancelAt) {}
    void setup(const char* text, unsigned short total) override {
        setups.push_back({text ? text : "(null)", total});
    }
    int step() override {
        ++steps;
        return cancelAt_ != 0 && steps >= cancelAt_ ? 0 : 1;
    }
    struct Phase {
        std::string text;
        unsigned short total;
        bool operator==(const Phase&) const = default;
    };
    std::vector<Phase> setups;
    int steps = 0;

private:
    int cancelAt_;
};

inline std::string fixture(const std::string& name) {
    return std::string(ZV_TEST_DATA_DIR) + "/bitmaps/" + name;
}

} // namespace testimg
