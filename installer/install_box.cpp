/*
 * Formats the text with a limit of kBoxChars, packs it with caption, icon and buttons into one
 * request, and returns the message seam's answer unchanged.
 */
#include "install_box.h"

namespace install {
namespace {

constexpr std::size_t kBoxChars = 511;

} // namespace

int showBox(std::string_view format, std::initializer_list<platform::FormatArg> args,
            std::string_view caption, platform::BoxIcon icon, platform::BoxButtons buttons) {
    platform::MessageBoxRequest box;
    box.text = platform::formatText(format, args, kBoxChars);
    box.caption = caption;
    box.icon = icon;
    box.buttons = buttons;
    return platform::messageSeam().showMessageBox(box);
}

} // namespace install
