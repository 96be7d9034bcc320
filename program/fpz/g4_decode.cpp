#include "g4_decode.h"

#include <array>
#include <cstring>
#include <string_view>
#include <vector>

#include "ccitt_codes.h"

namespace zorvan {

namespace {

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
            enter(white, kRunBits, ccitt::kWhiteTerminating[run], run);
            enter(black, kRunBits, ccitt::kBlackTerminating[run], run);
        }
        for (int k = 0; k < 27; ++k) {
            enter(white, kRunBits, ccitt::kWhiteMakeUp[k], 64 * (k + 1));
            enter(black, kRunBits, ccitt::kBlackMakeUp[k], 64 * (k + 1));
        }
        for (int k = 0; k < 13; ++k) {
            enter(white, kRunBits, ccitt::kExtendedMakeUp[k], 1792 + 64 * k);
            enter(black, kRunBits, ccitt::kExtendedMakeUp[k], 1792 + 64 * k);
        }
        enter(mode, kModeBits, ccitt::kPass, kPass);
        enter(mode, kModeBits, ccitt::kHorizontal, kHorizontal);
        for (int d = -3; d <= 3; ++d)
            enter(mode, kModeBits, ccitt::kVertical[d + 3], d);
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
