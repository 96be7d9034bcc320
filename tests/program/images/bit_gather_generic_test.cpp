// The generic bit gather, built here on every machine: where it is the one
// CMake picks, no processor gathers fast, and the rows it is asked for still
// hold the pixels of the plan.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "bit_gather.h"

using namespace zorvan;

namespace {

int bitOf(const std::vector<std::uint8_t>& row, std::size_t index) {
    return row[index / 8] >> (7 - index % 8) & 1;
}

} // namespace

TEST(GenericBitGather, IsNeverFast) {
    EXPECT_FALSE(fastBitGather());
}

TEST(GenericBitGather, EachByteTakesTheBitsOfItsMaskInOrder) {
    std::mt19937 random(11);
    // Rows of 3 to 20 bytes, so that windows run past the row's end.
    for (std::size_t stride = 3; stride <= 20; ++stride) {
        std::vector<std::uint8_t> row(stride);
        for (auto& byte : row)
            byte = static_cast<std::uint8_t>(random());
        std::vector<GatherByte> plan;
        std::vector<std::vector<std::size_t>> picked;
        for (std::uint32_t start = 0; start < stride; start += 2) {
            const std::size_t room = std::min<std::size_t>(64, 8 * (stride - start));
            const std::size_t count = 1 + random() % 8;
            GatherByte byte{0, start, static_cast<std::uint32_t>(8 - count)};
            std::vector<std::size_t> bits;
            for (std::size_t i = 0; i < count; ++i) {
                const std::size_t bit = random() % room;
                byte.mask |= std::uint64_t{1} << (63 - bit);
            }
            for (std::size_t bit = 0; bit < 64; ++bit)
                if (byte.mask >> (63 - bit) & 1)
                    bits.push_back(8 * start + bit);
            byte.shift = static_cast<std::uint32_t>(8 - bits.size());
            plan.push_back(byte);
            picked.push_back(bits);
        }
        std::vector<std::uint8_t> out(plan.size());
        gatherRow(row.data(), stride, plan.data(), plan.size(), out.data());
        for (std::size_t b = 0; b < plan.size(); ++b) {
            unsigned expected = 0;
            for (std::size_t i = 0; i < picked[b].size(); ++i)
                expected |= static_cast<unsigned>(bitOf(row, picked[b][i])) << (7 - i);
            EXPECT_EQ(out[b], expected) << "stride " << stride << " byte " << b;
        }
    }
}
