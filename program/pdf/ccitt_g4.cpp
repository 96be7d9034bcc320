#include "ccitt_g4.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace zorvan {

namespace {

// The run-length codes of T.4, as bit strings: terminating codes for runs
// of 0 to 63, make-up codes for multiples of 64 up to 1728, and the
// extended make-up codes up to 2560 both colours share.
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

// The modes of the two-dimensional coding.
constexpr std::string_view kPass = "0001";
constexpr std::string_view kHorizontal = "001";
constexpr std::string_view kVertical[7] = {"0000010", "000010", "010",    "1",
                                           "011",     "000011", "0000011"}; // a1 - b1 = -3..3
constexpr std::string_view kEndOfBlock = "000000000001000000000001";

class BitWriter {
public:
    void put(std::string_view code) {
        for (const char bit : code) {
            byte_ = static_cast<std::uint8_t>(byte_ << 1 | (bit == '1'));
            if (++bits_ == 8) {
                out_.push_back(byte_);
                byte_ = 0;
                bits_ = 0;
            }
        }
    }
    void run(int length, bool black) {
        const std::string_view* makeUp = black ? kBlackMakeUp : kWhiteMakeUp;
        const std::string_view* terminating = black ? kBlackTerminating : kWhiteTerminating;
        int rest = length;
        for (; rest >= 2560; rest -= 2560)
            put(kExtendedMakeUp[12]);
        const int sixtyFours = rest / 64;
        if (sixtyFours >= 28) // 1792 and more
            put(kExtendedMakeUp[sixtyFours - 28]);
        else if (sixtyFours > 0)
            put(makeUp[sixtyFours - 1]);
        put(terminating[rest % 64]);
    }
    std::vector<std::uint8_t> finish() {
        if (bits_ > 0)
            out_.push_back(static_cast<std::uint8_t>(byte_ << (8 - bits_)));
        return std::move(out_);
    }

private:
    std::vector<std::uint8_t> out_;
    std::uint8_t byte_ = 0;
    int bits_ = 0;
};

// The changing elements of a row: where a pixel differs in colour from the
// one before it (an imaginary white pixel before the first). The colour of
// element k is black for even k.
void changes(const std::uint8_t* row, int width, int blackBit, std::vector<int>& out) {
    out.clear();
    bool previous = false;
    for (int x = 0; x < width; ++x) {
        const bool black = ((row[x >> 3] >> (7 - (x & 7))) & 1) == blackBit;
        if (black != previous) {
            out.push_back(x);
            previous = black;
        }
    }
}

} // namespace

std::vector<std::uint8_t> ccittG4(const std::uint8_t* rows, int rowBytes, int width, int height,
                                  int blackBit) {
    BitWriter out;
    std::vector<int> reference;
    std::vector<int> coding;
    const auto at = [width](const std::vector<int>& line, std::size_t k) {
        return k < line.size() ? line[k] : width;
    };
    for (int y = 0; y < height; ++y) {
        changes(rows + static_cast<std::size_t>(y) * static_cast<std::size_t>(rowBytes), width,
                blackBit, coding);
        int a0 = -1;
        bool black = false;
        while (a0 < width) {
            const auto next = static_cast<std::size_t>(
                std::upper_bound(coding.begin(), coding.end(), a0) - coding.begin());
            const int a1 = at(coding, next);
            auto k = static_cast<std::size_t>(
                std::upper_bound(reference.begin(), reference.end(), a0) - reference.begin());
            if (k < reference.size() && (k % 2 == 0) == black)
                ++k; // b1 has the colour opposite to a0's
            const int b1 = at(reference, k);
            const int b2 = at(reference, k + 1);
            if (b2 < a1) {
                out.put(kPass);
                a0 = b2;
            } else if (std::abs(a1 - b1) <= 3) {
                out.put(kVertical[a1 - b1 + 3]);
                a0 = a1;
                black = !black;
            } else {
                const int a2 = at(coding, next + 1);
                out.put(kHorizontal);
                out.run(a1 - std::max(a0, 0), black);
                out.run(a2 - a1, !black);
                a0 = a2;
            }
        }
        std::swap(reference, coding);
    }
    out.put(kEndOfBlock);
    return out.finish();
}

} // namespace zorvan
