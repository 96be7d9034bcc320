// Arbitrary bytes as a bitmap file: recognised by its header, its pixels
// read and adapted to a small page on a true-colour and a palette screen.
// Nothing may crash, read out of bounds, leak or claim memory the file does
// not account for.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <sys/mman.h>
#include <unistd.h>

#include "image.h"
#include "scripted_messages.h"

namespace {

int fileWith(const std::uint8_t* data, std::size_t size) {
    static const int file = ::memfd_create("fuzz_bitmap", MFD_CLOEXEC);
    if (file < 0 || ::ftruncate(file, 0) != 0 || ::lseek(file, 0, SEEK_SET) != 0)
        return -1;
    std::size_t done = 0;
    while (done < size) {
        const ssize_t put = ::write(file, data + done, size - done);
        if (put <= 0)
            return -1;
        done += static_cast<std::size_t>(put);
    }
    return ::lseek(file, 0, SEEK_SET) == 0 ? file : -1;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::ScriptedMessages boxes;
    const int file = fileWith(data, size);
    if (file < 0)
        return 0;
    char path[64];
    std::snprintf(path, sizeof path, "/proc/self/fd/%d", file);
    std::unique_ptr<Image> image(Image::processHeader(path));
    if (image == nullptr)
        return 0;
    image->getWidth();
    image->getHeight();
    image->getHRes();
    image->getVRes();
    SilentProgress meter;
    if (image->readImage(file, meter) != 0)
        return 0;
    image->mkMemHdc(Device(96, 96), 700, 500, meter);
    image->mkMemHdc(Device(72, 120, RC_PALETTE), 500, 700, meter);
    return 0;
}
