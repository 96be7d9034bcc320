// The installer's message boxes, all through the message seam. Texts are
// Windows-1252; paths of this system are shown as the desktop spells them.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "message_seam.h"
#include "text_format.h"

namespace install {

// Formats `format` with `args` and shows it; the answer.
int showBox(std::string_view format, std::initializer_list<platform::FormatArg> args,
            std::string_view caption, platform::BoxIcon icon,
            platform::BoxButtons buttons = platform::BoxButtons::Ok);

// A path or other desktop text (UTF-8) as the Windows-1252 text of a box.
std::string forBox(std::string_view text);

} // namespace install
