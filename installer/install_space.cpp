/*
 * Checks that the groups to be installed fit on their disks. checkFreeSpace walks NeccTable, asks
 * its query about each group's directory and keeps one running balance per device. dosFreeOnDisk
 * fits that query type and takes its figures from stat and statvfs, so the directory need not
 * exist yet.
 */
#include "install_space.h"

#include <filesystem>
#include <map>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include "ansi_text.h"
#include "install_box.h"
#include "install_resource.h"
#include "install_run.h"
#include "install_strings.h"
#include "instspec.h"

namespace install {
namespace {

// The directory itself, or the nearest of its parents that exists.
std::string existingAncestor(std::string path) {
    struct stat info {};
    while (::stat(path.c_str(), &info) != 0) {
        const auto slash = path.find_last_of('/');
        // A relative path runs out of slashes: "app/data" is tried, then "app", then the current
        // directory.
        if (slash == std::string::npos)
            return ".";
        path = slash == 0 ? "/" : path.substr(0, slash);
    }
    return path;
}

} // namespace

FileSystemFigure dosFreeOnDisk(const std::string& directory) {
    FileSystemFigure figure;
    std::error_code error;
    std::string path = std::filesystem::absolute(existingAncestor(directory), error).string();
    struct stat info {};
    struct statvfs space {};
    if (error || ::stat(path.c_str(), &info) != 0 || ::statvfs(path.c_str(), &space) != 0) {
        // Device 0 and freeBytes -1 stay as they are, so checkFreeSpace goes below zero even for a
        // group of size 0.
        figure.mountPoint = directory;
        return figure;
    }
    figure.device = info.st_dev;
    figure.freeBytes =
        static_cast<std::int64_t>(space.f_bavail) * static_cast<std::int64_t>(space.f_frsize);
    // Up the tree while the parent lies on the same device.
    while (path != "/") {
        const auto slash = path.find_last_of('/');
        const std::string parent = slash == 0 ? "/" : path.substr(0, slash);
        struct stat up {};
        // With /home on its own device, /home/u/app climbs to /home and stops, as / has another
        // st_dev.
        if (::stat(parent.c_str(), &up) != 0 || up.st_dev != info.st_dev)
            break;
        path = parent;
    }
    figure.mountPoint = path;
    return figure;
}

bool checkFreeSpace(const FreeSpaceQuery& query) {
    std::map<std::uint64_t, std::int64_t> freeOn;
    for (const NeccRow& row : NeccTable) {
        const std::string& directory = groupDirectory(row.edit);
        if (directory.empty())
            continue;
        const FileSystemFigure figure = query(directory);
        auto known = freeOn.find(figure.device);
        if (known == freeOn.end())
            known = freeOn.emplace(figure.device, figure.freeBytes).first;
        // With 5000000 bytes free, groups of 3000 and 2500 on one device leave 2000000, then
        // -500000, and the second is refused; exactly 0 still fits.
        known->second -= static_cast<std::int64_t>(row.kb) * 1000;
        if (known->second < 0) {
            showBox(installString(kTxtNoSpace), {platform::hostNameForText(figure.mountPoint)},
                    installString(kTxtErrorCaption), platform::BoxIcon::Stop);
            return false;
        }
    }
    return true;
}

} // namespace install
