// The places to write on a scanned form page, found in the page's own
// pixels: boxes, lines to write on, check boxes, rows of character cells
// (combs) and empty table cells. Each becomes a proposed field, placed so
// that the text lands inside, in twips from the paper's top left corner and
// in reading order. Classical document-image analysis, no model: binarise,
// straighten, pull out the strokes, find the rectangles they close.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace zorvan {

namespace detect {

enum class FieldKind { box, line, checkBox, comb, tableCell };
constexpr int kFieldKinds = 5;

struct TwipsRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
};

struct FoundField {
    TwipsRect rect;
    FieldKind kind = FieldKind::box;
    int fontHeight = 0; // twips; never more than the default asked for
};

// The page picture: a packed DIB (40-byte header, colour table, bottom-up
// rows of 1, 4, 8 or 24 bits) and the paper it covers. A paper size of 0
// takes the picture's own resolution from its header (300 dpi when it
// states none).
struct PagePicture {
    std::span<const std::uint8_t> dib;
    int paperWidth = 0; // twips
    int paperHeight = 0;
};

struct DetectOptions {
    int defaultFontHeight = 200; // twips (10 pt)
};

enum class DetectFault {
    none,
    damaged, // no DIB the detector reads: short, a header out of range, compressed
};

struct Detection {
    DetectFault fault = DetectFault::none;
    std::vector<FoundField> fields;
    double skewDegrees = 0; // the turn measured on the page, clockwise positive
};

Detection detectFields(const PagePicture& page, const DetectOptions& options);

} // namespace detect

} // namespace zorvan
