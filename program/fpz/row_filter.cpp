/*
 * Filters pixel rows as PNG does and restores them. filterRows tries four filters on each row in
 * scratch memory, weighs them by the sum their loops return, and writes the cheapest behind a type
 * byte; unfilterRows reads that byte and reverses the filter. Byte arithmetic wraps modulo 256 in
 * both directions, so the subtraction is undone exactly. Neither function keeps state between
 * calls, so separate bands can be worked on at the same time in separate buffers.
 */
#include "row_filter.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace zorvan {

namespace {

// The values are stored in the stream as type bytes and also index the sums in filterRows, so
// their order must not change; kFilters is the count, 5.
enum Filter : std::uint8_t { kNone, kSub, kUp, kAverage, kPaeth, kFilters };

// Picks the neighbour nearest to left + up - upLeft. For 10, 20 and 12 the estimate is 18, the
// distances are 8, 2 and 6, and the result is 20. Ties go to left, then up; filterPaeth must break
// them the same way or the rows would not come back.
inline std::uint8_t paeth(int left, int up, int upLeft) {
    const int estimate = left + up - upLeft;
    const int toLeft = std::abs(estimate - left);
    const int toUp = std::abs(estimate - up);
    const int toUpLeft = std::abs(estimate - upLeft);
    if (toLeft <= toUp && toLeft <= toUpLeft)
        return static_cast<std::uint8_t>(left);
    return static_cast<std::uint8_t>(toUp <= toUpLeft ? up : upLeft);
}

// The heuristic's measure of one filtered byte: bytes near 0 or 256 count
// little.
inline unsigned cost(std::uint8_t byte) {
    // Read as signed, 250 is -6 and costs 6; the dearest byte is 128, which costs 128.
    const int value = static_cast<std::int8_t>(byte);
    return static_cast<unsigned>(value < 0 ? -value : value);
}

// Each filter in a loop of its own without branches on the filter or the
// row's start (the first pixel is done apart), so that the compiler can
// take many bytes a step: the choice filters a page four times over. The
// sums are those of the filtered bytes in 32 bits, exact for rows of up to
// 32 MB (beyond, the choice is merely worse).
struct Candidates {
    // One block holds the four filtered versions of the current row and is reused for the next
    // row.
    explicit Candidates(std::size_t stride) : bytes(4 * stride), stride(stride) {}
    // Sub takes the first slot and Paeth the fourth. kNone has no slot, so it must not be passed
    // here.
    std::uint8_t* of(Filter filter) { return bytes.data() + (filter - kSub) * stride; }
    std::vector<std::uint8_t> bytes;
    std::size_t stride;
};

// The stride must be at least bpp, since the first loop does not check for the row's end.
std::uint32_t filterSub(const std::uint8_t* row, std::size_t stride, std::size_t bpp,
                        std::uint8_t* out) {
    std::uint32_t sum = 0;
    for (std::size_t x = 0; x < bpp; ++x) {
        out[x] = row[x];
        sum += cost(out[x]);
    }
    for (std::size_t x = bpp; x < stride; ++x) {
        // The left neighbour comes from the unfiltered row, which is what the decoder has restored
        // by then. 3 after 5 gives 254, at a cost of 2.
        out[x] = static_cast<std::uint8_t>(row[x] - row[x - bpp]);
        sum += cost(out[x]);
    }
    return sum;
}

std::uint32_t filterUp(const std::uint8_t* row, const std::uint8_t* above, std::size_t stride,
                       std::uint8_t* out) {
    std::uint32_t sum = 0;
    for (std::size_t x = 0; x < stride; ++x) {
        out[x] = static_cast<std::uint8_t>(row[x] - above[x]);
        sum += cost(out[x]);
    }
    return sum;
}

std::uint32_t filterAverage(const std::uint8_t* row, const std::uint8_t* above, std::size_t stride,
                            std::size_t bpp, std::uint8_t* out) {
    std::uint32_t sum = 0;
    for (std::size_t x = 0; x < bpp; ++x) {
        // The missing left pixel counts as 0, so the average is half the byte above.
        out[x] = static_cast<std::uint8_t>(row[x] - above[x] / 2);
        sum += cost(out[x]);
    }
    for (std::size_t x = bpp; x < stride; ++x) {
        // The sum is taken in more than 8 bits before halving: 200 and 101 give 150, rounded down
        // as in unfilterRows.
        out[x] = static_cast<std::uint8_t>(row[x] -
                                           ((static_cast<unsigned>(row[x - bpp]) + above[x]) >> 1));
        sum += cost(out[x]);
    }
    return sum;
}

std::uint32_t filterPaeth(const std::uint8_t* row, const std::uint8_t* above, std::size_t stride,
                          std::size_t bpp, std::uint8_t* out) {
    std::uint32_t sum = 0;
    // Left and upper left are zeros: Paeth predicts the byte above.
    for (std::size_t x = 0; x < bpp; ++x) {
        out[x] = static_cast<std::uint8_t>(row[x] - above[x]);
        sum += cost(out[x]);
    }
    for (std::size_t x = bpp; x < stride; ++x) {
        const int left = row[x - bpp];
        const int up = above[x];
        const int upLeft = above[x - bpp];
        // The distances of left + up - upLeft to the three, as paeth() has them.
        const int toLeft = up > upLeft ? up - upLeft : upLeft - up;
        const int toUp = left > upLeft ? left - upLeft : upLeft - left;
        // The estimate less upLeft; for 10, 20 and 12 this is 6, as in paeth().
        const int both = left + up - 2 * upLeft;
        const int toUpLeft = both < 0 ? -both : both;
        const int nearer = toUp <= toUpLeft ? up : upLeft;
        const int predicted = toLeft <= toUp && toLeft <= toUpLeft ? left : nearer;
        out[x] = static_cast<std::uint8_t>(row[x] - predicted);
        sum += cost(out[x]);
    }
    return sum;
}

// The cost of leaving the row as it is, against which the four filters compete.
std::uint32_t sumOf(const std::uint8_t* bytes, std::size_t size) {
    std::uint32_t sum = 0;
    for (std::size_t x = 0; x < size; ++x)
        sum += cost(bytes[x]);
    return sum;
}

} // namespace

