// Our own -lh5- encoder for the distribution's archives: LZSS over an
// 8192-byte window (hash chains, one step of lazy matching) with static
// Huffman codes sent at the start of every block. The byte layout is
// described in docs/archive-format.md.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace lh5 {

// One step of the LZSS parse: a literal byte (length 0) or a match of
// `length` (3..256) bytes starting `distance` (1..window) bytes back.
struct Token {
    std::uint16_t length = 0;
    std::uint16_t value = 0; // the literal byte, or the distance of a match
    static Token literal(unsigned char byte) { return {0, byte}; }
    static Token match(unsigned length, unsigned distance) {
        return {static_cast<std::uint16_t>(length), static_cast<std::uint16_t>(distance)};
    }
};

// What the last encode produced; tests use it to show which paths ran.
struct EncodeStats {
    unsigned blocks = 0;
    unsigned maxCharCodeLength = 0;     // 0 when every block had one symbol
    unsigned maxPositionCodeLength = 0; // 0 when every block had one position
    bool singleCharBlock = false;
    bool singlePositionBlock = false;
};

inline constexpr unsigned kDicBits = 13; // -lh5-; 12 gives -lh4-
inline constexpr unsigned kMaxBlockSymbols = 0x4000;

// Finds matches in `data` within a window of 2^dicbits bytes.
std::vector<Token> parse(std::span<const unsigned char> data, unsigned dicbits = kDicBits);

// Codes the tokens, `blockSymbols` per block, as an -lh5- stream.
std::vector<unsigned char> encodeTokens(std::span<const Token> tokens,
                                        unsigned blockSymbols = kMaxBlockSymbols,
                                        EncodeStats* stats = nullptr);

// parse + encodeTokens.
std::vector<unsigned char> encode(std::span<const unsigned char> data, unsigned dicbits = kDicBits,
                                  EncodeStats* stats = nullptr);

// The bytes the tokens stand for (a reference for tests).
std::vector<unsigned char> expand(std::span<const Token> tokens);

// CRC-16 of the LHA format (reflected polynomial 0xA001, start 0, no final
// XOR), computed bit by bit, independently of the reader's tables.
std::uint16_t crc16(std::span<const unsigned char> data, std::uint16_t crc = 0);

} // namespace lh5
