// Memory of page images. A scan's DIB and the screen bitmap of its page are
// megabytes each. Such a block is taken straight from the system in whole
// huge pages, aligned to and backed by them: it is mapped in with one fault
// per 2 MB instead of one per 4 KB, comes cleared without a pass of its own,
// and goes back to the system when it is freed (the last two are kept for
// blocks of their sizes: a page's picture and its screen bitmap). Smaller
// blocks come from the heap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <utility>
#include <vector>

// From this size on a block is taken from the system.
constexpr std::size_t kSystemBlock = 2u << 20;

// A block of `size` bytes from the system (cleared when asked), or null.
void* mapSystemBlock(std::size_t size, bool cleared);
void unmapSystemBlock(void* block, std::size_t size);
// Gives the blocks kept for reuse back to the system.
void releaseKeptImageMemory();

// While one lives, every block given back is kept for the next blocks of its
// size (a form read over another); afterwards the last two only.
class KeepImageMemory {
public:
    KeepImageMemory();
    ~KeepImageMemory();
    KeepImageMemory(const KeepImageMemory&) = delete;
    KeepImageMemory& operator=(const KeepImageMemory&) = delete;
};

// Frees a block of newImageBlock; it knows the block's size.
class ImageBlockFree {
public:
    ImageBlockFree() = default;
    explicit ImageBlockFree(std::size_t size) : size_(size) {}
    void operator()(std::uint8_t* block) const noexcept;

private:
    std::size_t size_ = 0;
};

// A DIB or adapted pixels.
using ImageBlock = std::unique_ptr<std::uint8_t[], ImageBlockFree>;

// A block of `size` bytes (its contents undefined), or null when there is no
// memory.
ImageBlock newImageBlock(std::size_t size);

// Allocator of cleared blocks: a vector of bytes made with a size holds
// zeros without clearing them itself. Made with `cleared` false, for pixels
// that are all written next, a block taken again keeps what it held.
template <class T> struct ClearedAllocator {
    using value_type = T;
    ClearedAllocator() = default;
    explicit ClearedAllocator(bool cleared) noexcept : cleared_(cleared) {}
    template <class U>
    ClearedAllocator(const ClearedAllocator<U>& other) noexcept : cleared_(other.cleared()) {}
    bool cleared() const noexcept { return cleared_; }

    T* allocate(std::size_t n) {
        const std::size_t size = n * sizeof(T);
        void* block = size >= kSystemBlock ? mapSystemBlock(size, cleared_)
                      : cleared_           ? std::calloc(n, sizeof(T))
                                           : std::malloc(size);
        if (block == nullptr)
            throw std::bad_alloc();
        return static_cast<T*>(block);
    }
    void deallocate(T* block, std::size_t n) noexcept {
        if (n * sizeof(T) >= kSystemBlock)
            unmapSystemBlock(block, n * sizeof(T));
        else
            std::free(block);
    }
    // Elements made without a value keep the block's zeros.
    template <class U> void construct(U* at) noexcept { ::new (static_cast<void*>(at)) U; }
    template <class U, class... Args> void construct(U* at, Args&&... args) {
        ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
    }
    template <class U> bool operator==(const ClearedAllocator<U>&) const noexcept { return true; }

private:
    bool cleared_ = true;
};

// The pixels of a device bitmap.
using PixelBytes = std::vector<std::uint8_t, ClearedAllocator<std::uint8_t>>;
