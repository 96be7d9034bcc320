#include "file_access.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ansi_text.h"

namespace platform {
namespace {

int notRegular(const struct stat& info) {
    return S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
}

} // namespace

int openRegularFile(const char* path) {
    if (path == nullptr) {
        errno = ENOENT;
        return -1;
    }
    // A name that is no regular file is not even opened: opening a pipe waits
    // for its writer, and opening a device may act on it.
    struct stat info {};
    if (::stat(path, &info) != 0)
        return -1;
    if (!S_ISREG(info.st_mode)) {
        errno = notRegular(info);
        return -1;
    }
    // The name may have been replaced since; opened without waiting, the file
    // itself is checked again.
    const int file = ::open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (file < 0)
        return -1;
    if (::fstat(file, &info) != 0 || !S_ISREG(info.st_mode) ||
        ::fcntl(file, F_SETFL, ::fcntl(file, F_GETFL) & ~O_NONBLOCK) != 0) {
        const int error = S_ISREG(info.st_mode) ? errno : notRegular(info);
        ::close(file);
        errno = error;
        return -1;
    }
    return file;
}

bool mayWriteFile(const char* path) {
    struct stat info {};
    return path != nullptr && ::stat(path, &info) == 0 && S_ISREG(info.st_mode) &&
           (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0 &&
           ::faccessat(AT_FDCWD, path, W_OK, AT_EACCESS) == 0;
}

std::string systemErrorText(int error) {
    // The text comes in the locale's character set, UTF-8 on this desktop.
    return hostNameForText(std::strerror(error));
}

} // namespace platform
