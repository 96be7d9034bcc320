#include "dirdlg_check.h"

#include <cerrno>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

#include "ansi_text.h"
#include "settings.h"
#include "string_ids.h"
#include "util.h"

namespace zorvan {

namespace {

// New directories and the trial measures file get every permission the
// user's umask allows, as any program's new files do.
constexpr mode_t kNewDirectoryMode = 0777;
constexpr mode_t kNewFileMode = 0666;

// Directories are walked through descriptors that only name them: entering
// needs the right to search a directory, not to read it.
constexpr int kEnterFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;

// A descriptor closed when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    void reset(int fd) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = fd;
    }
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }

private:
    int fd_;
};

// Only a path from the root names the same place on every start of the
// program; a relative one would depend on where it was started.
bool isAbsoluteHostPath(const std::string& path) {
    return !path.empty() && path.front() == '/' && path.find('\0') == std::string::npos;
}

// The next element of `path` from `pos` on (runs of "/" separate elements);
// empty at the end.
std::string_view nextElement(std::string_view path, std::size_t& pos) {
    while (pos < path.size() && path[pos] == '/')
        ++pos;
    const std::size_t start = pos;
    while (pos < path.size() && path[pos] != '/')
        ++pos;
    return path.substr(start, pos - start);
}

// Walks `path` from the root; see checkDirectoryEntry.
bool walkDirectory(const std::string& path, CreatedDirectories& created) {
    Descriptor current(::open("/", kEnterFlags));
    if (!current.valid())
        return false;
    std::string walked;
    std::size_t pos = 0;
    for (std::string_view element = nextElement(path, pos); !element.empty();
         element = nextElement(path, pos)) {
        const std::string name(element);
        walked += '/';
        walked += name;
        int next = ::openat(current.get(), name.c_str(), kEnterFlags);
        if (next < 0) {
            // Only a name that is not there at all is made; a dangling link
            // is something in the way (mkdirat refuses it).
            if (errno != ENOENT || ::mkdirat(current.get(), name.c_str(), kNewDirectoryMode) != 0)
                return false;
            created.add(walked);
            next = ::openat(current.get(), name.c_str(), kEnterFlags | O_NOFOLLOW);
            if (next < 0)
                return false;
        }
        current.reset(next);
    }
    return true;
}

// Creates `path`, which does not exist, and removes it again: only the file
// made here is removed, never one that took its name meanwhile.
bool creatable(const std::string& path) {
    const auto slash = path.rfind('/');
    const std::string directory = slash == 0 ? std::string("/") : path.substr(0, slash);
    const std::string name = path.substr(slash + 1);
    if (name.empty())
        return false;
    Descriptor parent(::open(directory.c_str(), kEnterFlags));
    if (!parent.valid())
        return false;
    Descriptor file(::openat(parent.get(), name.c_str(),
                             O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kNewFileMode));
    if (!file.valid())
        return false;
    struct stat made {};
    struct stat named {};
    if (::fstat(file.get(), &made) == 0 &&
        ::fstatat(parent.get(), name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        made.st_dev == named.st_dev && made.st_ino == named.st_ino)
        ::unlinkat(parent.get(), name.c_str(), 0);
    return true;
}

} // namespace

void CreatedDirectories::removeAll() {
    for (auto path = paths_.rbegin(); path != paths_.rend(); ++path)
        ::rmdir(path->c_str());
    paths_.clear();
}

bool checkDirectoryEntry(const std::string& path, CreatedDirectories& created) {
    if (path.empty())
        return false;
    if (isAbsoluteHostPath(path) && walkDirectory(path, created))
        return true;
    printError(kMsgCannotCreateDirectory, platform::hostNameForText(path));
    return false;
}

bool checkMeasuresEntry(const std::string& path) {
    if (isAbsoluteHostPath(path)) {
        struct stat status {};
        if (::stat(path.c_str(), &status) == 0) {
            if (S_ISREG(status.st_mode))
                return true;
        } else if (errno == ENOENT && creatable(path)) {
            return true;
        }
    }
    printError(kMsgCannotCreateFile, platform::hostNameForText(path));
    return false;
}

unsigned short checkAndTakeEntries(const DirEntries& entries) {
    CreatedDirectories created;
    unsigned short failing = 0;
    if (!checkDirectoryEntry(entries.forms, created))
        failing = kFormsField;
    else if (!checkDirectoryEntry(entries.images, created))
        failing = kImagesField;
    else if (!checkDirectoryEntry(entries.data, created))
        failing = kDataField;
    else if (!checkMeasuresEntry(entries.measures))
        failing = kMeasuresField;
    if (failing != 0) {
        created.removeAll();
        return failing;
    }
    settings().theOption = entries.forms;
    settings().theImageDir = entries.images;
    settings().theDataDir = entries.data;
    settings().theMeasuresFile = entries.measures;
    return 0;
}

} // namespace zorvan
