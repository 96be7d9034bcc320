/*
 * Turns each row of pixels into the list of columns where its colour changes, then codes those
 * positions against the list of the row above. BitWriter gathers the code words bit by bit into
 * bytes, high bit first. ccittG4 walks a row from a0 to the width, taking pass, vertical or
 * horizontal mode at each step, and then keeps the row's list as the reference for the next row.
 */
#include "ccitt_g4.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "ccitt_codes.h"

namespace zorvan {

namespace {

using namespace ccitt;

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
    // Splits a run into multiples of 64 and a remainder: 200 becomes makeUp[2] for 192, then
    // terminating[8]. The terminating code is written even for a remainder of 0, since it is what
    // ends a run.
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
    // Fills the last byte with zero bits on the right and gives the buffer away, so the writer is
    // spent afterwards.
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
    // Past a row's last change its end stands in for one, so a0 reaches width and the loop ends.
    const auto at = [width](const std::vector<int>& line, std::size_t k) {
        return k < line.size() ? line[k] : width;
    };
    for (int y = 0; y < height; ++y) {
        changes(rows + static_cast<std::size_t>(y) * static_cast<std::size_t>(rowBytes), width,
                blackBit, coding);
        // Starting before the first pixel lets upper_bound find a change at column 0.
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
                // A pass moves a0 below b2 without a change of colour, so black stays as it is.
                out.put(kPass);
                a0 = b2;
            } else if (std::abs(a1 - b1) <= 3) {
                out.put(kVertical[a1 - b1 + 3]);
                a0 = a1;
                black = !black;
            } else {
                const int a2 = at(coding, next + 1);
                out.put(kHorizontal);
                // Without max, the start at -1 would make the row's first run one pixel too long.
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
