// Windows-1252 bytes to and from Qt strings: the one place where the system's
// own text meets Qt.
#pragma once

#include <QString>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

QString toQString(std::string_view ansi);

// Nothing if the text holds a character Windows-1252 cannot hold.
std::optional<std::string> fromQString(const QString& text);

// `ansi` as the text of a title bar. Qt takes "[*]" in a window title for
// the place of its modified mark and drops it; a file named "a[*].dat"
// must show as it is.
QString toWindowTitle(std::string_view ansi);

} // namespace platform
