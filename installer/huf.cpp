// Block headers of the -lh5- stream: the three code-length tables that
// precede every block, and the bit reader's slow paths.
#include <cstring>

#include "huf.h"

namespace archive {

unsigned char c_len[NC];
unsigned char pt_len[NPT];
std::uint16_t c_table[1U << CTABLEBITS];
// One pair of tables serves two codes in turn: start_block first fills pt_len and pt_table with
// the code that packs c_len, then overwrites them with the code for match distances.
std::uint16_t pt_table[1U << PTTABLEBITS];
std::uint16_t left[2 * NC - 1];
std::uint16_t right[2 * NC - 1];
std::uint16_t blocksize;
std::uint16_t c_fast[1U << CTABLEBITS];
std::uint16_t p_fast[1U << PTTABLEBITS];

std::uint64_t bitbuf;
unsigned bitcount;
const unsigned char* inptr = theIoBuffer;
const unsigned char* inend = theIoBuffer;

namespace {

// Stages the next compressed bytes of the member, never more than
// `compsize`. False when the member's bytes are used up.
bool fill_input() {
    std::size_t want = compsize < IOBUFSIZ ? compsize : IOBUFSIZ;
    if (want == 0)
        return false;
    std::size_t got = std::fread(theIoBuffer, 1, want, arcfile);
    // A short archive ends the member's bytes; the rest reads as zeros.
    compsize = got == want ? compsize - static_cast<std::uint32_t>(got) : 0;
    inptr = theIoBuffer;
    inend = theIoBuffer + got;
    return got != 0;
}

// Repacks a direct table so that one lookup yields symbol and code length. Symbol 65 with an 8-bit
// code becomes 65 | 8 << 10 = 8257. An entry of nchar or more is a tree node, not a symbol, and
// becomes FAST_TREE.
void make_fast(const std::uint16_t* table, const unsigned char* len, unsigned nchar,
               std::uint16_t* fast, unsigned size) {
    for (unsigned k = 0; k < size; ++k) {
        const unsigned symbol = table[k];
        fast[k] =
            symbol < nchar ? static_cast<std::uint16_t>(symbol | len[symbol] << 10) : FAST_TREE;
    }
}

} // namespace

// compsize and arcfile must already belong to the member, since the refill here reads its first
// bytes. Equal pointers mark the staging buffer as empty and drop whatever an earlier member left.
void init_getbits() {
    bitbuf = 0;
    bitcount = 0;
    inptr = inend = theIoBuffer;
    refill();
}

// Tops the buffer up bytewise where fewer than eight staged bytes remain. Each byte lands just
// below the valid bits: with 20 of them it is shifted left by 36.
void refill_slow() {
    while (bitcount <= 56) {
        if (inptr == inend) {
            if (!fill_input()) {
                // Past the member's bytes: zero bits, as many as asked for.
                bitcount = 64;
                return;
            }
            if (inend - inptr >= 8) {
                refill();
                return;
            }
        }
        bitbuf |= std::uint64_t{*inptr++} << (56 - bitcount);
        bitcount += 8;
    }
}

void huf_decode_start() {
    init_getbits();
    blocksize = 0;
}

void read_pt_len(int nn, int nbit, int i_special) {
    int n = static_cast<int>(getbits(static_cast<unsigned>(nbit)));
    if (n == 0) {
        // A count of zero means that the code has a single symbol. Every table entry then names
        // it, and its zero length makes each lookup consume no bits.
        unsigned c = getbits(static_cast<unsigned>(nbit));
        if (c >= static_cast<unsigned>(nn))
            error(ArFault::BadTable, "Bad table");
        std::memset(pt_len, 0, static_cast<std::size_t>(nn));
        for (auto& entry : pt_table)
            entry = static_cast<std::uint16_t>(c);
        return;
    }
    if (n > nn)
        error(ArFault::BadTable, "Bad table");
    int i = 0;
    while (i < n) {
        // Lengths 0 to 6 take three bits. From 7 on, each further 1 bit adds one and a 0 ends the
        // run: 11110 is length 8 and takes 8 - 3 = 5 bits.
        unsigned bits = peekbits16();
        unsigned c = bits >> 13;
        if (c == 7) {
            unsigned mask = 1U << 12;
            while (bits & mask) {
                mask >>= 1;
                ++c;
            }
            if (c > 16)
                error(ArFault::BadTable, "Bad table");
        }
        fillbuf(c < 7 ? 3 : c - 3);
        pt_len[i++] = static_cast<unsigned char>(c);
        // After the third length of the first code, two bits tell how many zero lengths follow.
        // The distance code passes -1, which i never equals.
        if (i == i_special) {
            int zeros = static_cast<int>(getbits(2));
            while (--zeros >= 0 && i < nn)
                pt_len[i++] = 0;
        }
    }
    while (i < nn)
        pt_len[i++] = 0;
    make_table(nn, pt_len, PTTABLEBITS, pt_table);
}

void read_c_len() {
    unsigned n = getbits(CBIT);
    if (n == 0) {
        unsigned c = getbits(CBIT);
        if (c >= NC)
            error(ArFault::BadTable, "Bad table");
        std::memset(c_len, 0, sizeof c_len);
        for (auto& entry : c_table)
            entry = static_cast<std::uint16_t>(c);
        return;
    }
    if (n > NC)
        error(ArFault::BadTable, "Bad table");
    unsigned i = 0;
    while (i < n) {
        // Eight bits index the table; a value of NT or more is a tree node, followed from the
        // ninth bit down to a symbol.
        unsigned c = pt_table[peekbits16() >> 8];
        if (c >= NT) {
            unsigned mask = 1U << 7;
            do {
                c = (peekbits16() & mask) ? right[c] : left[c];
                mask >>= 1;
            } while (c >= NT);
        }
        fillbuf(pt_len[c]);
        // Symbols 0 to 2 are runs of zero lengths: one, 3 to 18, or 20 to 531. Symbol 1 followed
        // by 0101 clears 8 entries. Larger symbols stand for a length two below their value.
        if (c <= 2) {
            unsigned zeros = c == 0 ? 1 : c == 1 ? getbits(4) + 3 : getbits(CBIT) + 20;
            if (zeros > n - i)
                error(ArFault::BadTable, "Bad table");
            std::memset(c_len + i, 0, zeros);
            i += zeros;
        } else {
            c_len[i++] = static_cast<unsigned char>(c - 2);
        }
    }
    std::memset(c_len + i, 0, NC - i);
    make_table(NC, c_len, CTABLEBITS, c_table);
}

// The order is that of the stream, and read_c_len needs the first pt tables before the second
// read_pt_len replaces them.
void start_block() {
    blocksize = static_cast<std::uint16_t>(getbits(16));
    read_pt_len(NT, TBIT, 3);
    read_c_len();
    read_pt_len(NP, PBIT, -1);
    make_fast(c_table, c_len, NC, c_fast, 1U << CTABLEBITS);
    make_fast(pt_table, pt_len, NP, p_fast, 1U << PTTABLEBITS);
}

} // namespace archive