void filterRows(const std::uint8_t* rows, std::size_t stride, std::size_t height, int pixelBytes,
                std::uint8_t* out, bool adaptive) {
    const std::size_t bpp = static_cast<std::size_t>(pixelBytes);
    const std::vector<std::uint8_t> zeros(adaptive ? stride : 0, 0);
    Candidates candidates(adaptive ? stride : 0);
    for (std::size_t y = 0; y < height; ++y) {
        const std::uint8_t* row = rows + y * stride;
        // Output rows are one byte longer than input rows: with a stride of 4, row 2 starts at
        // byte 8 of the input and byte 10 of the output.
        std::uint8_t* target = out + y * (stride + 1);
        target[0] = kNone;
        if (!adaptive) {
            std::memcpy(target + 1, row, stride);
            continue;
        }
        // Prediction uses the original row above, not its filtered form, so `out` must not overlap
        // `rows`.
        const std::uint8_t* above = y > 0 ? row - stride : zeros.data();
        const std::uint32_t sums[kFilters] = {
            sumOf(row, stride),
            filterSub(row, stride, bpp, candidates.of(kSub)),
            filterUp(row, above, stride, candidates.of(kUp)),
            filterAverage(row, above, stride, bpp, candidates.of(kAverage)),
            filterPaeth(row, above, stride, bpp, candidates.of(kPaeth)),
        };
        // The first of the smallest, none before the others.
        std::uint8_t best = kNone;
        // Sums of 90, 70, 70, 85 and 95 choose Sub: an equal sum does not displace an earlier
        // filter.
        for (std::uint8_t f = kSub; f < kFilters; ++f)
            if (sums[f] < sums[best])
                best = f;
        target[0] = best;
        std::memcpy(target + 1, best == kNone ? row : candidates.of(static_cast<Filter>(best)),
                    stride);
    }
}

bool unfilterRows(const std::uint8_t* filtered, std::size_t stride, std::size_t height,
                  int pixelBytes, std::uint8_t* rows) {
    const std::size_t bpp = static_cast<std::size_t>(pixelBytes);
    const std::vector<std::uint8_t> zeros(stride, 0);
    for (std::size_t y = 0; y < height; ++y) {
        const std::uint8_t* in = filtered + y * (stride + 1);
        std::uint8_t* row = rows + y * stride;
        // This is the row restored in the previous pass, so rows must be decoded from the top
        // down.
        const std::uint8_t* above = y > 0 ? row - stride : zeros.data();
        const std::uint8_t filter = in[0];
        ++in;
        switch (filter) {
        case kNone:
            std::memcpy(row, in, stride);
            break;
        case kSub:
            // Must run from left to right: row[x - bpp] has to be restored before it is added.
            for (std::size_t x = 0; x < stride; ++x)
                row[x] = static_cast<std::uint8_t>(in[x] + (x >= bpp ? row[x - bpp] : 0));
            break;
        case kUp:
            for (std::size_t x = 0; x < stride; ++x)
                row[x] = static_cast<std::uint8_t>(in[x] + above[x]);
            break;
        case kAverage:
            for (std::size_t x = 0; x < stride; ++x)
                row[x] = static_cast<std::uint8_t>(in[x] +
                                                   ((x >= bpp ? row[x - bpp] : 0) + above[x]) / 2);
            break;
        case kPaeth:
            // Outside the row the left and upper left bytes are 0, so paeth() yields the byte
            // above, matching the first loop of filterPaeth.
            for (std::size_t x = 0; x < stride; ++x)
                row[x] =
                    static_cast<std::uint8_t>(in[x] + paeth(x >= bpp ? row[x - bpp] : 0, above[x],
                                                            x >= bpp ? above[x - bpp] : 0));
            break;
        default:
            // The rows before this one are already restored; this one and those after it are
            // untouched.
            return false;
        }
    }
    return true;
}

} // namespace zorvan
