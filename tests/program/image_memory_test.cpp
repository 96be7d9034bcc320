// Memory of page images: blocks from the system and from the heap, cleared
// blocks, and blocks given back and taken again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "image_memory.h"

namespace {

bool allZero(const PixelBytes& bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0; });
}

} // namespace

TEST(ImageMemory, BlocksOfEverySizeHoldTheirBytes) {
    for (std::size_t size : {std::size_t{1}, std::size_t{4096}, kSystemBlock - 1, kSystemBlock,
                             std::size_t{8700000}}) {
        ImageBlock block = newImageBlock(size);
        ASSERT_NE(block, nullptr) << size;
        std::memset(block.get(), 0x5a, size);
        EXPECT_EQ(block[size - 1], 0x5a) << size;
    }
    releaseKeptImageMemory();
}

TEST(ImageMemory, ClearedPixelsAreZeroAlsoInABlockTakenAgain) {
    const std::size_t size = 793 * 1122 * 4;
    {
        PixelBytes first(size);
        EXPECT_TRUE(allZero(first));
        std::fill(first.begin(), first.end(), std::uint8_t{0xff});
    }
    // The block just given back is kept and serves the next one of its size.
    PixelBytes second(size);
    EXPECT_TRUE(allZero(second));
    PixelBytes small(100);
    EXPECT_TRUE(allZero(small));
    releaseKeptImageMemory();
}

TEST(ImageMemory, WhileKeptEveryBlockGivenBackServesTheNextOfItsSize) {
    const std::size_t size = 3 * kSystemBlock + 123;
    {
        KeepImageMemory keep;
        std::vector<ImageBlock> blocks;
        for (int i = 0; i < 3; ++i)
            blocks.push_back(newImageBlock(size));
        std::vector<const std::uint8_t*> before;
        for (const ImageBlock& block : blocks)
            before.push_back(block.get());
        blocks.clear();
        for (int i = 0; i < 3; ++i)
            blocks.push_back(newImageBlock(size));
        for (const ImageBlock& block : blocks)
            EXPECT_NE(std::find(before.begin(), before.end(), block.get()), before.end());
        // Another size takes new pages.
        ImageBlock other = newImageBlock(size + kSystemBlock);
        EXPECT_EQ(std::find(before.begin(), before.end(), other.get()), before.end());
    }
    releaseKeptImageMemory();
}
