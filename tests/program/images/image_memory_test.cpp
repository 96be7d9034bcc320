// Memory of page images: blocks from the system and from the heap, cleared
// blocks, and blocks given back and taken again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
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

// The start and end of the mapping of this process that holds `address`,
// from /proc/self/maps.
std::pair<std::uintptr_t, std::uintptr_t> mappingOf(const void* address) {
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        const std::size_t dash = line.find('-');
        const std::uintptr_t start = std::stoull(line.substr(0, dash), nullptr, 16);
        const std::uintptr_t end = std::stoull(line.substr(dash + 1), nullptr, 16);
        if (start <= at && at < end)
            return {start, end};
    }
    return {0, 0};
}

} // namespace

// A block from the system lies in whole huge pages, its tail too: a tail of
// small pages would be mapped in with a fault for every 4 KB of it.
TEST(ImageMemory, ABlockFromTheSystemTakesWholeHugePages) {
    for (std::size_t size : {kSystemBlock, kSystemBlock + 1, std::size_t{8700000}}) {
        ImageBlock block = newImageBlock(size);
        ASSERT_NE(block, nullptr);
        const auto [start, end] = mappingOf(block.get());
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block.get()) % kSystemBlock, 0u) << size;
        EXPECT_EQ(start % kSystemBlock, 0u) << size;
        EXPECT_EQ(end % kSystemBlock, 0u) << size;
        EXPECT_GE(end - reinterpret_cast<std::uintptr_t>(block.get()), size);
    }
    releaseKeptImageMemory();
}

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
