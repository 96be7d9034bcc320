// The bit gather where the processor has no instruction for it: never fast,
// so the adaptation spreads the pixels through its table instead. The row is
// still gathered correctly, bit by bit, should it be asked for.
#include <bit>

#include "bit_gather.h"

namespace zorvan {

bool fastBitGather() {
    return false;
}

void gatherRow(const std::uint8_t* src, std::size_t stride, const GatherByte* plan,
               std::size_t count, std::uint8_t* dst) {
    for (std::size_t b = 0; b < count; ++b) {
        std::uint64_t window = 0;
        const std::size_t bytes = plan[b].start + 8 <= stride ? 8 : stride - plan[b].start;
        for (std::size_t i = 0; i < bytes; ++i)
            window |= std::uint64_t{src[plan[b].start + i]} << (56 - 8 * i);
        // The bits of the mask from the lowest up become the result's.
        std::uint64_t gathered = 0;
        int next = 0;
        for (std::uint64_t mask = plan[b].mask; mask != 0; mask &= mask - 1, ++next)
            gathered |= ((window >> std::countr_zero(mask)) & 1) << next;
        dst[b] = static_cast<std::uint8_t>(gathered << plan[b].shift);
    }
}

} // namespace zorvan
