/*
 * Turns the embedded menu text into a tree of items and a list of accelerators, once, on first
 * use. Each line's first word decides what it adds; a stack of item lists tracks the nesting,
 * POPUP pushing a list and END popping it.
 */
#include "menu_resource.h"

#include <string_view>

#include "resource_text.h"

extern const unsigned char zvMenuResource[];
extern const std::size_t zvMenuResource_size;

namespace zorvan {

namespace {

MenuResource parse(std::string_view all) {
    MenuResource resource;
    // The popups being filled, innermost last; the bar itself at the bottom.
    std::vector<std::vector<MenuItem>*> open{&resource.bar};
    while (!all.empty()) {
        const std::size_t end = all.find('\n');
        std::string_view line = all.substr(0, end);
        // The last line may lack its line break; then the rest of the text is used up, which ends
        // the loop.
        all.remove_prefix(end == std::string_view::npos ? all.size() : end + 1);
        while (!line.empty() && line.front() == '\t')
            line.remove_prefix(1);
        if (line.empty() || line.front() == '#')
            continue;
        // Only the first real tab splits the line. An escaped \t in the text is still two
        // characters here and becomes a tab later, in unescapeResourceText.
        const std::size_t tab = line.find('\t');
        const std::string_view head = line.substr(0, tab);
        const std::string_view rest =
            tab == std::string_view::npos ? std::string_view() : line.substr(tab + 1);
        if (head == "END") {
            // The bar is never popped, so open.back() stays valid even after a surplus END.
            if (open.size() > 1)
                open.pop_back();
        } else if (head == "SEPARATOR") {
            open.back()->push_back({MenuItem::Kind::Separator, 0, {}, {}});
        } else if (head == "POPUP") {
            open.back()->push_back({MenuItem::Kind::Popup, 0, unescapeResourceText(rest), {}});
            // This pointer holds while the popup is open, because new items go to the innermost
            // list and the list containing the popup does not grow until its END.
            open.push_back(&open.back()->back().items);
        } else if (head == "ACCEL") {
            // `rest` holds key and command: "Ctrl+0", a tab and "36" give the key Ctrl+0 for
            // command 36.
            const std::size_t sep = rest.find('\t');
            resource.accelerators.push_back(
                {std::string(rest.substr(0, sep)), std::stoi(std::string(rest.substr(sep + 1)))});
        } else {
            open.back()->push_back({MenuItem::Kind::Command,
                                    std::stoi(std::string(head)),
                                    unescapeResourceText(rest),
                                    {}});
        }
    }
    return resource;
}

} // namespace

const MenuResource& mainMenuResource() {
    static const MenuResource resource =
        parse(std::string_view(reinterpret_cast<const char*>(zvMenuResource), zvMenuResource_size));
    return resource;
}

} // namespace zorvan
