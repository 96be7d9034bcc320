/*
 * Decides from a bitmap's header and the size of its block whether the picture can be used, and
 * tells the user why not. checkBitmap returns the first fault it finds and shows nothing;
 * reportBitmapFault turns that fault and the same header into a message.
 */
#include "bitmap_check.h"

#include "string_ids.h"
#include "stringtable.h"
#include "util.h"

namespace zorvan {

BitmapFault checkBitmap(const BitmapInfoHeader& header, std::uint64_t blockBytes, bool checkDepth) {
    if (header.biCompression != 0)
        return BitmapFault::compressed;
    // Tested before the empty sizes, so a negative height is reported as top-down even when the
    // width is 0.
    if (header.biHeight < 0)
        return BitmapFault::topDown;
    if (header.biWidth <= 0 || header.biHeight == 0)
        return BitmapFault::noPixels;
    const int bits = header.biBitCount;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24) {
        // Without checkDepth, unusual depths from 2 to 32 pass: 16 is accepted then and refused
        // otherwise, while 0 and 40 are refused either way.
        if (checkDepth || bits == 0 || bits > 32)
            return BitmapFault::depth;
    }
    // The adaptation steps through a side of the picture with 16-bit
    // reduced sizes: a longer side would map every row or column to one.
    if (header.biWidth > kLongestSide || header.biHeight > kLongestSide)
        return BitmapFault::tooLarge;
    // Computed after the sides are known to be positive and within the limit.
    const std::uint64_t needed = dibBytesNeeded(header);
    if (needed > kLargestBlock)
        return BitmapFault::tooLarge;
    if (needed > blockBytes)
        return BitmapFault::doesNotFit;
    return BitmapFault::none;
}

void warnPicture(unsigned short id, std::initializer_list<FormatArg> args) {
    platform::MessageBoxRequest request;
    request.caption = messageBoxCaption();
    request.text = platform::formatText(loadString(id), args, 511);
    request.icon = platform::BoxIcon::Exclamation;
    platform::messageSeam().showMessageBox(request);
}

void reportBitmapFault(BitmapFault fault, const BitmapInfoHeader& header) {
    switch (fault) {
    case BitmapFault::none:
        return;
    case BitmapFault::compressed:
        warnPicture(kMsgBitmapCompressed, {});
        return;
    case BitmapFault::topDown:
        warnPicture(kMsgBitmapTopDown, {});
        return;
    case BitmapFault::noPixels:
        warnPicture(kMsgBitmapNoPixels, {});
        return;
    case BitmapFault::depth:
        warnPicture(kMsgBitmapDepth, {static_cast<int>(header.biBitCount)});
        return;
    case BitmapFault::tooLarge: {
        const std::uint64_t needed = dibBytesNeeded(header);
        // The amount shown is capped at 2147483647. It can be far smaller when a long side, not
        // the memory, was the reason.
        printError(kMsgOutOfMemory,
                   static_cast<long long>(needed > 0x7fffffffu ? 0x7fffffffu : needed));
        return;
    }
    case BitmapFault::doesNotFit:
        warnPicture(kMsgBitmapDoesNotFit, {});
        return;
    }
}

} // namespace zorvan
