#include "row_filter.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace zorvan {

namespace {

enum Filter : std::uint8_t { kNone, kSub, kUp, kAverage, kPaeth, kFilters };

inline std::uint8_t paeth(int left, int up, int upLeft) {
    const int estimate = left + up - upLeft;
    const int toLeft = std::abs(estimate - left);
    const int toUp = std::abs(estimate - up);
    const int toUpLeft = std::abs(estimate - upLeft);
    if (toLeft <= toUp && toLeft <= toUpLeft)
        return static_cast<std::uint8_t>(left);
    return static_cast<std::uint8_t>(toUp <= toUpLeft ? up : upLeft);
}

// The byte `filter` gives at x of a row, from the row, the row above and
// the pixel width.
inline std::uint8_t predict(Filter filter, const std::uint8_t* row, const std::uint8_t* above,
                            std::size_t x, std::size_t bpp) {
    const int left = x >= bpp ? row[x - bpp] : 0;
    const int up = above[x];
    switch (filter) {
    case kNone:
        return 0;
    case kSub:
        return static_cast<std::uint8_t>(left);
    case kUp:
        return static_cast<std::uint8_t>(up);
    case kAverage:
        return static_cast<std::uint8_t>((left + up) / 2);
    default:
        return paeth(left, up, x >= bpp ? above[x - bpp] : 0);
    }
}

void filterRow(Filter filter, const std::uint8_t* row, const std::uint8_t* above,
               std::size_t stride, std::size_t bpp, std::uint8_t* out) {
    for (std::size_t x = 0; x < stride; ++x)
        out[x] = static_cast<std::uint8_t>(row[x] - predict(filter, row, above, x, bpp));
}

// The heuristic's measure: bytes near 0 or 256 count little.
std::size_t cost(const std::uint8_t* bytes, std::size_t size) {
    std::size_t sum = 0;
    for (std::size_t x = 0; x < size; ++x)
        sum += static_cast<std::size_t>(
            std::abs(static_cast<int>(static_cast<std::int8_t>(bytes[x]))));
    return sum;
}

} // namespace

void filterRows(const std::uint8_t* rows, std::size_t stride, std::size_t height, int pixelBytes,
                std::uint8_t* out, bool adaptive) {
    const std::size_t bpp = static_cast<std::size_t>(pixelBytes);
    const std::vector<std::uint8_t> zeros(stride, 0);
    std::vector<std::uint8_t> trial(stride);
    for (std::size_t y = 0; y < height; ++y) {
        const std::uint8_t* row = rows + y * stride;
        const std::uint8_t* above = y > 0 ? row - stride : zeros.data();
        std::uint8_t* target = out + y * (stride + 1);
        target[0] = kNone;
        std::memcpy(target + 1, row, stride);
        if (!adaptive)
            continue;
        std::size_t best = cost(target + 1, stride);
        for (std::uint8_t f = kSub; f < kFilters; ++f) {
            filterRow(static_cast<Filter>(f), row, above, stride, bpp, trial.data());
            const std::size_t c = cost(trial.data(), stride);
            if (c < best) {
                best = c;
                target[0] = f;
                std::memcpy(target + 1, trial.data(), stride);
            }
        }
    }
}

bool unfilterRows(const std::uint8_t* filtered, std::size_t stride, std::size_t height,
                  int pixelBytes, std::uint8_t* rows) {
    const std::size_t bpp = static_cast<std::size_t>(pixelBytes);
    const std::vector<std::uint8_t> zeros(stride, 0);
    for (std::size_t y = 0; y < height; ++y) {
        const std::uint8_t* in = filtered + y * (stride + 1);
        std::uint8_t* row = rows + y * stride;
        const std::uint8_t* above = y > 0 ? row - stride : zeros.data();
        const std::uint8_t filter = in[0];
        ++in;
        switch (filter) {
        case kNone:
            std::memcpy(row, in, stride);
            break;
        case kSub:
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
            for (std::size_t x = 0; x < stride; ++x)
                row[x] =
                    static_cast<std::uint8_t>(in[x] + paeth(x >= bpp ? row[x - bpp] : 0, above[x],
                                                            x >= bpp ? above[x - bpp] : 0));
            break;
        default:
            return false;
        }
    }
    return true;
}

} // namespace zorvan
