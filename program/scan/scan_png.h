// A PNG's pixels row by row as libpng decodes them, for writing them
// straight into the rows of a page's DIB: the usual scans of forms, grey
// levels of 8 bits and black and white of 1 bit, stored without
// interlacing and without transparency. Every other kind of PNG is left to
// Qt's reader.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

namespace zorvan {

class PngRows {
public:
    // Reads the header of the PNG `bytes`, which must outlive this.
    explicit PngRows(std::span<const std::uint8_t> bytes);
    ~PngRows();
    PngRows(const PngRows&) = delete;
    PngRows& operator=(const PngRows&) = delete;

    // Whether the header was read and the picture is of a kind taken here.
    bool ready() const { return ready_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // 8 for grey levels (a byte a pixel), 1 for black and white (eight
    // pixels a byte, the first in the highest bit, a 0 bit white as Qt's
    // reader turns them).
    int bits() const { return bits_; }

    // Decodes the next row into `row` (width bytes, or (width + 7) / 8 for
    // 1 bit); false on a fault, after which no row follows.
    bool readRow(std::uint8_t* row);

    struct State; // libpng's, opened here

private:
    std::unique_ptr<State> state_;
    bool ready_ = false;
    int width_ = 0, height_ = 0, bits_ = 0;
    int nextRow_ = 0;
};

} // namespace zorvan
