/*
 * Lists a directory for display and matches file names against wildcard patterns. listDirectory
 * reads the entries, passes the files through matchesPattern and sorts both lists without regard
 * to case. splitPatterns turns a list separated by semicolons into the vector of patterns that
 * listDirectory takes, and joinPath puts a chosen name back onto its directory. No state is kept
 * between calls.
 */
#include "file_listing.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace platform {

namespace {

// Folds ASCII letters only, independent of the locale; the bytes of a UTF-8 umlaut stay as they
// are, so its two cases count as different.
char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool lessRegardlessOfCase(const std::string& a, const std::string& b) {
    const auto difference = std::mismatch(a.begin(), a.end(), b.begin(), b.end(),
                                          [](char x, char y) { return lower(x) == lower(y); });
    // One name is the start of the other, or they differ only in case. The shorter comes first; at
    // equal length the plain byte order decides, so "ABC" precedes "abc".
    if (difference.first == a.end() || difference.second == b.end()) {
        if (a.size() != b.size())
            return a.size() < b.size();
        return a < b; // equal regardless of case: a fixed order all the same
    }
    // Compared as unsigned, so that bytes from 0x80 up sort after ASCII even where char is signed.
    return static_cast<unsigned char>(lower(*difference.first)) <
           static_cast<unsigned char>(lower(*difference.second));
}

bool matchesFrom(std::string_view name, std::string_view pattern) {
    // Greedy match with one point to go back to: the last "*".
    std::size_t n = 0, p = 0;
    std::size_t starAt = std::string_view::npos, starName = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || lower(pattern[p]) == lower(name[n]))) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starAt = p++;
            starName = n;
        } else if (starAt != std::string_view::npos) {
            // The last star takes one more byte of the name and the rest of the pattern is tried
            // again. For "a.b.c" against "*.c" the first point matches but "b" does not, so the
            // star grows until it covers "a.b".
            p = starAt + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    // Stars left over match an empty rest: "abc" fits "abc*".
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

} // namespace

bool matchesPattern(std::string_view name, std::string_view pattern) {
    // Taken as every name, including one without a point such as "readme", which the plain match
    // would reject.
    if (pattern == "*.*")
        return true;
    return matchesFrom(name, pattern);
}

bool isPattern(std::string_view name) {
    return name.find_first_of("*?") != std::string_view::npos;
}

// "*.txt; *.wri;" gives two patterns: blanks around a piece are trimmed and empty pieces dropped.
std::vector<std::string> splitPatterns(std::string_view patterns) {
    std::vector<std::string> result;
    while (!patterns.empty()) {
        const std::size_t end = patterns.find(';');
        std::string_view one = patterns.substr(0, end);
        while (!one.empty() && one.front() == ' ')
            one.remove_prefix(1);
        while (!one.empty() && one.back() == ' ')
            one.remove_suffix(1);
        if (!one.empty())
            result.emplace_back(one);
        // Needed to end the loop: npos + 1 wraps to 0, and nothing would be removed.
        if (end == std::string_view::npos)
            break;
        patterns.remove_prefix(end + 1);
    }
    return result;
}

DirectoryListing listDirectory(const std::string& directory,
                               const std::vector<std::string>& patterns) {
    DirectoryListing listing;
    std::error_code error;
    // A directory that cannot be opened, or an error on the way, ends the loop without throwing;
    // the names gathered so far are still returned.
    for (std::filesystem::directory_iterator entry(directory, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().native();
        if (name.empty() || name.front() == '.')
            continue;
        // A separate error code, so that one entry whose type cannot be read does not end the
        // whole listing; it is then treated as a file.
        std::error_code kind;
        if (entry->is_directory(kind)) {
            listing.directories.push_back(name);
            continue;
        }
        const bool match = patterns.empty() ||
                           std::any_of(patterns.begin(), patterns.end(), [&](const std::string& p) {
                               return matchesPattern(name, p);
                           });
        if (match)
            listing.files.push_back(name);
    }
    std::sort(listing.directories.begin(), listing.directories.end(), lessRegardlessOfCase);
    std::sort(listing.files.begin(), listing.files.end(), lessRegardlessOfCase);
    // Added after sorting so that it stays first. The path is normalized, so "/usr/.." also counts
    // as the root and gets no parent entry.
    if (std::filesystem::path(directory).lexically_normal() != "/")
        listing.directories.insert(listing.directories.begin(), "..");
    return listing;
}

std::string joinPath(const std::string& directory, const std::string& name) {
    if (!name.empty() && name.front() == '/')
        return name;
    // Without this, a relative name would turn into one below the root.
    if (directory.empty())
        return name;
    if (directory.back() == '/')
        return directory + name;
    return directory + "/" + name;
}

} // namespace platform
