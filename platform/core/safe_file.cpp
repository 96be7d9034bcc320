#include "safe_file.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "system_paths.h"

namespace platform {
namespace {

std::function<bool(SaveStep)>& saveFaults() {
    static std::function<bool(SaveStep)> fault;
    return fault;
}

bool failsAt(SaveStep step) {
    if (saveFaults() && saveFaults()(step)) {
        errno = EIO;
        return true;
    }
    return false;
}

constexpr const char* kTemporaryMark = ".zvtmp-";
constexpr std::size_t kSuffixChars = 6;
constexpr int kMaxLinks = 40; // as the system's own limit of links in a path
constexpr int kNameAttempts = 100;

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

std::string fileNameOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The name the temporary files of `target` begin with, within the
// directory: ".NAME.zvtmp-", NAME cut so that the whole fits a file name.
std::string temporaryPrefix(const std::string& target) {
    const std::size_t room =
        NAME_MAX - 1 - std::char_traits<char>::length(kTemporaryMark) - kSuffixChars;
    return "." + fileNameOf(target).substr(0, room) + kTemporaryMark;
}

bool isTemporaryOf(std::string_view name, std::string_view prefix) {
    return name.size() == prefix.size() + kSuffixChars && name.substr(0, prefix.size()) == prefix;
}

std::string randomSuffix() {
    static constexpr char kLetters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device random;
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
    std::string suffix;
    for (std::size_t i = 0; i < kSuffixChars; ++i)
        suffix += kLetters[pick(random)];
    return suffix;
}

// Follows symbolic links at the end of `path`, so that the save replaces the
// file a link points to and keeps the link. A loop ends the search.
std::string withoutLinks(std::string path) {
    for (int hops = 0; hops < kMaxLinks; ++hops) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return path;
        std::vector<char> link(PATH_MAX + 1);
        const ssize_t length = ::readlink(path.c_str(), link.data(), link.size() - 1);
        if (length <= 0)
            return path;
        const std::string to(link.data(), static_cast<std::size_t>(length));
        path = to.front() == '/' ? to : directoryOf(path) + "/" + to;
    }
    return path;
}

// Removes what killed saves of the same target left behind: temporary files
// whose lock can be taken, so that no save holds them any more.
void removeLeftovers(const std::string& directory, const std::string& prefix) {
    DIR* dir = ::opendir(directory.c_str());
    if (dir == nullptr)
        return;
    const int dirFile = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        if (!isTemporaryOf(entry->d_name, prefix))
            continue;
        const int file =
            ::openat(dirFile, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (file < 0)
            continue;
        // Still the file that was locked: not replaced under this name since.
        struct stat opened {};
        struct stat named {};
        if (::flock(file, LOCK_EX | LOCK_NB) == 0 && ::fstat(file, &opened) == 0 &&
            S_ISREG(opened.st_mode) &&
            ::fstatat(dirFile, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            sameFile(opened, named))
            ::unlinkat(dirFile, entry->d_name, 0);
        ::close(file);
    }
    ::closedir(dir);
}

// Creates and locks a new temporary file whose name begins with `prefix`.
// Another save's clearing of leftovers may take the file for one in the
// moment before it is locked; then the name is gone, and another is tried.
int createTemporary(const std::string& prefix, mode_t mode, std::string& name) {
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        name = prefix + randomSuffix();
        const int file =
            ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (file < 0) {
            if (errno == EEXIST)
                continue;
            return -1;
        }
        int locked = 0;
        do
            locked = ::flock(file, LOCK_EX);
        while (locked != 0 && errno == EINTR);
        struct stat opened {};
        struct stat named {};
        // A file system without locks keeps the file unlocked, and no clearing
        // can take it either.
        if (locked != 0 || (::fstat(file, &opened) == 0 && ::lstat(name.c_str(), &named) == 0 &&
                            sameFile(opened, named)))
            return file;
        ::close(file);
    }
    errno = EEXIST;
    return -1;
}

// Gives the new file the old one's owner, group and mode. The owner can only
// be kept by the superuser, the group by a member of it; a file that keeps
// neither is the saving user's own, without the set-id bits of the old one.
void keepAttributes(int file, const struct stat& old) {
    const bool kept = ::fchown(file, old.st_uid, old.st_gid) == 0 ||
                      ::fchown(file, static_cast<uid_t>(-1), old.st_gid) == 0;
    ::fchmod(file, old.st_mode & (kept ? 07777 : 0777));
}

bool writeAll(int file, const char* data, std::size_t size, off_t at) {
    while (size > 0) {
        const ssize_t n = ::pwrite(file, data, size, at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        at += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Copies all of `from` over the start of `to` and cuts `to` to that length.
bool copyOver(int from, int to) {
    std::vector<char> buffer(1 << 16);
    off_t at = 0;
    for (;;) {
        const ssize_t n = ::pread(from, buffer.data(), buffer.size(), at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            break;
        if (!writeAll(to, buffer.data(), static_cast<std::size_t>(n), at))
            return false;
        at += n;
    }
    return ::ftruncate(to, at) == 0;
}

// Flushes the directory entry of a rename. A file system that cannot flush
// directories, or a directory that cannot be opened for it, is no failure:
// there is nothing more to be done for the save there.
bool flushDirectory(const std::string& directory) {
    if (failsAt(SaveStep::flushDirectory))
        return false;
    const int dir = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return true;
    const bool flushed = ::fsync(dir) == 0 || errno == EINVAL || errno == EROFS;
    ::close(dir);
    return flushed;
}

} // namespace

void installSaveFaults(std::function<bool(SaveStep)> fault) {
    saveFaults() = std::move(fault);
}

SafeFile::~SafeFile() {
    abandon();
}

bool SafeFile::open(const std::string& path) {
    abandon();
    target_ = withoutLinks(path);
    if (openBeside())
        return true;
    // A directory this user may not write cannot take a temporary file; a
    // file there that may be written is then written in place.
    const int error = errno;
    if ((error == EACCES || error == EPERM || error == EROFS) && openInPlace())
        return true;
    errno = error;
    return false;
}

bool SafeFile::openBeside() {
    const std::string directory = directoryOf(target_);
    const std::string prefix = temporaryPrefix(target_);
    removeLeftovers(directory, prefix);
    if (failsAt(SaveStep::create))
        return false;
    struct stat old {};
    const bool exists = ::stat(target_.c_str(), &old) == 0;
    // A new file is created with the mode the umask gives; the temporary
    // file of an existing one is private until it has that file's attributes.
    fd_ = createTemporary(directory + "/" + prefix, exists ? 0600 : 0666, temporary_);
    if (fd_ < 0) {
        temporary_.clear();
        return false;
    }
    if (exists)
        keepAttributes(fd_, old);
    return true;
}

bool SafeFile::openInPlace() {
    inPlace_ = ::open(target_.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat info {};
    if (inPlace_ < 0 || ::fstat(inPlace_, &info) != 0 || !S_ISREG(info.st_mode)) {
        closeFiles();
        return false;
    }
    std::error_code noTemporaryDirectory;
    std::filesystem::path scratch = std::filesystem::temp_directory_path(noTemporaryDirectory);
    if (noTemporaryDirectory)
        scratch = "/tmp";
    std::string pattern = (scratch / "zvsaveXXXXXX").string();
    fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd_ < 0) {
        closeFiles();
        return false;
    }
    ::unlink(pattern.c_str()); // unnamed: gone with the last descriptor
    return true;
}

bool SafeFile::write(const void* data, std::size_t size) {
    if (fd_ < 0 || failsAt(SaveStep::write))
        return false;
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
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
    if (fd_ >= 0 && inPlace_ < 0)
        ::sync_file_range(fd_, 0, 0, SYNC_FILE_RANGE_WRITE);
}

bool SafeFile::commit() {
    if (fd_ < 0)
        return false;
    const bool committed = inPlace_ >= 0 ? commitInPlace() : commitBeside();
    abandon();
    return committed;
}

bool SafeFile::commitBeside() {
    if (failsAt(SaveStep::flush) || ::fsync(fd_) != 0)
        return false;
    // Renamed while still locked, so no other save takes it for a leftover.
    if (failsAt(SaveStep::replace) || ::rename(temporary_.c_str(), target_.c_str()) != 0)
        return false;
    temporary_.clear();
    return flushDirectory(directoryOf(target_));
}

bool SafeFile::commitInPlace() {
    return !failsAt(SaveStep::replace) && copyOver(fd_, inPlace_) && !failsAt(SaveStep::flush) &&
           ::fsync(inPlace_) == 0;
}

void SafeFile::closeFiles() {
    if (fd_ >= 0)
        ::close(fd_);
    if (inPlace_ >= 0)
        ::close(inPlace_);
    fd_ = -1;
    inPlace_ = -1;
}

void SafeFile::abandon() {
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());
        temporary_.clear();
    }
    closeFiles();
}

bool writeFileSafely(const std::string& path, std::string_view contents) {
    SafeFile file;
    return file.open(path) && file.write(contents.data(), contents.size()) && file.commit();
}

} // namespace platform
