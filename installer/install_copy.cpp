// Copying and unpacking the distribution's files into the chosen
// directories.
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <new>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ansi_text.h"
#include "ar.h"
#include "install_box.h"
#include "install_run.h"

namespace install {
namespace {

constexpr const char* kInsertFloppy = "Bitte Floppy no. %d einlegen\n%s nicht da";
constexpr const char* kWriteError = "Systemfehler beim Schreiben von %s\n%s wird gel\xf6scht";
constexpr const char* kNoMemory = "Zu wenig Speicher f\xfcr %d Bytes";

// Reads up to `size` bytes, going on after an interrupted call; -1 on error.
ssize_t readChunk(int file, unsigned char* buffer, std::size_t size) {
    for (;;) {
        const ssize_t n = ::read(file, buffer, size);
        if (n >= 0 || errno != EINTR)
            return n;
    }
}

// Opens a regular file of the distribution for reading; -1 when it is not
// there.
int openSource(const char* fname) {
    const int file = ::open(fname, O_RDONLY | O_CLOEXEC);
    struct stat info {};
    if (file >= 0 && (::fstat(file, &info) != 0 || !S_ISREG(info.st_mode))) {
        ::close(file);
        return -1;
    }
    return file;
}

void reportWriteError(const std::string& target) {
    showBox(kWriteError, {platform::hostNameForText(target), platform::hostNameForText(target)},
            "Fehler", platform::BoxIcon::Stop);
}

// A plain file: written beside its target and put in place once complete,
// with the permissions it has in the distribution, so that the program
// stays executable.
void copyPlainFile(const std::string& directory, const char* fname, int source) {
    const std::string target = directory + "/" + fname;
    platform::SafeFile out;
    if (!out.open(target)) {
        reportWriteError(target);
        return;
    }
    struct stat info {};
    if (::fstat(source, &info) == 0)
        ::fchmod(out.handle(), info.st_mode & 0777);
    const int result = fcpy(out, source);
    if (result == copyFailed) {
        reportWriteError(target);
        out.abandon();
    } else if (result == copyNoMemory) {
        out.abandon();
    } else if (!out.commit()) {
        reportWriteError(target);
    }
}

} // namespace

bool isArchive(const std::string& name) {
    return name.size() >= 3 && ::strcasecmp(name.c_str() + name.size() - 3, ".ar") == 0;
}

int fcpy(platform::SafeFile& target, int source) {
    std::unique_ptr<unsigned char[]> buffer(new (std::nothrow) unsigned char[kCopyChunk]);
    if (!buffer) {
        showBox(kNoMemory, {static_cast<int>(kCopyChunk)}, "Fehler", platform::BoxIcon::Stop);
        return copyNoMemory;
    }
    for (;;) {
        const ssize_t n = readChunk(source, buffer.get(), kCopyChunk);
        if (n < 0)
            return copyFailed;
        if (n == 0)
            return copyDone;
        if (!target.write(buffer.get(), static_cast<std::size_t>(n)))
            return copyFailed;
        archive::theStepFunction(static_cast<std::uint32_t>(n));
    }
}

void fileCopy(const std::string& directory, const char* fname, int floppyNo) {
    int source = -1;
    while ((source = openSource(fname)) < 0) {
        if (showBox(kInsertFloppy, {floppyNo, fname}, "Information", platform::BoxIcon::Exclamation,
                    platform::BoxButtons::OkCancel) != platform::IDOK)
            return;
    }
    if (!createDir(directory, nullptr)) {
        ::close(source);
        return;
    }
    if (!isArchive(fname)) {
        copyPlainFile(directory, fname, source);
        ::close(source);
        return;
    }
    ::close(source);
    // The members land in the target directory; the current directory
    // stays the distribution's.
    archive::arExtractInto(directory.c_str(), fname, nullptr, 0);
}

} // namespace install
