// The runs of set pixels in a row of a 1-bit Leptonica page, found from the
// bits where a pixel differs from the one before it, a word at a time.
#pragma once

#include <algorithm>
#include <bit>

#include "lept_ptr.h"

namespace zorvan {

namespace detect {

using Word = l_uint32;
constexpr int kBits = 32;

inline void setRange(Word* row, int from, int to) {
    while (from < to) {
        const int bit = from % kBits;
        const int n = std::min(kBits - bit, to - from);
        const Word mask = (n == kBits ? ~Word{0} : ((Word{1} << n) - 1) << (kBits - bit - n));
        row[from / kBits] |= mask;
        from += n;
    }
}

// Whether the pixel is set; none is past the page's edges.
inline bool setAt(PIX* pix, int x, int y) {
    if (x < 0 || y < 0 || x >= pixGetWidth(pix) || y >= pixGetHeight(pix))
        return false;
    const Word* row = pixGetData(pix) + static_cast<std::size_t>(y) * pixGetWpl(pix);
    return (row[x / kBits] >> (kBits - 1 - x % kBits)) & 1;
}

// Calls `run(from, to)` for each run of set pixels of the row, left to
// right: from the bits where a pixel differs from the one before it.
template <class F> void forEachRun(const Word* row, int width, F&& run) {
    const int words = (width + kBits - 1) / kBits;
    Word before = 0; // the last pixel of the previous word, in the highest bit
    int from = -1;
    for (int i = 0; i < words; ++i) {
        Word w = row[i];
        if (i == words - 1 && width % kBits != 0)
            w &= ~Word{0} << (kBits - width % kBits);
        Word changes = w ^ ((w >> 1) | before);
        before = w << (kBits - 1);
        while (changes != 0) {
            const int bit = std::countl_zero(changes);
            changes &= ~(Word{1} << (kBits - 1 - bit));
            const int x = i * kBits + bit;
            if (from < 0) {
                from = x;
            } else {
                run(from, x);
                from = -1;
            }
        }
    }
    if (from >= 0)
        run(from, width);
}

} // namespace detect

} // namespace zorvan
