/*
 * Writes into a temporary file and renames it over the target in commit, the one step that touches
 * the old file. The calls run open, write as often as needed, then commit; the descriptor and the
 * temporary name are reset on every way out, so the destructor's abandon finds nothing left to
 * close or delete after a commit.
 */
#include "safe_file.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {

SafeFile::~SafeFile() {
    abandon();
}

bool SafeFile::open(const std::string& path) {
    abandon();
    target_ = path;
    // The same directory keeps both names on one file system, which rename needs.
    std::string pattern = path + ".XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    fd_ = ::mkstemp(name.data());
    if (fd_ < 0)
        return false;
    temporary_ = name.data();
    // mkstemp creates the file for its owner alone, so the old file's mode, or 0644 for a new
    // file, is set here.
    struct stat old {};
    ::fchmod(fd_, ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644);
    return true;
}

bool SafeFile::write(const void* data, std::size_t size) {
    if (fd_ < 0)
        return false;
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        // A write may take only part of the bytes; the loop goes on with the rest.
        const ssize_t n = ::write(fd_, p, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

void SafeFile::startWriteOut() {
    if (fd_ >= 0)
        ::sync_file_range(fd_, 0, 0, SYNC_FILE_RANGE_WRITE);
}

bool SafeFile::commit() {
    if (fd_ < 0)
        return false;
    // Flushed before the rename, so that the target's name does not reach contents still missing
    // on disk.
    const bool flushed = ::fsync(fd_) == 0;
    const bool closed = ::close(fd_) == 0;
    fd_ = -1;
    if (!flushed || !closed || ::rename(temporary_.c_str(), target_.c_str()) != 0) {
        ::unlink(temporary_.c_str());
        temporary_.clear();
        return false;
    }
    temporary_.clear();
    return true;
}

void SafeFile::abandon() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());
        temporary_.clear();
    }
}

bool writeFileSafely(const std::string& path, std::string_view contents) {
    SafeFile file;
    return file.open(path) && file.write(contents.data(), contents.size()) && file.commit();
}

} // namespace platform
