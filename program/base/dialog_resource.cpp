/*
 * Parses the embedded template text on the first call and keeps the result in a static, so that
 * every later lookup by name searches the same parsed resource.
 */
#include "dialog_resource.h"

extern const unsigned char zvDialogResource[];
extern const std::size_t zvDialogResource_size;

namespace zorvan {

const platform::DialogResource& programDialogs() {
    static const platform::DialogResource resource =
        platform::parseDialogResource(
            std::string_view(reinterpret_cast<const char*>(zvDialogResource),
                             zvDialogResource_size))
            .resource;
    return resource;
}

const platform::DialogTemplate* programDialog(std::string_view name) {
    return programDialogs().find(name);
}

} // namespace zorvan
