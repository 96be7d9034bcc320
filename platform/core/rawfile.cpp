/*
 * Wraps the POSIX calls on open descriptors so that callers get one total count or position.
 * Reading and writing loop over partial transfers and repeat calls a signal interrupted. bytesLeft
 * combines the file's size with filePosition.
 */
#include "rawfile.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

std::size_t readBytes(int file, void* buffer, std::size_t count) {
    auto* out = static_cast<char*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        const ssize_t got = ::read(file, out + done, count - done);
        if (got < 0 && errno == EINTR)
            continue;
        // Zero is the end of the file and a negative count an error; both end the loop, and the
        // bytes already read still count.
        if (got <= 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

std::size_t writeBytes(int file, const void* buffer, std::size_t count) {
    const auto* in = static_cast<const char*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        const ssize_t put = ::write(file, in + done, count - done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            break;
        done += static_cast<std::size_t>(put);
    }
    return done;
}

std::int64_t filePosition(int file) {
    return static_cast<std::int64_t>(::lseek(file, 0, SEEK_CUR));
}

bool seekTo(int file, std::int64_t position) {
    return ::lseek(file, static_cast<off_t>(position), SEEK_SET) == position;
}

// A position beyond the end counts as nothing left: size 100 at position 120 gives 0, not -20.
std::int64_t bytesLeft(int file) {
    struct stat info {};
    if (::fstat(file, &info) != 0 || !S_ISREG(info.st_mode))
        return -1;
    const std::int64_t position = filePosition(file);
    if (position < 0)
        return -1;
    return info.st_size > position ? info.st_size - position : 0;
}
