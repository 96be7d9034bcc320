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

    LocalBits bits;
    unsigned left_in_block = blocksize;
    for (;;) {
        // The next character or match length.
        if (left_in_block == 0) {
            bits.store();
            start_block();
            bits.load();
            left_in_block = blocksize;
        }
        --left_in_block;
        const Symbol c = lookupSymbol<NC, CTABLEBITS>(bits.buf, c_fast, c_table, c_len);
        bits.consume(c.bits);

        if (c.value <= 255) {
            window[r] = static_cast<unsigned char>(c.value);
            if (++r == count)
                break;
            continue;
        }

        // The match's distance back.
        const Symbol position = lookupSymbol<NP, PTTABLEBITS>(bits.buf, p_fast, pt_table, pt_len);
        bits.consume(position.bits);
        unsigned p = position.value;
        if (p > 1) {
            const unsigned extra = p - 1;
            p = (1U << extra) + static_cast<unsigned>(bits.buf >> (64 - extra));
            bits.consume(extra);
        }

        const unsigned len = c.value - (256 - THRESHOLD);
        i = (r - p - 1) & mask;
        if (i + len <= DICSIZ && r + len < count) {
            // Neither end wraps and the chunk does not end inside.
            unsigned char* to = window + r;
            const unsigned char* from = window + i;
            if (i > r || r - i >= 8) {
                // Eight bytes at a time never read a byte this match has
                // still to write. A source just ahead of the target overlaps
                // the eight bytes, hence memmove (inlined as one load and one
                // store, as memcpy would be).
                unsigned k = 0;
                for (; k + 8 <= len; k += 8)
                    __builtin_memmove(to + k, from + k, 8);
                for (; k < len; ++k)
                    to[k] = from[k];
            } else if (r - i == 1) {
                __builtin_memset(to, *from, len);
            } else {
                for (unsigned k = 0; k < len; ++k)
                    to[k] = from[k];
            }
            r += len;
            continue;
        }
        j = static_cast<int>(len);
        bool full = false;
        while (j > 0) {
            --j;
            window[r] = window[i];
            i = (i + 1) & mask;
            if (++r == count) {
                full = true;
                break;
            }
        }
        if (full)
            break;
    }
    bits.store();
    blocksize = static_cast<std::uint16_t>(left_in_block);
}

} // namespace archive
