// What the file part of a file dialog lists: the subdirectories of a
// directory and its files that match the patterns of the chosen file type.
// Plain C++ over host paths (bytes as the file system names them).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct DirectoryListing {
    // ".." first (except in "/"), then the subdirectories; hidden ones
    // (names starting with ".") are left out.
    std::vector<std::string> directories;
    // Files (not directories) matching one of the patterns, hidden ones left
    // out.
    std::vector<std::string> files;
};

// Both lists sorted regardless of case, as the platform's sorted lists are.
// A directory that cannot be read lists only "..".
DirectoryListing listDirectory(const std::string& directory,
                               const std::vector<std::string>& patterns);

// The patterns of a filter pair's pattern text: "*.bmp;*.dib" gives two.
std::vector<std::string> splitPatterns(std::string_view patterns);

// A name matches a pattern of "*" (any run of characters) and "?" (one
// character), letters regardless of case; "*.*" matches every name, also
// one without a dot, as it did on the platform.
bool matchesPattern(std::string_view name, std::string_view pattern);

// True when a typed name is a pattern rather than a name.
bool isPattern(std::string_view name);

// `name` inside `directory`; a name that is a path from the root already
// stays as it is.
std::string joinPath(const std::string& directory, const std::string& name);

} // namespace platform
