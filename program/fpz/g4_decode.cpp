#include "g4_decode.h"

#include <array>
#include <cstring>
#include <string_view>
#include <vector>

namespace zorvan {

namespace {

// The run-length codes of T.4 as bit strings, as the encoder writes them:
// terminating codes for runs of 0 to 63, make-up codes for multiples of 64
// up to 1728, and the extended make-up codes from 1792 to 2560 both colours
// share.
constexpr std::string_view kWhiteTerminating[64] = {
    "00110101", "000111",   "0111",     "1000",     "1011",     "1100",     "1110",     "1111",
    "10011",    "10100",    "00111",    "01000",    "001000",   "000011",   "110100",   "110101",
    "101010",   "101011",   "0100111",  "0001100",  "0001000",  "0010111",  "0000011",  "0000100",
    "0101000",  "0101011",  "0010011",  "0100100",  "0011000",  "00000010", "00000011", "00011010",
    "00011011", "00010010", "00010011", "00010100", "00010101", "00010110", "00010111", "00101000",
    "00101001", "00101010", "00101011", "00101100", "00101101", "00000100", "00000101", "00001010",
    "00001011", "01010010", "01010011", "01010100", "01010101", "00100100", "00100101", "01011000",
    "01011001", "01011010", "01011011", "01001010", "01001011", "00110010", "00110011", "00110100"};
constexpr std::string_view kWhiteMakeUp[27] = {
    "11011",     "10010",     "010111",    "0110111",   "00110110",  "00110111",  "01100100",
    "01100101",  "01101000",  "01100111",  "011001100", "011001101", "011010010", "011010011",
    "011010100", "011010101", "011010110", "011010111", "011011000", "011011001", "011011010",
    "011011011", "010011000", "010011001", "010011010", "011000",    "010011011"};
constexpr std::string_view kBlackTerminating[64] = {
    "0000110111",   "010",          "11",           "10",           "011",          "0011",
    "0010",         "00011",        "000101",       "000100",       "0000100",      "0000101",
    "0000111",      "00000100",     "00000111",     "000011000",    "0000010111",   "0000011000",
    "0000001000",   "00001100111",  "00001101000",  "00001101100",  "00000110111",  "00000101000",
    "00000010111",  "00000011000",  "000011001010", "000011001011", "000011001100", "000011001101",
    "000001101000", "000001101001", "000001101010", "000001101011", "000011010010", "000011010011",
    "000011010100", "000011010101", "000011010110", "000011010111", "000001101100", "000001101101",
    "000011011010", "000011011011", "000001010100", "000001010101", "000001010110", "000001010111",
    "000001100100", "000001100101", "000001010010", "000001010011", "000000100100", "000000110111",
    "000000111000", "000000100111", "000000101000", "000001011000", "000001011001", "000000101011",
    "000000101100", "000001011010", "000001100110", "000001100111"};
constexpr std::string_view kBlackMakeUp[27] = {
    "0000001111",    "000011001000",  "000011001001",  "000001011011",  "000000110011",
    "000000110100",  "000000110101",  "0000001101100", "0000001101101", "0000001001010",
    "0000001001011", "0000001001100", "0000001001101", "0000001110010", "0000001110011",
    "0000001110100", "0000001110101", "0000001110110", "0000001110111", "0000001010010",
    "0000001010011", "0000001010100", "0000001010101", "0000001011010", "0000001011011",
    "0000001100100", "0000001100101"};
constexpr std::string_view kExtendedMakeUp[13] = {
    "00000001000",  "00000001100",  "00000001101",  "000000010010", "000000010011",
    "000000010100", "000000010101", "000000010110", "000000010111", "000000011100",
    "000000011101", "000000011110", "000000011111"};

// The longest run code has 13 bits: a table of every 13-bit prefix decodes
// a run code with one look.
constexpr int kRunBits = 13;
// Mode codes have at most 7 bits.
constexpr int kModeBits = 7;

struct Code {
    std::int16_t value = -1; // run length, or mode; -1: no code starts so
    std::uint8_t length = 0;
};

enum Mode : std::int16_t { kPass = 100, kHorizontal = 101 }; // vertical modes: -3..3

template <std::size_t N>
void enter(std::array<Code, N>& table, int bits, std::string_view code, int value) {
    unsigned prefix = 0;
    for (const char bit : code)
        prefix = prefix << 1 | (bit == '1' ? 1u : 0u);
    const int free = bits - static_cast<int>(code.size());
    for (unsigned rest = 0; rest < 1u << free; ++rest)
        table[(prefix << free | rest) & (N - 1)] = {static_cast<std::int16_t>(value),
                                                    static_cast<std::uint8_t>(code.size())};
}

struct Tables {
    std::array<Code, 1u << kRunBits> white;
    std::array<Code, 1u << kRunBits> black;
    std::array<Code, 1u << kModeBits> mode;

