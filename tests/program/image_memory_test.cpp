// Memory of page images: blocks from the system and from the heap, cleared
// blocks, and blocks given back and taken again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>

#include "image_memory.h"

namespace {

bool allZero(const PixelBytes& bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0; });
}

// A page image of static duration, as the form's pages are, made before
// every other object of static duration: it gives its block back while the
// program exits, after all of them are gone.
__attribute__((init_priority(101))) ImageBlock heldAtExit;

} // namespace

TEST(ImageMemory, ABlockGivenBackWhileTheProgramExitsIsTakenCleanly) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        heldAtExit = newImageBlock(kSystemBlock);
        // One block given back before, so that the kept blocks are a list.
        newImageBlock(kSystemBlock * 2).reset();
        std::exit(heldAtExit ? 0 : 2);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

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
