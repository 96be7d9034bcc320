// The names of an installation's directories and files. The installer
// offers them below the user's home (~/zorvan, ~/zorvan/forms, ...), the
// form program takes them as its defaults there, and an installation for
// every user (cmake --install, the Debian package) keeps its examples under
// the same names in PREFIX/share/zorvan.
#pragma once

namespace platform {

inline constexpr const char* kHomeDirectoryName = "zorvan"; // the program and its measures file
inline constexpr const char* kFormsDirectoryName = "forms";
inline constexpr const char* kDataDirectoryName = "daten";
inline constexpr const char* kImagesDirectoryName = "bilder";
inline constexpr const char* kMeasuresFileName = "zorvan.par";

} // namespace platform
