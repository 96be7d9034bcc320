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
#include "install_report.h"
#include "install_resource.h"
#include "install_run.h"
#include "install_strings.h"
#include "instspec.h"

namespace install {
namespace {

// Reads up to `size` bytes, going on after an interrupted call; -1 on error.
ssize_t readChunk(int file, unsigned char* buffer, std::size_t size) {
    for (;;) {
        const ssize_t n = ::read(file, buffer, size);
        // A short count is passed on as it is; fcpy() keeps reading until 0, so it is not mistaken
        // for the end of the file.
        if (n >= 0 || errno != EINTR)
            return n;
    }
}

// Opens a regular file of the distribution for reading; -1 when it is not
// there.
int openSource(const char* fname) {
    // Opening a directory read-only succeeds too, hence the check of the type afterwards.
    const int file = ::open(fname, O_RDONLY | O_CLOEXEC);
    struct stat info {};
    if (file >= 0 && (::fstat(file, &info) != 0 || !S_ISREG(info.st_mode))) {
        ::close(file);
        return -1;
    }
    return file;
}

// Shows the write error and gives its text for the summary.
std::string reportWriteError(const std::string& target) {
    showBox(installString(kTxtWriteError),
            {platform::hostNameForText(target), platform::hostNameForText(target)},
            installString(kTxtErrorCaption), platform::BoxIcon::Stop);
    return installText(kTxtWriteFailed, {platform::hostNameForText(target)});
}

// The member reports of the archive being unpacked, gathered for its result.
struct Unpacking {
    std::string archive;
    std::string directory;
    FileResult* result = nullptr;
};
// noteMember() is given only the event and the member's name, so the rest reaches it through this
// variable. The result pointer is borrowed from unpack()'s caller and is valid only while unpack()
// runs.
Unpacking theUnpacking;

void noteMember(archive::MemberEvent event, const char* member) {
    if (theUnpacking.result == nullptr)
        return;
    const std::string text =
        memberEventText(event, member, theUnpacking.archive, theUnpacking.directory);
    if (event == archive::MemberEvent::Kept)
        theUnpacking.result->kept.push_back(text);
    else
        theUnpacking.result->failures.push_back(text);
}

void unpack(const std::string& directory, const char* fname, bool keepExisting,
            FileResult& result) {
    // Filled before the handler is installed, so that the first member reported already finds its
    // result.
    theUnpacking = {fname, directory, &result};
    const archive::ArMemberHandler previous = archive::installArMemberHandler(noteMember);
    archive::ExtractRules rules;
    rules.dropCorrupt = true;
    rules.keepExisting = keepExisting;
    try {
        // The members land in the target directory; the current directory
        // stays the distribution's.
        archive::arExtractInto(directory.c_str(), fname, nullptr, 0, rules);
    } catch (const archive::ArchiveError& fault) {
        // The fault ends here as one more failure text, so the lines below still restore the
        // previous handler and drop the borrowed pointer.
        result.failures.push_back(archiveFaultText(fault, fname, directory));
    }
    archive::installArMemberHandler(previous);
    theUnpacking = {};
}

// A plain file: written beside its target and put in place once complete,
// with the permissions it has in the distribution, so that the program
// stays executable.
void copyPlainFile(const std::string& directory, const char* fname, int source, bool keepExisting,
                   FileResult& outcome) {
    const std::string target = directory + "/" + fname;
    struct stat there {};
    // lstat() does not follow links, so even a symbolic link that leads nowhere counts as an
    // existing file and is kept.
    if (keepExisting && ::lstat(target.c_str(), &there) == 0) {
        outcome.kept.push_back(target);
        return;
    }
    platform::SafeFile out;
    if (!out.open(target)) {
        outcome.failures.push_back(reportWriteError(target));
        return;
    }
    // Done before commit(), so the file has its permissions when it is put in place. The mask 0777
    // leaves out the set-user-ID, set-group-ID and sticky bits.
    struct stat info {};
    if (::fstat(source, &info) == 0)
        ::fchmod(out.handle(), info.st_mode & 0777);
    const int result = fcpy(out, source);
    // Only a complete copy reaches commit(); the other two results abandon the new file. For
    // copyNoMemory fcpy() has already shown its box, so just the summary text is added.
    if (result == copyFailed) {
        outcome.failures.push_back(reportWriteError(target));
        out.abandon();
    } else if (result == copyNoMemory) {
        outcome.failures.push_back(
            installText(kTxtNoMemoryFor, {platform::hostNameForText(target)}));
        out.abandon();
    } else if (!out.commit()) {
        outcome.failures.push_back(reportWriteError(target));
    }
}

} // namespace

bool isArchive(const std::string& name) {
    // Upper and lower case are alike, so "DATA.AR" is an archive. The length test comes first
    // because size() - 3 would wrap around for a shorter name.
    return name.size() >= 3 && ::strcasecmp(name.c_str() + name.size() - 3, ".ar") == 0;
}

int fcpy(platform::SafeFile& target, int source) {
    std::unique_ptr<unsigned char[]> buffer(new (std::nothrow) unsigned char[kCopyChunk]);
    if (!buffer) {
        showBox(installString(kTxtNoMemory), {static_cast<int>(kCopyChunk)},
                installString(kTxtErrorCaption), platform::BoxIcon::Stop);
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
        // Comes after the write, so a chunk that could not be written does not move the progress.
        archive::theStepFunction(static_cast<std::uint32_t>(n));
    }
}

bool keepsExistingFiles(int edit) {
    // In these two groups a file already in the target directory stays as it is and is listed as
    // kept; in the others it is replaced.
    return edit == kFormEdit || edit == kDataEdit;
}

bool askForFile(const char* fname, int floppyNo) {
    return showBox(installString(kTxtInsertFloppy), {floppyNo, fname},
                   installString(kTxtInformationCaption), platform::BoxIcon::Exclamation,
                   platform::BoxButtons::OkCancel) == platform::IDOK;
}

FileResult fileCopy(const std::string& directory, const char* fname, int floppyNo,
                    bool keepExisting) {
    FileResult result;
    int source = -1;
    // Tries again after each OK, until the file opens or the user cancels. From here on this
    // function owns the descriptor and closes it on each way out.
    while ((source = openSource(fname)) < 0) {
        if (!askForFile(fname, floppyNo)) {
            result.status = FileResult::skipped;
            return result;
        }
    }
    if (!createDir(directory, nullptr)) {
        ::close(source);
        result.failures.push_back(cannotCreateText(directory));
        result.status = FileResult::failed;
        return result;
    }
    if (!isArchive(fname)) {
        copyPlainFile(directory, fname, source, keepExisting, result);
        ::close(source);
    } else {
        ::close(source);
        // For an archive the open descriptor only showed that the file is there; unpacking goes by
        // name, so it is closed first.
        unpack(directory, fname, keepExisting, result);
    }
    // One failed member is enough to mark the whole archive as failed, even if others were
    // unpacked. Kept files alone do not.
    if (!result.failures.empty())
        result.status = FileResult::failed;
    return result;
}

} // namespace install
