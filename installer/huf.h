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

// Per block, the direct tables again with each symbol's code length packed
// in: symbol | length << 10, or FAST_TREE where the code is longer than the
// table and continues in the tree. One lookup then gives both.
inline constexpr std::uint16_t FAST_TREE = 0x8000;
extern std::uint16_t c_fast[1U << CTABLEBITS];
extern std::uint16_t p_fast[1U << PTTABLEBITS];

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

// The bit reader's state in locals for the copier's loop: its stores into
// the window could otherwise alias the globals and force them through
// memory on every symbol. store() before and load() after anything that
// uses the globals.
struct LocalBits {
    std::uint64_t buf = bitbuf;
    unsigned count = bitcount;
    const unsigned char* ptr = inptr;
    const unsigned char* end = inend;

    void store() const {
        bitbuf = buf;
        bitcount = count;
        inptr = ptr;
        inend = end;
    }
    void load() {
        buf = bitbuf;
        count = bitcount;
        ptr = inptr;
        end = inend;
    }
    void consume(unsigned n) {
        buf <<= n;
        count -= n;
        if (count >= 32)
            return;
        if (end - ptr >= 8) {
            std::uint64_t next;
            __builtin_memcpy(&next, ptr, 8);
            buf |= __builtin_bswap64(next) >> count;
            ptr += (63 - count) >> 3;
            count |= 56;
            return;
        }
        store();
        refill_slow();
        load();
    }
};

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

// A symbol read from the top of a bit buffer and the length of its code.
struct Symbol {
    unsigned value;
    unsigned bits;
};

// The symbol whose code stands at the top of `buf`: the fast table answers
// codes of up to `TableBits` bits at once; a longer code walks the tree
// below its table entry, one bit at a time.
template <unsigned Symbols, unsigned TableBits>
inline Symbol lookupSymbol(std::uint64_t buf, const std::uint16_t* fast, const std::uint16_t* table,
                           const unsigned char* lengths) {
    const unsigned entry = fast[buf >> (64 - TableBits)];
    if (!(entry & FAST_TREE))
        return {entry & 0x3FFU, entry >> 10};
    unsigned j = table[buf >> (64 - TableBits)];
    std::uint64_t mask = std::uint64_t{1} << (63 - TableBits);
    do {
        j = (buf & mask) ? right[j] : left[j];
        mask >>= 1;
    } while (j >= Symbols);
    return {j, lengths[j]};
}

} // namespace archive
