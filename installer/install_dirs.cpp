// The directories of an installation: what was chosen, and whether and how
// each can be made.
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "ansi_text.h"
#include "install_box.h"
#include "install_resource.h"
#include "install_run.h"
#include "install_strings.h"
#include "instspec.h"
#include "system_paths.h"

namespace install {

std::string execDir;
std::string imageDir;
std::string formDir;
std::string dataDir;
int installGroups = 1;

namespace {

// A directory that can be entered (the current directory could be made it).
bool enterable(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

} // namespace

std::string& groupDirectory(int edit) {
    switch (edit) {
    case kProgramEdit:
        return execDir;
    case kImageEdit:
        return imageDir;
    case kFormEdit:
        return formDir;
    default:
        return dataDir;
    }
}

std::string absoluteDirectory(const std::string& typed) {
    if (typed.empty())
        return typed;
    std::string path = typed;
    if (path == "~" || path.starts_with("~/"))
        path = platform::homeDirectory() + path.substr(1);
    std::error_code error;
    if (path.front() != '/')
        path = (std::filesystem::current_path(error) / path).string();
    std::string clean;
    for (char c : path)
        if (c != '/' || clean.empty() || clean.back() != '/')
            clean += c;
    while (clean.size() > 1 && clean.back() == '/')
        clean.pop_back();
    return clean;
}

bool createDir(const std::string& path, CreatedStart* crStart) {
    std::size_t end = 0;
    while (end < path.size()) {
        end = path.find('/', end + 1);
        if (end == std::string::npos)
            end = path.size();
        const std::string prefix = path.substr(0, end);
        // The root is there as the drive was.
        if (prefix.empty() || prefix.back() == '/')
            continue;
        if (enterable(prefix))
            continue;
        if (::mkdir(prefix.c_str(), 0777) != 0) {
            showBox(installString(kTxtCannotCreateDir), {platform::hostNameForText(prefix)},
                    installString(kTxtErrorCaption), platform::BoxIcon::Stop);
            return false;
        }
        if (crStart != nullptr && !crStart->has_value())
            *crStart = end < path.size() ? end : std::string::npos;
    }
    return true;
}

bool correctDir(const std::string& path) {
    CreatedStart start;
    if (!createDir(path, &start))
        return false;
    if (!start)
        return true;
    ::rmdir(path.c_str());
    if (*start == std::string::npos)
        return true;
    for (std::size_t cut = path.find_last_of('/'); cut != std::string::npos && cut >= *start;
         cut = cut == 0 ? std::string::npos : path.find_last_of('/', cut - 1))
        ::rmdir(path.substr(0, cut).c_str());
    return true;
}

bool checkWritable(const std::string& path) {
    // Permissions alone do not tell (a read-only file system, root, access
    // lists): a file made and removed again does.
    std::string probe = path + "/.tarvik-probe-XXXXXX";
    const int file = ::mkstemp(probe.data());
    if (file >= 0) {
        ::close(file);
        ::unlink(probe.c_str());
        return true;
    }
    showBox(installString(kTxtCannotWriteDir), {platform::hostNameForText(path)},
            installString(kTxtErrorCaption), platform::BoxIcon::Stop);
    return false;
}

int checkDirectories() {
    for (int edit : {kProgramEdit, kFormEdit, kDataEdit, kImageEdit}) {
        const std::string& directory = groupDirectory(edit);
        if (directory.empty())
            continue;
        // correctDir leaves a directory that it made removed again; one that
        // was there already must also take files.
        const bool existed = enterable(directory);
        if (!correctDir(directory) || (existed && !checkWritable(directory)))
            return edit;
    }
    return 0;
}

} // namespace install
