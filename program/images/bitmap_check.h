// What the adaptation can show: uncompressed rows stored bottom-up, 1, 4, 8
// or 24 bits per pixel, sides of at most 65,535 pixels, and header, colour
// table and rows inside the block. Bitmaps outside that are refused with a
// warning that says why.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "image.h"
#include "util.h"

namespace zorvan {

enum class BitmapFault {
    none,
    compressed,
    topDown,
    noPixels,
    depth,
    tooLarge,  // more than kLargestBlock bytes, or a side beyond kLongestSide
    doesNotFit // header, colour table and rows need more than the block holds
};

// The longest side, in pixels, that the adaptation can step through.
constexpr std::int32_t kLongestSide = 65535;

// The fault of a DIB with `header` in a block of `blockBytes` bytes. With
// `checkDepth` false an unusual bit depth is left to the adaptation.
BitmapFault checkBitmap(const BitmapInfoHeader& header, std::uint64_t blockBytes,
                        bool checkDepth = true);

// Shows the warning for `fault` (kMsgOutOfMemory for tooLarge).
void reportBitmapFault(BitmapFault fault, const BitmapInfoHeader& header);

// The warning box of a picture that cannot be shown: the whole string `id`
// of the table with `args`, the exclamation icon, no caption.
void warnPicture(unsigned short id, std::initializer_list<FormatArg> args);

} // namespace zorvan
