// Leptonica's objects owned by smart pointers, so that every way out of the
// detector frees them.
#pragma once

#include <allheaders.h>
#include <memory>

namespace zorvan {

namespace detect {

struct PixFree {
    void operator()(PIX* pix) const { pixDestroy(&pix); }
};
struct BoxaFree {
    void operator()(BOXA* boxa) const { boxaDestroy(&boxa); }
};
using PixPtr = std::unique_ptr<PIX, PixFree>;
using BoxaPtr = std::unique_ptr<BOXA, BoxaFree>;

// Leptonica's table of set bits per byte, made once: its counts would make
// it afresh on every call.
inline l_int32* bitCounts() {
    static l_int32* const table = makePixelSumTab8();
    return table;
}

} // namespace detect

} // namespace zorvan
