/*
 * Parses the embedded dialog text on the first call only, keeps the result in a static and looks
 * the template up there each time.
 */
#include "install_resource.h"

extern const unsigned char tvDialogResource[];
extern const std::size_t tvDialogResource_size;

const platform::DialogTemplate* installDialog() {
    static const platform::DialogResource resource =
        platform::parseDialogResource(
            std::string_view(reinterpret_cast<const char*>(tvDialogResource),
                             tvDialogResource_size))
            .resource;
    return resource.find("installator");
}
