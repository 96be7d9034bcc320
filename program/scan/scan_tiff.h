// The rows of a bilevel TIFF page as libtiff decodes them (Group 3 and 4,
// LZW, PackBits, none, ...), for writing them straight into the rows of a
// page's 1-bit DIB: eight pixels a byte, the first in the highest bit, as a
// DIB keeps them. Only pages of one sample of one bit in strips are taken,
// the common form of scanned forms; everything else is left to Qt's reader.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

namespace zorvan {

class TiffRows {
public:
    // Opens page `page` (0 the first) of the TIFF `bytes`, which must
    // outlive this.
    TiffRows(std::span<const std::uint8_t> bytes, int page);
    ~TiffRows();
    TiffRows(const TiffRows&) = delete;
    TiffRows& operator=(const TiffRows&) = delete;

    // Whether the page was found and is bilevel in strips.
    bool ready() const { return ready_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Whether a 0 bit is white (the fax convention) rather than black.
    bool whiteIsZero() const { return whiteIsZero_; }
    // Whether the page is shown as stored, its first row at the top left
    // (it states no other orientation).
    bool upright() const { return upright_; }
    // The number of pages of the file.
    int pages() const;

    // Decodes the next row into `row` ((width + 7) / 8 bytes); false on a
    // fault, after which no row follows.
    bool readRow(std::uint8_t* row);

    struct Source; // the bytes, as libtiff reads them

private:
    std::unique_ptr<Source> source_;
    void* tiff_ = nullptr;
    bool ready_ = false;
    bool whiteIsZero_ = false;
    bool upright_ = false;
    int width_ = 0, height_ = 0;
    std::uint32_t nextRow_ = 0;
};

} // namespace zorvan
