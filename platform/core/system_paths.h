// Where the system's files are found on this platform.
#pragma once

#include <string>

namespace platform {

// The user's home directory: $HOME, else the account's.
std::string homeDirectory();

// The "Windows directory", where Zorvan.ini and the optional win.ini and
// system.ini lie: $XDG_CONFIG_HOME, or ~/.config when that is not set.
std::string windowsDirectory();

// A file of that directory, e.g. windowsFile("Zorvan.ini").
std::string windowsFile(const std::string& name);

// The running program's full path (GetModuleFileName).
std::string programFilePath();

// The directory part of a path, without the final separator.
std::string directoryOf(const std::string& path);

} // namespace platform
