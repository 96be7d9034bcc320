// The display description: the text a system-dependent form file carries in
// its header, naming everything its device bitmaps depend on. A file made
// under one description is refused under another.
#pragma once

#include <string>
#include <string_view>

namespace platform {

constexpr std::size_t kDisplayDescriptionChars = 63;

// "display.drv" of section "boot.description" in system.ini of the Windows
// directory when that file has the key; otherwise describeDisplay() of the
// primary screen (the screens here hold 32 bits per pixel).
std::string displayDescription();

// "<platform> <bits>bpp <x>x<y>dpi", cut to 63 characters.
std::string describeDisplay(std::string_view platformName, int bitsPerPixel, int dpiX, int dpiY);

} // namespace platform
