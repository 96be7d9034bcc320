// Arbitrary bytes as a dialog resource: read, then every template found
// again by its name and every control by its id, and placed in pixels.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "dialog_template.h"
#include "dialog_units.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const platform::DialogParse parse =
        platform::parseDialogResource(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!parse.ok() && !parse.resource.dialogs.empty())
        std::abort(); // a faulty text gives no templates
    for (const platform::DialogTemplate& dialog : parse.resource.dialogs) {
        if (parse.resource.find(dialog.name) != &dialog)
            std::abort();
        for (const platform::DialogControl& control : dialog.controls) {
            if (dialog.control(control.id) == nullptr)
                std::abort();
            platform::dialogRectToPixels(control.rect, {8, 16});
        }
    }
    return 0;
}
