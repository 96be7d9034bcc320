// The LZSS copier of the -lh5- decoder. The output chunk is the sliding
// window: every call but a member's last fills all 8192 bytes from position
// 0, so a match reaches back into the previous call's bytes, and a match cut
// off at the end of a call goes on in the next one.
#include "huf.h"

namespace archive {

namespace {
int j;      // bytes of a match still to copy
unsigned i; // window position the match copies from
} // namespace

void decode_start() {
    huf_decode_start();
    j = 0;
}

void decode(unsigned count, unsigned char* window) {
    constexpr unsigned mask = DICSIZ - 1;
    unsigned r = 0;
    while (j > 0) {
        --j;
        window[r] = window[i];
        i = (i + 1) & mask;
        if (++r == count)
            return;
    }
    for (;;) {
        unsigned c = decode_c_inline();
        if (c <= 255) {
            window[r] = static_cast<unsigned char>(c);
            if (++r == count)
                return;
            continue;
        }
        j = static_cast<int>(c - (256 - THRESHOLD));
        i = (r - decode_p_inline() - 1) & mask;
        const unsigned len = static_cast<unsigned>(j);
        if (i + len <= DICSIZ && r + len < count) {
            // Neither end wraps and the chunk does not end inside: copy
            // forwards, byte by byte where source and target overlap.
            unsigned char* to = window + r;
            const unsigned char* from = window + i;
            if (i + len <= r || i >= r + len) {
                __builtin_memcpy(to, from, len);
            } else {
                for (unsigned k = 0; k < len; ++k)
                    to[k] = from[k];
            }
            r += len;
            j = 0;
            continue;
        }
        while (j > 0) {
            --j;
            window[r] = window[i];
            i = (i + 1) & mask;
            if (++r == count)
                return;
        }
    }
}

} // namespace archive
