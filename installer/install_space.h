// Free space per file system: the counterpart of a drive letter is the file
// system that holds a directory (its device), named by its mount point.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace install {

struct FileSystemFigure {
    std::uint64_t device = 0;
    std::string mountPoint;      // where the file system is mounted
    std::int64_t freeBytes = -1; // what an unprivileged user may still write; -1 unknown
};

// The file system of `directory`, or of its nearest existing parent when it
// does not exist yet (dosFreeOnDisk).
FileSystemFigure dosFreeOnDisk(const std::string& directory);

using FreeSpaceQuery = std::function<FileSystemFigure(const std::string& directory)>;

// Checks that every group with a directory fits on its file system, the
// sizes of groups on one file system added up. Shows "auf Laufwerk %s ist
// nicht genug Speicherplatz" with the mount point and returns false when one
// does not fit.
bool checkFreeSpace(const FreeSpaceQuery& query);

} // namespace install
