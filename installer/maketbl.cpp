// Builds the lookup tables of a canonical Huffman code from its code
// lengths: codes up to `tablebits` long resolve with one lookup, longer ones
// continue in a binary tree whose nodes are numbered from `nchar` up.
#include <cstring>

#include "huf.h"

namespace archive {

void make_table(int nchar, const unsigned char* bitlen, int tablebits, std::uint16_t* table) {
    std::uint32_t count[17] = {};
    std::uint32_t weight[17];
    std::uint32_t start[18];

    for (int ch = 0; ch < nchar; ++ch) {
        if (bitlen[ch] > 16)
            error(ArFault::BadTable, "Bad table");
        ++count[bitlen[ch]];
    }
    start[1] = 0;
    for (int k = 1; k <= 16; ++k)
        start[k + 1] = start[k] + (count[k] << (16 - k));
    // The lengths must form exactly a complete prefix code; anything else
    // would fill the table past its end or leave entries undefined.
    if (start[17] != (1U << 16))
        error(ArFault::BadTable, "Bad table");

    const int jutbits = 16 - tablebits;
    for (int k = 1; k <= tablebits; ++k) {
        start[k] >>= jutbits;
        weight[k] = 1U << (tablebits - k);
    }
    for (int k = tablebits + 1; k <= 16; ++k)
        weight[k] = 1U << (16 - k);

    const std::uint32_t tablesize = 1U << tablebits;
    std::uint32_t first = start[tablebits + 1] >> jutbits;
    if (first < tablesize)
        std::memset(table + first, 0, (tablesize - first) * sizeof *table);

    std::uint32_t avail = static_cast<std::uint32_t>(nchar);
    const std::uint32_t mask = 1U << (15 - tablebits);
    for (int ch = 0; ch < nchar; ++ch) {
        const int len = bitlen[ch];
        if (len == 0)
            continue;
        const std::uint32_t nextcode = start[len] + weight[len];
        if (len <= tablebits) {
            for (std::uint32_t i = start[len]; i < nextcode; ++i)
                table[i] = static_cast<std::uint16_t>(ch);
        } else {
            std::uint32_t k = start[len];
            std::uint16_t* p = &table[k >> jutbits];
            for (int i = len - tablebits; i != 0; --i) {
                if (*p == 0) {
                    if (avail >= 2 * NC - 1)
                        error(ArFault::BadTable, "Bad table");
                    right[avail] = left[avail] = 0;
                    *p = static_cast<std::uint16_t>(avail++);
                }
                p = (k & mask) ? &right[*p] : &left[*p];
                k <<= 1;
            }
            *p = static_cast<std::uint16_t>(ch);
        }
        start[len] = nextcode;
    }
}

} // namespace archive
