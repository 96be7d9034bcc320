// A JPEG's pixels row by row as libjpeg decodes them, for writing them
// straight into the rows of a page's DIB: grey levels for a one-channel
// picture, blue, green, red for a colour one (the byte order of a 24-bit
// DIB). Only these two kinds are taken; CMYK and other colour models are
// left to Qt's reader, which knows their conversions.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

namespace zorvan {

class JpegRows {
public:
    // Reads the header of the JPEG `bytes`, which must outlive this, and
    // starts decoding when the picture is `width` x `height` pixels as
    // expected. A header that states another size is taken no further: a
    // progressive picture takes memory for all the pixels its header states
    // as soon as decoding starts, and a damaged one may state billions.
    JpegRows(std::span<const std::uint8_t> bytes, int width, int height);
    ~JpegRows();
    JpegRows(const JpegRows&) = delete;
    JpegRows& operator=(const JpegRows&) = delete;

    // Whether the header was read, the picture has the expected size and is
    // grey or colour.
    bool ready() const { return ready_; }
    int width() const;
    int height() const;
    int channels() const; // 1 grey, 3 colour

    // Decodes the next row into `row` (width x channels bytes); false on a
    // fault, after which no row follows.
    bool readRow(std::uint8_t* row);

    struct State; // libjpeg's, opened here

private:
    std::unique_ptr<State> state_;
    bool ready_ = false;
};

} // namespace zorvan
