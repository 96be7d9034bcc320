// Saving without losing the old file: the new contents go to a temporary file
// beside the target, which replaces the target only once everything was
// written and flushed. A failed or abandoned save leaves the old file as it
// was.
//
// The temporary file is named ".NAME.zvtmp-XXXXXX" beside the target NAME and
// stays locked (flock) while its save runs. A save that was killed leaves it
// unlocked; the next save of the same target removes such leftovers first, and
// never touches the locked file of a save that is still running elsewhere.
//
// A target that is a symbolic link is written where the link points. A file
// that may be written in a directory that may not (so no temporary file can be
// made beside it) is written in place: the new contents are gathered in an
// unnamed scratch file and copied over the file only when the save is
// committed, so an abandoned or failed save before that still leaves it whole.
#pragma once

#include <cstddef>
#include <functional>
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
    // A new file gets the mode the user's umask gives; an existing file keeps
    // its mode, and its owner and group where the system allows.
    bool open(const std::string& path);
    bool isOpen() const { return fd_ >= 0; }
    // The descriptor the new contents go to, for writers that take a file
    // handle (positioned writes and seeks included); -1 when not open.
    int handle() const { return fd_; }

    // Appends bytes; false when not all could be written.
    bool write(const void* data, std::size_t size);

    // Starts writing what was written so far out to disk without waiting
    // for it, so that a large save's final flush has little left to do.
    void startWriteOut();

    // Flushes to disk and puts the new file in place of the old one, then
    // flushes the directory, so that a reported save survives a power loss.
    // False, with the old file untouched, on failure.
    bool commit();

    // Drops the temporary file; the old file stays as it was.
    void abandon();

private:
    bool openBeside();
    bool openInPlace();
    bool commitBeside();
    bool commitInPlace();
    void closeFiles();

    int fd_ = -1;      // the temporary file, or the scratch file in place
    int inPlace_ = -1; // the target itself while it is written in place
    std::string target_;
    std::string temporary_;
};

// The whole of `contents` written to `path` in one safe save.
bool writeFileSafely(const std::string& path, std::string_view contents);

// The steps of a save, for tests that make one fail.
enum class SaveStep {
    create,         // making the temporary (or scratch) file
    write,          // SafeFile::write
    flush,          // fsync of the new contents
    replace,        // the rename over the target, or the copy over it in place
    flushDirectory, // fsync of the target's directory after the rename
};

// Test seam: `fault` is asked before each step of every save, and a step it
// answers true for fails as if the system had refused it (errno EIO). Null,
// the default, lets every step run.
void installSaveFaults(std::function<bool(SaveStep)> fault);

} // namespace platform
