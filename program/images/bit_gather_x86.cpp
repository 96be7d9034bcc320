// The bit gather on x86-64: BMI2's parallel bit extract.
#include <cpuid.h>
#include <cstring>
#include <immintrin.h>

#include "bit_gather.h"

namespace zorvan {

// Intel's processors that have the instruction, and AMD's from Zen 3
// (family 19h) on; the AMD processors before take hundreds of cycles for it.
bool fastBitGather() {
    static const bool fast = [] {
        if (!__builtin_cpu_supports("bmi2"))
            return false;
        if (__builtin_cpu_is("intel"))
            return true;
        constexpr unsigned kFirstFastAmdFamily = 0x19;
        unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
        if (!__builtin_cpu_is("amd") || __get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0)
            return false;
        unsigned family = (eax >> 8) & 0xf;
        if (family == 0xf)
            family += (eax >> 20) & 0xff;
        return family >= kFirstFastAmdFamily;
    }();
    return fast;
}

__attribute__((target("bmi2"))) void gatherRow(const std::uint8_t* src, std::size_t stride,
                                               const GatherByte* plan, std::size_t count,
                                               std::uint8_t* dst) {
    for (std::size_t b = 0; b < count; ++b) {
        std::uint64_t window = 0;
        if (plan[b].start + 8 <= stride)
            std::memcpy(&window, src + plan[b].start, 8);
        else
            std::memcpy(&window, src + plan[b].start, stride - plan[b].start);
        window = __builtin_bswap64(window);
        dst[b] = static_cast<std::uint8_t>(_pext_u64(window, plan[b].mask) << plan[b].shift);
    }
}

} // namespace zorvan
