/*
 * Compresses bytes in two stages. parse turns the data into literal and match tokens; encodeTokens
 * cuts these into blocks and hands each to encodeBlock, which counts symbols, derives Huffman
 * codes and writes the code lengths followed by the coded tokens. One BitWriter runs through all
 * blocks, so a block may start in the middle of a byte. Code lengths are themselves Huffman coded,
 * so codeLengths and canonicalCodes serve up to three codes per block. expand reverses parse alone
 * and never sees the bit stream.
 */
#include "lh5encode.h"

#include <algorithm>
#include <array>
#include <functional>
#include <queue>
#include <stdexcept>

namespace lh5 {

namespace {

constexpr unsigned MAXMATCH = 256;
constexpr unsigned THRESHOLD = 3;
// 256 literals and 254 match lengths (3 to 256) share one code, so a decoder can tell them apart
// by the symbol alone.
constexpr unsigned NC = 255 + MAXMATCH + 2 - THRESHOLD; // 510
constexpr unsigned CBIT = 9;
// In the 8192-byte window distance - 1 is at most 8191, which has 13 bits, so the symbols are 0 to
// 13.
constexpr unsigned NP = 14;
constexpr unsigned PBIT = 4;
// Symbols 0 to 2 stand for zero lengths and 3 to 18 for the lengths 1 to 16.
constexpr unsigned NT = 19;
constexpr unsigned TBIT = 5;
constexpr unsigned MAXCODE = 16;

constexpr unsigned HASHBITS = 15;
// Limits the candidates tried at each position, so that very repetitive data does not make the
// search slow; a longer match further down the chain may be missed.
constexpr int MAXCHAIN = 128;

// Packs bits into bytes, highest bit first. Between calls fewer than 8 bits are pending in the low
// end of acc_; older bits above them are already written and drop out in the cast to a byte.
class BitWriter {
public:
    void put(unsigned n, unsigned value) {
        if (n == 0)
            return;
        acc_ = (acc_ << n) | (value & ((1U << n) - 1));
        count_ += n;
        while (count_ >= 8) {
            count_ -= 8;
            out_.push_back(static_cast<unsigned char>(acc_ >> count_));
        }
    }
    // Fills the last byte with zero bits and gives the buffer away, so it belongs after the last
    // put.
    std::vector<unsigned char> finish() {
        if (count_ > 0)
            out_.push_back(static_cast<unsigned char>(acc_ << (8 - count_)));
        count_ = 0;
        return std::move(out_);
    }

private:
    std::uint64_t acc_ = 0;
    unsigned count_ = 0;
    std::vector<unsigned char> out_;
};

// Huffman code lengths of at most MAXCODE bits for the symbols with a
// nonzero frequency (at least two). Too deep a tree is rebuilt from halved
// frequencies, which keeps the code complete.
std::vector<unsigned char> codeLengths(std::vector<std::uint32_t> freq) {
    const std::size_t n = freq.size();
    for (;;) {
        using Node = std::pair<std::uint64_t, unsigned>; // weight, node
        std::priority_queue<Node, std::vector<Node>, std::greater<>> heap;
        // Leaves have the numbers 0 to n - 1, and joined nodes are numbered upwards from n.
        std::vector<unsigned> parent(2 * n, 0);
        for (unsigned s = 0; s < n; ++s)
            if (freq[s] != 0)
                heap.push({freq[s], s});
        unsigned next = static_cast<unsigned>(n);
        while (heap.size() > 1) {
            Node a = heap.top();
            heap.pop();
            Node b = heap.top();
            heap.pop();
            parent[a.second] = parent[b.second] = next;
            heap.push({a.first + b.first, next++});
        }
        const unsigned root = next - 1;
        std::vector<unsigned char> depth(2 * n, 0);
        std::vector<unsigned char> len(n, 0);
        unsigned deepest = 0;
        // A parent always has a higher number than its children, so counting down from the root
        // finds each parent's depth already set.
        for (unsigned node = root; node-- > n;)
            depth[node] = static_cast<unsigned char>(depth[parent[node]] + 1);
        for (unsigned s = 0; s < n; ++s) {
            if (freq[s] == 0)
                continue;
            len[s] = static_cast<unsigned char>(depth[parent[s]] + 1);
            deepest = std::max<unsigned>(deepest, len[s]);
        }
        if (deepest <= MAXCODE)
            return len;
        // Halving evens out the weights, and the minimum of 1 keeps every used symbol in the code.
        // Weights 1 and 3 both become 1. At worst all weights reach 1, and the tree is then far
        // flatter than 16 levels, so the loop ends.
        for (auto& f : freq)
            if (f != 0)
                f = std::max<std::uint32_t>(1, f >> 1);
    }
}

// Canonical codes in the order the decoder's table builder assigns them:
// by length, then by symbol.
std::vector<std::uint16_t> canonicalCodes(const std::vector<unsigned char>& len) {
    std::array<unsigned, MAXCODE + 2> count{};
    for (unsigned char l : len)
        ++count[l];
    // Unused symbols have length 0 and must not take up code space.
    count[0] = 0;
    std::array<unsigned, MAXCODE + 2> next{};
    unsigned code = 0;
    for (unsigned l = 1; l <= MAXCODE; ++l) {
        // The first code of a length follows the last one of the length before, with a zero bit
        // added. Lengths 2, 1, 3, 3 for symbols 0 to 3 give the codes 10, 0, 110 and 111.
        code = (code + count[l - 1]) << 1;
        next[l] = code;
    }
    std::vector<std::uint16_t> codes(len.size(), 0);
    for (std::size_t s = 0; s < len.size(); ++s)
        if (len[s] != 0)
            codes[s] = static_cast<std::uint16_t>(next[len[s]]++);
    return codes;
}

// The number of significant bits in p: 5 gives 3, 8191 gives 13. Zero is handled apart because
// __builtin_clz is undefined for it.
unsigned positionSymbol(unsigned p) {
    return p == 0 ? 0 : 32 - __builtin_clz(p);
}

// Leaves *only untouched when no symbol is used, so callers set it to 0 first. With several used
// symbols it ends up as the last one.
unsigned usedSymbols(const std::vector<std::uint32_t>& freq, unsigned* only) {
    unsigned used = 0;
    for (unsigned s = 0; s < freq.size(); ++s) {
        if (freq[s] != 0) {
            ++used;
            *only = s;
        }
    }
    return used;
}

// Code lengths of the code-length and position codes: 3 bits up to 6,
// longer ones as ones ended by a zero; after index `special` a 2-bit count
// of following zero lengths.
void writePtLen(BitWriter& out, const std::vector<unsigned char>& len, unsigned nbit, int special) {
    unsigned n = static_cast<unsigned>(len.size());
    // Trailing zero lengths are not sent; the count n tells where the list stops.
    while (n > 0 && len[n - 1] == 0)
        --n;
    out.put(nbit, n);
    unsigned i = 0;
    while (i < n) {
        unsigned k = len[i++];
        if (k <= 6)
            out.put(3, k);
        else
            out.put(k - 3, (1U << (k - 3)) - 2);
        // i is already past the length just written, so 3 means after the third one. The position
        // code passes -1, which never matches.
        if (static_cast<int>(i) == special) {
            unsigned zeros = 0;
            while (zeros < 3 && i + zeros < n && len[i + zeros] == 0)
                ++zeros;
            out.put(2, zeros);
            i += zeros;
        }
    }
}

// Walks the character code lengths as the code-length code sees them: a
// length L as symbol L+2, runs of zeros as symbols 0, 1 (+4 bits), 2 (+9).
template <typename Emit>
void walkCharLengths(const std::vector<unsigned char>& cLen, unsigned n, Emit emit) {
    unsigned i = 0;
    while (i < n) {
        unsigned k = cLen[i++];
        if (k != 0) {
            emit(k + 2, 0, 0);
            continue;
        }
        unsigned zeros = 1;
        while (i < n && cLen[i] == 0) {
            ++i;
            ++zeros;
        }
        if (zeros <= 2) {
            for (unsigned z = 0; z < zeros; ++z)
                emit(0, 0, 0);
        } else if (zeros <= 18) {
            emit(1, 4, zeros - 3);
        } else if (zeros == 19) {
            // A run of 19 fits neither symbol 1 (3 to 18 zeros) nor symbol 2 (20 and more), so it
            // is sent as 1 + 18.
            emit(0, 0, 0);
            emit(1, 4, 15);
        } else {
            emit(2, CBIT, zeros - 20);
        }
    }
}

// Writes one block in the order a decoder needs it: token count, code-length code, character code
// lengths, position code, tokens. The tables can only be written after all tokens are counted, so
// the tokens are walked twice.
void encodeBlock(BitWriter& out, std::span<const Token> tokens, EncodeStats& stats) {
    std::vector<std::uint32_t> cFreq(NC, 0);
    std::vector<std::uint32_t> pFreq(NP, 0);
    for (const Token& t : tokens) {
        if (t.length == 0) {
            ++cFreq[t.value];
        } else {
            // Length 3 becomes symbol 256 and length 256 symbol 509, the last one.
            ++cFreq[t.length + 256 - THRESHOLD];
            ++pFreq[positionSymbol(t.value - 1U)];
        }
    }
    out.put(16, static_cast<unsigned>(tokens.size()));
    ++stats.blocks;

    unsigned cOnly = 0;
    std::vector<unsigned char> cLen(NC, 0);
    std::vector<std::uint16_t> cCode(NC, 0);
    if (usedSymbols(cFreq, &cOnly) <= 1) {
        // A code with a single symbol is sent as count 0 and the symbol itself. cLen stays all
        // zero, so the tokens below add no bits for it.
        out.put(TBIT, 0);
        out.put(TBIT, 0);
        out.put(CBIT, 0);
        out.put(CBIT, cOnly);
        stats.singleCharBlock = true;
    } else {
        cLen = codeLengths(cFreq);
        cCode = canonicalCodes(cLen);
        for (unsigned char l : cLen)
            stats.maxCharCodeLength = std::max<unsigned>(stats.maxCharCodeLength, l);
        unsigned n = NC;
        while (cLen[n - 1] == 0)
            --n;
        std::vector<std::uint32_t> tFreq(NT, 0);
        // Counts with the same walk that writes the lengths below; the two must yield the same
        // symbols, or one would be written without a code.
        walkCharLengths(cLen, n, [&](unsigned sym, unsigned, unsigned) { ++tFreq[sym]; });
        unsigned tOnly = 0;
        std::vector<unsigned char> tLen(NT, 0);
        std::vector<std::uint16_t> tCode(NT, 0);
        if (usedSymbols(tFreq, &tOnly) <= 1) {
            out.put(TBIT, 0);
            out.put(TBIT, tOnly);
        } else {
            tLen = codeLengths(tFreq);
            tCode = canonicalCodes(tLen);
            writePtLen(out, tLen, TBIT, 3);
        }
        out.put(CBIT, n);
        walkCharLengths(cLen, n, [&](unsigned sym, unsigned extraBits, unsigned extra) {
            out.put(tLen[sym], tCode[sym]);
            out.put(extraBits, extra);
        });
    }

    unsigned pOnly = 0;
    std::vector<unsigned char> pLen(NP, 0);
    std::vector<std::uint16_t> pCode(NP, 0);
    // Also true for a block without matches, where pOnly is still 0.
    if (usedSymbols(pFreq, &pOnly) <= 1) {
        out.put(PBIT, 0);
        out.put(PBIT, pOnly);
        stats.singlePositionBlock = true;
    } else {
        pLen = codeLengths(pFreq);
        pCode = canonicalCodes(pLen);
        for (unsigned char l : pLen)
            stats.maxPositionCodeLength = std::max<unsigned>(stats.maxPositionCodeLength, l);
        writePtLen(out, pLen, PBIT, -1);
    }

    for (const Token& t : tokens) {
        if (t.length == 0) {
            out.put(cLen[t.value], cCode[t.value]);
            continue;
        }
        unsigned c = t.length + 256 - THRESHOLD;
        out.put(cLen[c], cCode[c]);
        unsigned p = t.value - 1U;
        unsigned sym = positionSymbol(p);
        out.put(pLen[sym], pCode[sym]);
        // The symbol implies the top bit of p, so only the bits below it follow: distance 6 has p
        // = 5, symbol 3 and the two extra bits 01. Symbols 0 and 1 already give p exactly.
        if (sym > 1)
            out.put(sym - 1, p - (1U << (sym - 1)));
    }
}

} // namespace

std::vector<Token> parse(std::span<const unsigned char> data, unsigned dicbits) {
    const std::size_t n = data.size();
    const std::size_t window = std::size_t{1} << dicbits;
    // head holds the newest position for each hash and prev the one before it with the same hash;
    // -1 ends a chain.
    std::vector<std::int32_t> head(std::size_t{1} << HASHBITS, -1);
    std::vector<std::int32_t> prev(n, -1);
    auto hash = [&](std::size_t pos) {
        return ((static_cast<unsigned>(data[pos]) << 10) ^
                (static_cast<unsigned>(data[pos + 1]) << 5) ^ data[pos + 2]) &
               ((1U << HASHBITS) - 1);
    };
    auto insert = [&](std::size_t pos) {
        // The hash reads three bytes, so the last two positions are never entered.
        if (pos + THRESHOLD > n)
            return;
        unsigned h = hash(pos);
        prev[pos] = head[h];
        head[h] = static_cast<std::int32_t>(pos);
    };
    struct Match {
        unsigned length = 0;
        unsigned distance = 0;
    };
    // Returns the longest match at pos among the candidates tried, or length 0. Candidates come
    // nearest first and only a longer one replaces the best, so ties keep the shorter distance. A
    // match may run on into pos itself, which makes repeats with distance 1 possible.
    auto find = [&](std::size_t pos) {
        Match best;
        if (n - pos < THRESHOLD)
            return best;
        const unsigned limit = static_cast<unsigned>(std::min<std::size_t>(MAXMATCH, n - pos));
        std::int32_t cand = head[hash(pos)];
        for (int chain = 0;
             cand >= 0 && pos - static_cast<std::size_t>(cand) <= window && chain < MAXCHAIN;
             ++chain, cand = prev[static_cast<std::size_t>(cand)]) {
            const unsigned char* a = data.data() + cand;
            const unsigned char* b = data.data() + pos;
            // A candidate that differs at this byte cannot beat the best length. The index stays
            // inside the data, because the search stops once the best reaches limit.
            if (a[best.length] != b[best.length])
                continue;
            unsigned len = 0;
            while (len < limit && a[len] == b[len])
                ++len;
            if (len > best.length) {
                best = {len, static_cast<unsigned>(pos - static_cast<std::size_t>(cand))};
                if (len == limit)
                    break;
            }
        }
        // Different bytes can share a hash, so a candidate may agree in fewer than three bytes.
        if (best.length < THRESHOLD)
            best = {};
        return best;
    };

    std::vector<Token> tokens;
    std::size_t pos = 0;
    Match cur = find(0);
    while (pos < n) {
        if (cur.length == 0) {
            tokens.push_back(Token::literal(data[pos]));
            insert(pos);
            cur = find(++pos);
            continue;
        }
        insert(pos);
        // One step of lazy matching: if the next position has a longer match, this byte goes out
        // as a literal and that match is examined in turn. pos is inserted first so that the next
        // position can refer to it.
        Match next = pos + 1 < n ? find(pos + 1) : Match{};
        if (next.length > cur.length) {
            tokens.push_back(Token::literal(data[pos]));
            ++pos;
            cur = next;
            continue;
        }
        tokens.push_back(Token::match(cur.length, cur.distance));
        // Starts behind pos, which is already inserted; a second insert would link the position to
        // itself.
        for (std::size_t k = pos + 1; k < pos + cur.length; ++k)
            insert(k);
        pos += cur.length;
        cur = find(pos);
    }
    return tokens;
}

std::vector<unsigned char> encodeTokens(std::span<const Token> tokens, unsigned blockSymbols,
                                        EncodeStats* stats) {
    // The block's token count is a 16-bit field, and a size of 0 would never advance the loop. No
    // tokens at all give no blocks and an empty result.
    if (blockSymbols == 0 || blockSymbols > 0xFFFF)
        throw std::invalid_argument("block size");
    EncodeStats local;
    BitWriter out;
    for (std::size_t at = 0; at < tokens.size(); at += blockSymbols)
        encodeBlock(out,
                    tokens.subspan(at, std::min<std::size_t>(blockSymbols, tokens.size() - at)),
                    local);
    if (stats)
        *stats = local;
    return out.finish();
}

std::vector<unsigned char> encode(std::span<const unsigned char> data, unsigned dicbits,
                                  EncodeStats* stats) {
    std::vector<Token> tokens = parse(data, dicbits);
    return encodeTokens(tokens, kMaxBlockSymbols, stats);
}

std::vector<unsigned char> expand(std::span<const Token> tokens) {
    std::vector<unsigned char> out;
    for (const Token& t : tokens) {
        if (t.length == 0) {
            out.push_back(static_cast<unsigned char>(t.value));
            continue;
        }
        if (t.value == 0 || t.value > out.size())
            throw std::invalid_argument("match before the start");
        std::size_t from = out.size() - t.value;
        // Copies byte by byte because a match may overlap its own output: after "ab", length 4 at
        // distance 2 reads the bytes just added and gives "ababab".
        for (unsigned k = 0; k < t.length; ++k)
            out.push_back(out[from + k]);
    }
    return out;
}

// Since there is no final XOR, the result for one piece can be passed as crc for the next. The
// bytes of "123456789" give 0xBB3D.
std::uint16_t crc16(std::span<const unsigned char> data, std::uint16_t crc) {
    unsigned r = crc;
    for (unsigned char byte : data) {
        r ^= byte;
        for (int bit = 0; bit < 8; ++bit)
            r = (r & 1) ? (r >> 1) ^ 0xA001 : r >> 1;
    }
    return static_cast<std::uint16_t>(r);
}

} // namespace lh5
