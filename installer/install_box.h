// The installer's message boxes, all through the message seam. Texts are
// Windows-1252; paths of this system go in through platform::hostNameForText.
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

} // namespace install
