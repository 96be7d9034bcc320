#include "image_memory.h"

#include <cstring>
#include <iterator>
#include <sys/mman.h>
#include <utility>
#include <vector>

namespace {

// A block takes whole huge pages. The system maps a huge page only where
// all of it lies in the block; a tail of small pages is mapped in with one
// fault per 4 KB, and on a virtual machine whose host takes part in every
// change of the page tables those faults alone cost more than reading the
// whole picture. The tail's unused bytes are the price.
std::size_t wholePages(std::size_t size) {
    return (size + kSystemBlock - 1) & ~(kSystemBlock - 1);
}

// Blocks given back, kept for the next blocks of their sizes: a page image
// replaced by one of the same size (the next record of a form, an adaptation
// done again, the pages of a form read over another) takes the pages already
// mapped instead of new ones that the system must clear. While a
// KeepImageMemory lives every block is kept, otherwise the last two only: a
// page's picture and its screen bitmap, which go and come together.
struct Kept {
    void* block;
    std::size_t length;
};
// Never destroyed: page images in objects of static duration give their
// blocks back while the program exits, after this list would be gone.
std::vector<Kept>& keptBlocks() {
    static auto* list = new std::vector<Kept>;
    return *list;
}
int keepers = 0;
constexpr std::size_t kKeptOutside = 2;

void unmapKept(std::size_t keep) {
    std::vector<Kept>& kept = keptBlocks();
    while (kept.size() > keep) {
        ::munmap(kept.front().block, kept.front().length);
        kept.erase(kept.begin());
    }
}

} // namespace

void* mapSystemBlock(std::size_t size, bool cleared) {
    const std::size_t length = wholePages(size);
    std::vector<Kept>& kept = keptBlocks();
    for (auto it = kept.rbegin(); it != kept.rend(); ++it) {
        if (it->length == length) {
            void* block = it->block;
            kept.erase(std::next(it).base());
            if (cleared)
                std::memset(block, 0, size);
            return block;
        }
    }
    // A block of another size: the oldest kept block is unlikely to serve
    // either, and memory held for nothing would only add to the new pages.
    unmapKept(kept.empty() ? 0 : kept.size() - 1);
    // Map a huge page more than asked and keep the aligned part, so that the
    // whole block can lie in huge pages.
    void* area = ::mmap(nullptr, length + kSystemBlock, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (area == MAP_FAILED)
        return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(area);
    const std::uintptr_t aligned = (start + kSystemBlock - 1) & ~(kSystemBlock - 1);
    if (aligned > start)
        ::munmap(area, aligned - start);
    const std::size_t after = kSystemBlock - (aligned - start);
    if (after > 0)
        ::munmap(reinterpret_cast<void*>(aligned + length), after);
    void* block = reinterpret_cast<void*>(aligned);
    ::madvise(block, length, MADV_HUGEPAGE);
    return block;
}

void unmapSystemBlock(void* block, std::size_t size) {
    if (block == nullptr)
        return;
    if (keepers == 0)
        unmapKept(kKeptOutside - 1);
    keptBlocks().push_back({block, wholePages(size)});
}

void releaseKeptImageMemory() {
    unmapKept(0);
}

KeepImageMemory::KeepImageMemory() {
    ++keepers;
}

KeepImageMemory::~KeepImageMemory() {
    if (--keepers == 0)
        unmapKept(kKeptOutside);
}
void ImageBlockFree::operator()(std::uint8_t* block) const noexcept {
    if (size_ >= kSystemBlock)
        unmapSystemBlock(block, size_);
    else
        delete[] block;
}

ImageBlock newImageBlock(std::size_t size) {
    if (size >= kSystemBlock)
        return ImageBlock(static_cast<std::uint8_t*>(mapSystemBlock(size, false)),
                          ImageBlockFree(size));
    return ImageBlock(new (std::nothrow) std::uint8_t[size]);
}
