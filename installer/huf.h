// The -lh5- decoder's state and its hot paths: the bit reader and the
// symbol decoders. They are inline so that the copier in decode.cpp runs
// them without a call per symbol.
//
// The bit reader keeps up to 64 bits ahead (most significant first) instead
// of 16; `bitbuf >> 48` is always the next 16 bits of the stream. Compressed
// bytes are staged through theIoBuffer and never drawn past the member's
// `compsize`; beyond it the reader supplies zero bits.
#pragma once

#include <cstdint>

#include "ar.h"

namespace archive {

inline constexpr unsigned MAXMATCH = 256;
inline constexpr unsigned THRESHOLD = 3;
inline constexpr unsigned NC = 255 + MAXMATCH + 2 - THRESHOLD; // 510
inline constexpr unsigned CBIT = 9;
inline constexpr unsigned NP = DICBIT + 1; // 14
inline constexpr unsigned PBIT = 4;
inline constexpr unsigned NT = 16 + 3; // 19
inline constexpr unsigned TBIT = 5;
inline constexpr unsigned NPT = NT > NP ? NT : NP;
inline constexpr unsigned CTABLEBITS = 12;
inline constexpr unsigned PTTABLEBITS = 8;

extern unsigned char c_len[NC];
extern unsigned char pt_len[NPT];
extern std::uint16_t c_table[1U << CTABLEBITS];
extern std::uint16_t pt_table[1U << PTTABLEBITS];
extern std::uint16_t left[2 * NC - 1];
extern std::uint16_t right[2 * NC - 1];
extern std::uint16_t blocksize;

// Bit reader: `bitcount` valid bits at the top of `bitbuf`; at least 32
// after every fillbuf.
extern std::uint64_t bitbuf;
extern unsigned bitcount;
extern const unsigned char* inptr;
extern const unsigned char* inend;

void init_getbits();
void refill_slow();
void start_block();

inline void refill() {
    if (inend - inptr >= 8) {
        std::uint64_t next;
        __builtin_memcpy(&next, inptr, 8);
        next = __builtin_bswap64(next);
        // Bits below `bitcount` are either zero or the same stream bits
        // loaded again, so OR-ing the whole word in is exact.
        bitbuf |= next >> bitcount;
        inptr += (63 - bitcount) >> 3;
        bitcount |= 56;
        return;
    }
    refill_slow();
}

inline unsigned peekbits16() {
    return static_cast<unsigned>(bitbuf >> 48);
}

inline void fillbuf(unsigned n) {
    bitbuf <<= n;
    bitcount -= n;
    if (bitcount < 32)
        refill();
}

inline unsigned getbits(unsigned n) {
    if (n == 0)
        return 0;
    unsigned x = static_cast<unsigned>(bitbuf >> (64 - n));
    fillbuf(n);
    return x;
}

inline unsigned decode_c_inline() {
    if (blocksize == 0)
        start_block();
    --blocksize;
    unsigned j = c_table[bitbuf >> (64 - CTABLEBITS)];
    if (j >= NC) {
        std::uint64_t mask = std::uint64_t{1} << (63 - CTABLEBITS);
        do {
            j = (bitbuf & mask) ? right[j] : left[j];
            mask >>= 1;
        } while (j >= NC);
    }
    fillbuf(c_len[j]);
    return j;
}

inline unsigned decode_p_inline() {
    unsigned j = pt_table[bitbuf >> (64 - PTTABLEBITS)];
    if (j >= NP) {
        std::uint64_t mask = std::uint64_t{1} << (63 - PTTABLEBITS);
        do {
            j = (bitbuf & mask) ? right[j] : left[j];
            mask >>= 1;
        } while (j >= NP);
    }
    fillbuf(pt_len[j]);
    if (j > 1)
        j = (1U << (j - 1)) + getbits(j - 1);
    return j;
}

} // namespace archive
