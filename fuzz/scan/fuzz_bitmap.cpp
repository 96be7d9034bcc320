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
#include "memory_file.h"
#include "scripted_messages.h"

using namespace zorvan;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::ScriptedMessages boxes;
    const int file = memoryFileWith(data, size);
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
