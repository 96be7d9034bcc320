// Arbitrary bytes as a Program Manager command text and as an Exec command
// line: read, then written again and read back to the same arguments.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "desktop_entry.h"
#include "desktop_menu.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto commands = platform::parseProgmanCommands(text)) {
        for (const platform::ProgmanCommand& command : *commands) {
            std::string again = "[" + command.name + "(";
            for (std::size_t k = 0; k < command.arguments.size(); ++k)
                again += (k ? "," : "") + platform::progmanArgument(command.arguments[k]);
            again += ")]";
            const auto back = platform::parseProgmanCommands(again);
            // "()" holds no argument, so one empty argument reads back as none.
            const bool oneEmpty = command.arguments.size() == 1 && command.arguments[0].empty();
            if (!back || back->size() != 1 || (!oneEmpty && back->front() != command))
                std::abort();
        }
    }
    if (const auto arguments = platform::splitExecLine(text)) {
        if (platform::splitExecLine(platform::joinExecLine(*arguments)) != arguments)
            std::abort();
    }
    platform::escapeEntryValue(text);
    platform::desktopFileId(text);
    platform::isCleanUtf8(text);
    return 0;
}
