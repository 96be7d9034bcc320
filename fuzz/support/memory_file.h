// The fuzzers' input as an open file: the readers under test take file
// handles, as they do for the files of the system.
#pragma once

#include <cstddef>
#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>

// The bytes in a memory file that lives for the whole run, positioned at its
// start; -1 if it cannot be made.
inline int memoryFileWith(const std::uint8_t* data, std::size_t size) {
    static const int file = ::memfd_create("fuzz_input", MFD_CLOEXEC);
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
