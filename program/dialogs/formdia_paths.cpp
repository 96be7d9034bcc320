// The rules the file dialogs follow for names, directories and filters.
#include <cerrno>
#include <climits>
#include <filesystem>
#include <unistd.h>

#include "formdia_paths.h"

namespace zorvan {

using platform::fileExtension;
using platform::FileFilters;
using platform::OpenFileName;

namespace {

// Paths and names as long as Linux lets them be; pathconf tells the name
// limit of the file system a path lies on.
constexpr std::size_t kMaxPath = PATH_MAX - 1;
constexpr long kDefaultMaxName = NAME_MAX;

char asciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The patterns of the table are plain ASCII; so is the case folding.
bool sameExtension(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (asciiUpper(a[i]) != asciiUpper(b[i]))
            return false;
    return true;
}

// The longest name allowed in the nearest existing directory of `path`.
long maxNameAt(std::string_view path) {
    std::error_code ignored;
    std::filesystem::path directory = std::filesystem::path(path).parent_path();
    while (!directory.empty() && !std::filesystem::is_directory(directory, ignored))
        directory = directory.parent_path();
    if (directory.empty())
        directory = ".";
    errno = 0;
    const long limit = ::pathconf(directory.c_str(), _PC_NAME_MAX);
    return limit > 0 ? limit : kDefaultMaxName;
}

} // namespace

PathParts splitPath(const std::string& path, const std::string& defaultDirectory) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return {path, defaultDirectory};
    return {path.substr(slash + 1), slash == 0 ? std::string("/") : path.substr(0, slash)};
}

unsigned filterIndexFor(const FileFilters& filters, std::string_view name) {
    const auto extension = fileExtension(name);
    if (!extension)
        return 1;
    for (std::size_t i = 0; i < filters.size(); ++i) {
        const std::string_view pattern = filters[i].pattern;
        if (pattern.size() >= 2 && sameExtension(pattern.substr(2), *extension))
            return static_cast<unsigned>(i + 1);
    }
    return 1;
}

void addDefaultExtension(OpenFileName& record) {
    if (fileExtension(record.file))
        return;
    // The selected pair; an index that names none (0 after an earlier use)
    // stands for the first, as the dialogs show it.
    const unsigned index = record.filterIndex;
    record.filterIndex = 0;
    if (record.filters.empty())
        return;
    const std::size_t pair = index >= 1 && index <= record.filters.size() ? index - 1 : 0;
    const std::string extension = platform::patternExtension(record.filters[pair].pattern);
    if (!extension.empty())
        record.file += "." + extension;
}

bool invalidPath(std::string_view path) {
    if (path.empty() || path.size() > kMaxPath || path.find('\0') != std::string_view::npos)
        return true;
    const long maxName = maxNameAt(path);
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        if (static_cast<long>(end - start) > maxName)
            return true;
        start = end + 1;
    }
    return false;
}

} // namespace zorvan
