/*
 * Pure string work for the file dialogs: splits a packed filter list into pairs and takes
 * extensions from paths and patterns, without touching the file system.
 */
#include "file_dialog_record.h"

namespace platform {

FileFilters filterPairs(const char* list) {
    FileFilters pairs;
    if (!list)
        return pairs;
    while (*list) {
        FileFilter pair;
        pair.description = list;
        // The extra 1 steps over the terminating zero, onto the pattern or the list's closing
        // zero.
        list += pair.description.size() + 1;
        if (!*list)
            break;
        pair.pattern = list;
        list += pair.pattern.size() + 1;
        pairs.push_back(std::move(pair));
    }
    return pairs;
}

std::optional<std::string_view> fileExtension(std::string_view path) {
    const auto slash = path.rfind('/');
    // The directory goes first, so "a.b/c" has no extension, while "c." has an empty one.
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const auto dot = name.rfind('.');
    if (dot == std::string_view::npos)
        return std::nullopt;
    return name.substr(dot + 1);
}

std::string patternExtension(std::string_view pattern) {
    pattern = pattern.substr(0, pattern.find(';'));
    if (pattern.size() < 3 || pattern.substr(0, 2) != "*.")
        return {};
    const std::string_view extension = pattern.substr(2);
    if (extension.find_first_of("*?") != std::string_view::npos)
        return {};
    return std::string(extension);
}

} // namespace platform
