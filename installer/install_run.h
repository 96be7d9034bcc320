// The installation's steps without the dialog: the chosen directories, the
// check that each can be made, copying and unpacking the distribution's
// files with their progress. Files are read from the current directory (the
// distribution); it is never changed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "safe_file.h"

namespace install {

// ---------------------------------------------------------------------------
// The chosen directories: empty when the group is not installed.
extern std::string execDir;
extern std::string imageDir;
extern std::string formDir;
extern std::string dataDir;
extern int installGroups; // 1: make the desktop menu group

// The directory of the group with directory field `edit`.
std::string& groupDirectory(int edit);

// A directory as typed turned into the path the installation uses: "~" is
// the home directory, a relative path is taken from the current directory,
// doubled and trailing separators are dropped. Empty stays empty.
std::string absoluteDirectory(const std::string& typed);

// ---------------------------------------------------------------------------
// Directories

// Where the first directory that createDir made ends: the index of the
// separator after it, or npos when it was the path's last component. Empty
// while createDir made nothing.
using CreatedStart = std::optional<std::size_t>;

// Makes every missing directory of `path`; on a failure shows "Verzeichnis
// '%s' kann nicht angelegt werden" with the part that could not be made and
// returns false. Records the first directory it made in `crStart` when
// given.
bool createDir(const std::string& path, CreatedStart* crStart);

// Proves that `path` can be made: makes what is missing and removes it
// again. False (with createDir's message) when it cannot be made.
bool correctDir(const std::string& path);

// Whether files can be written into the existing directory `path`: a file
// is made there and removed again. Shows "In das Verzeichnis '%s' kann
// nicht geschrieben werden" and returns false when that fails.
bool checkWritable(const std::string& path);

// The selected directories, checked in the order program, forms, data,
// images: each can be made, and an existing one can be written. The
// directory field of the first that fails, or 0.
int checkDirectories();

// ---------------------------------------------------------------------------
// Copying

inline constexpr std::size_t kCopyChunk = 0x7FFF;

// Whether a distribution file is an archive (".ar", any case).
bool isArchive(const std::string& name);

enum CopyResult { copyDone = 0, copyFailed = -1, copyNoMemory = 1 };

// Copies the file `source` into `target` in chunks of kCopyChunk bytes,
// calling theStepFunction after each.
int fcpy(platform::SafeFile& target, int source);

// What became of one distribution file.
struct FileResult {
    enum Status { copied, skipped, failed } status = copied;
    std::vector<std::string> failures; // texts for the summary
    std::vector<std::string> kept;     // existing files left alone
};

// Whether the group with directory field `edit` holds the user's own
// documents: a file of it that is there already is never replaced.
bool keepsExistingFiles(int edit);

// Asks for the floppy that holds `fname` while the file cannot be opened:
// true when it is there, false when the user skips it.
bool askForFile(const char* fname, int floppyNo);

// Copies the distribution file `fname` into `directory`, or unpacks it
// there when it is an archive (".ar"). A file missing in the distribution
// asks for floppy `floppyNo`: OK tries again, Cancel skips the file. With
// `keepExisting` a file that is there already stays as it is. A damaged
// archive's members that are wrong are not installed; a fatal fault of the
// archive ends only this file.
FileResult fileCopy(const std::string& directory, const char* fname, int floppyNo,
                    bool keepExisting = false);

// ---------------------------------------------------------------------------
// Progress of a group: percent of its bytes, shown over its directory field.

class ProgressView {
public:
    virtual ~ProgressView() = default;
    // The bar over `edit` changed.
    virtual void invalidate(int edit) = 0;
    // Keeps the dialog painted and responsive.
    virtual void pump() = 0;
};
void setProgressView(ProgressView* view);

// Makes directory field `edit` the progress bar, unless it is already.
void meterSetup(int edit);
// The field that shows the progress (0: none) and its percent.
int progressEdit();
unsigned thePercentNow();
// Forgets the progress (a new dialog).
void resetProgress();

} // namespace install
