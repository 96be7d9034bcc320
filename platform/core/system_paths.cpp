/*
 * Derives paths from the environment, the account database and /proc, with fallbacks where a
 * source is missing.
 */
#include "system_paths.h"

#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <unistd.h>

namespace platform {

std::string homeDirectory() {
    const char* home = std::getenv("HOME");
    // An empty HOME counts as unset; without an account entry either, /tmp serves.
    if (!home || !*home) {
        const passwd* user = ::getpwuid(::getuid());
        home = user ? user->pw_dir : "/tmp";
    }
    return home;
}

std::string windowsDirectory() {
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config)
        return config;
    return homeDirectory() + "/.config";
}

std::string windowsFile(const std::string& name) {
    return windowsDirectory() + "/" + name;
}

std::string programFilePath() {
    std::error_code error;
    const auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : path.string();
}

// Works on the text alone: "a/b" gives "a", "/a" gives "/", and "a" gives ".".
std::string directoryOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace platform
