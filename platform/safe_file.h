// Saving without losing the old file: the new contents go to a temporary file
// beside the target, which replaces the target only once everything was
// written and flushed. A failed or abandoned save leaves the old file as it
// was.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

class SafeFile {
public:
    SafeFile() = default;
    ~SafeFile(); // abandons an uncommitted save
    SafeFile(const SafeFile&) = delete;
    SafeFile& operator=(const SafeFile&) = delete;

    // Starts a save to `path`; false if no temporary file could be made.
    bool open(const std::string& path);
    bool isOpen() const { return fd_ >= 0; }
    // The temporary file's descriptor, for writers that take a file handle
    // (positioned writes and seeks included); -1 when not open.
    int handle() const { return fd_; }

    // Appends bytes; false when not all could be written.
    bool write(const void* data, std::size_t size);

    // Starts writing what was written so far out to disk without waiting
    // for it, so that a large save's final flush has little left to do.
    void startWriteOut();

    // Flushes to disk and puts the new file in place of the old one, with the
    // old file's permissions. False, with the old file untouched, on failure.
    bool commit();

    // Drops the temporary file; the old file stays as it was.
    void abandon();

private:
    int fd_ = -1;
    std::string target_;
    std::string temporary_;
};

// The whole of `contents` written to `path` in one safe save.
bool writeFileSafely(const std::string& path, std::string_view contents);

} // namespace platform
