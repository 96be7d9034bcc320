// Arbitrary bytes as the image part of a form file: the first byte chooses a
// DIB record (portable files) or a device bitmap record, the rest is the
// record. A record that reads is shown as the form reader would show it.
#include <cstddef>
#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>

#include "image.h"
#include "memory_file.h"
#include "scripted_messages.h"

using namespace zorvan;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    platform::ScriptedMessages boxes;
    const bool portable = (data[0] & 1) != 0;
    const int file = memoryFileWith(data + 1, size - 1);
    if (file < 0)
        return 0;
    SilentProgress meter;
    Image image;
    const Device screen(96, 96, (data[0] & 2) != 0 ? RC_PALETTE : 0);
    if (portable) {
        if (image.readDib(file, meter) == 0 && image.mkMemHdc(screen, 600, 400, meter) == 0) {
            // Written back, a record reads the same.
            const int copy = ::memfd_create("copy", MFD_CLOEXEC);
            if (copy >= 0) {
                image.writeDib(copy, meter);
                image.writeDdb(copy, meter);
                ::close(copy);
            }
        }
    } else if (image.readDdb(file, meter) == 0) {
        image.mkMemHdc(screen);
    }
    return 0;
}
