// What OK in the directories dialog does with the four entries: missing
// directories are created on the spot, the measures file must exist or be
// creatable, and only when all four pass do they become the settings.
// Plain C++ over host paths; the current directory is never changed.
#pragma once

#include <string>
#include <vector>

namespace zorvan {

// The controls of the directories dialog that hold the entries.
enum DirField : unsigned short {
    kFormsField = 200,    // "&Formulare": theOption
    kImagesField = 201,   // "&Bilder": theImageDir
    kDataField = 202,     // "&Daten": theDataDir
    kRootField = 203,     // a root directory; the dialog has no such field
    kMeasuresField = 204, // "Datei für Standard&maße": theMeasuresFile
};

// The four entries as the user typed them, host paths.
struct DirEntries {
    std::string forms;
    std::string images;
    std::string data;
    std::string measures;
};

// The directories one check has created, in the order it created them, by
// their full paths. It lives only as long as the check.
class CreatedDirectories {
public:
    void add(std::string path) { paths_.push_back(std::move(path)); }
    const std::vector<std::string>& paths() const { return paths_; }

    // Removes every one again, newest first, so that each is empty when its
    // turn comes; the list is empty afterwards.
    void removeAll();

private:
    std::vector<std::string> paths_;
};

// Checks a directory entry: walks it element by element from the root,
// entering each directory and creating (and recording in `created`) each
// one that is missing. False when it fails: an empty entry without a
// message; a relative path, something in the way that is no directory, or a
// directory that cannot be created or entered after kMsgCannotCreateDirectory with the
// entry. Directories created before a failure stay in `created`.
bool checkDirectoryEntry(const std::string& path, CreatedDirectories& created);

// Checks the measures file entry: a path that exists must be a regular file
// (it is neither opened nor changed); a missing one must be creatable,
// proven by creating the file and removing it again at once. False after
// kMsgCannotCreateFile with the path, also for a relative path.
bool checkMeasuresEntry(const std::string& path);

// Checks the entries in the order forms, images, data, measures; the first
// failure stops the checks. When all pass they become theOption,
// theImageDir, theDataDir and theMeasuresFile, the directories created stay,
// and the result is 0. Otherwise every directory the check created is
// removed again, newest first, the settings keep their values, and the
// result is the failing field.
unsigned short checkAndTakeEntries(const DirEntries& entries);

} // namespace zorvan
