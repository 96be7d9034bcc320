// Gathering the pixels of a 1-bit picture made smaller eight at a time, with
// the processor's bit-gather instruction where it has a fast one. CMake
// builds one of two sources: bit_gather_x86.cpp on x86-64, where the
// instruction exists, and bit_gather_generic.cpp elsewhere, which never
// reports it fast.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zorvan {

// One destination byte of a 1-bit picture made smaller: its pixels are the
// bits `mask` of the eight source bytes from `start` on, read as one number
// with the first byte highest; gathered in their order they are the byte,
// shifted by `shift` when it holds fewer than eight pixels.
struct GatherByte {
    std::uint64_t mask;
    std::uint32_t start;
    std::uint32_t shift;
};

// Whether gatherRow runs on a fast instruction on this processor; only then
// is it worth using.
bool fastBitGather();

// One destination row: each of the `count` bytes gathered from its window of
// the source row `src` of `stride` bytes; a window reaching past the row's
// end is read up to it.
void gatherRow(const std::uint8_t* src, std::size_t stride, const GatherByte* plan,
               std::size_t count, std::uint8_t* dst);

} // namespace zorvan