    Tables() {
        for (int run = 0; run < 64; ++run) {
            enter(white, kRunBits, kWhiteTerminating[run], run);
            enter(black, kRunBits, kBlackTerminating[run], run);
        }
        for (int k = 0; k < 27; ++k) {
            enter(white, kRunBits, kWhiteMakeUp[k], 64 * (k + 1));
            enter(black, kRunBits, kBlackMakeUp[k], 64 * (k + 1));
        }
        for (int k = 0; k < 13; ++k) {
            enter(white, kRunBits, kExtendedMakeUp[k], 1792 + 64 * k);
            enter(black, kRunBits, kExtendedMakeUp[k], 1792 + 64 * k);
        }
        enter(mode, kModeBits, "0001", kPass);
        enter(mode, kModeBits, "001", kHorizontal);
        constexpr std::string_view kVertical[7] = {"0000010", "000010", "010",    "1",
                                                   "011",     "000011", "0000011"};
        for (int d = -3; d <= 3; ++d)
            enter(mode, kModeBits, kVertical[d + 3], d);
    }
};

const Tables& tables() {
    static const Tables kTables;
    return kTables;
}

// Bits of the stream, the first in the high bit of each byte; behind the
// end it reads zeros, which no code of a row begins with for long, and
// counts them, so that a stream cut short is found at its end.
class BitReader {
public:
    BitReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    unsigned peek(int count) {
        while (held_ < count) {
            const std::uint8_t byte = next_ < size_ ? data_[next_] : 0;
            ++next_;
            buffer_ = buffer_ << 8 | byte;
            held_ += 8;
        }
        return static_cast<unsigned>(buffer_ >> (held_ - count)) & ((1u << count) - 1);
    }
    void skip(int count) { held_ -= count; }
    // Whether the bits taken so far lie within the stream.
    bool within() const { return (next_ * 8 - static_cast<std::size_t>(held_)) <= size_ * 8; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t next_ = 0;
    std::uint64_t buffer_ = 0;
    int held_ = 0;
};

// One run of make-up codes ended by a terminating code; -1 for an unknown
// code or a run longer than `limit`.
int readRun(BitReader& bits, bool black, int limit) {
    const Code* table = black ? tables().black.data() : tables().white.data();
    int run = 0;
    for (;;) {
        const Code code = table[bits.peek(kRunBits)];
        if (code.value < 0)
            return -1;
        bits.skip(code.length);
        run += code.value;
        if (run > limit)
            return -1;
        if (code.value < 64)
            return run;
    }
}

// Sets the bits of pixels [from, to) of a row to 1.
void setRun(std::uint8_t* row, int from, int to) {
    while (from < to && (from & 7) != 0) {
        row[from >> 3] |= static_cast<std::uint8_t>(0x80u >> (from & 7));
        ++from;
    }
    const int whole = (to - from) >> 3;
    if (whole > 0) {
        std::memset(row + (from >> 3), 0xFF, static_cast<std::size_t>(whole));
        from += whole * 8;
    }
    for (; from < to; ++from)
        row[from >> 3] |= static_cast<std::uint8_t>(0x80u >> (from & 7));
}

// The changing elements of the row being decoded: where a pixel differs in
// colour from the one before it (element k is a change to black for even k).
// Changes at the row's end are no pixels and are not kept; two at the same
// place cancel.
bool addChange(std::vector<int>& line, int x, int width) {
    if (x > width)
        return false;
    if (x == width)
        return true;
    if (!line.empty() && line.back() >= x) {
        if (line.back() != x)
            return false;
        line.pop_back();
        return true;
    }
    line.push_back(x);
    return true;
}

} // namespace

bool decodeCcittG4(const std::uint8_t* data, std::size_t size, int width, int height,
                   std::uint8_t* rows, std::size_t rowBytes, int blackBit) {
    if (width < 0 || height < 0 || rowBytes < static_cast<std::size_t>(width + 7) / 8)
        return false;
    const Tables& table = tables();
    BitReader bits(data, size);
    std::vector<int> reference;
    std::vector<int> coding;
    const auto at = [width](const std::vector<int>& line, std::size_t k) {
        return k < line.size() ? line[k] : width;
    };
    for (int y = 0; y < height; ++y) {
        coding.clear();
        int a0 = -1;
        bool black = false;
        std::size_t k = 0; // the first change of the reference row right of a0
        while (a0 < width) {
            // b1: the first change of the reference row right of a0 to the
            // colour opposite a0's (changes alternate in colour, so it is
            // the first or the second right of a0); b2 the one behind it.
            while (k < reference.size() && reference[k] <= a0)
                ++k;
            std::size_t first = k;
            if (first < reference.size() && (first % 2 == 0) == black)
                ++first;
            const int b1 = at(reference, first);
            const int b2 = at(reference, first + 1);
            const Code mode = table.mode[bits.peek(kModeBits)];
            if (mode.length == 0)
                return false;
            bits.skip(mode.length);
            if (mode.value == kPass) {
                a0 = b2;
            } else if (mode.value == kHorizontal) {
                const int start = a0 < 0 ? 0 : a0;
                const int run1 = readRun(bits, black, width - start);
                if (run1 < 0)
                    return false;
                const int a1 = start + run1;
                const int run2 = readRun(bits, !black, width - a1);
                if (run2 < 0)
                    return false;
                const int a2 = a1 + run2;
                if (a2 <= a0 || !addChange(coding, a1, width) || !addChange(coding, a2, width))
                    return false;
                a0 = a2;
            } else {
                const int a1 = b1 + mode.value;
                if (a1 < 0 || a1 <= a0 || !addChange(coding, a1, width))
                    return false;
                a0 = a1;
                black = !black;
            }
        }
        std::uint8_t* row = rows + static_cast<std::size_t>(y) * rowBytes;
        std::memset(row, 0, rowBytes);
        for (std::size_t c = 0; c < coding.size(); c += 2)
            setRun(row, coding[c], at(coding, c + 1));
        if (blackBit == 0) {
            for (int x = 0; x < width / 8; ++x)
                row[x] = static_cast<std::uint8_t>(~row[x]);
            for (int x = width / 8 * 8; x < width; ++x)
                row[x >> 3] ^= static_cast<std::uint8_t>(0x80u >> (x & 7));
        }
        std::swap(reference, coding);
    }
    return bits.within();
}

} // namespace zorvan
