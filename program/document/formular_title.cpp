// The window title of a page: the program's prefix with the page number, the
// form and data file names as the host shows them, the paper format.
#include <string>

#include "ansi_text.h"
#include "formular.h"
#include "string_ids.h"
#include "stringtable.h"
#include "text_format.h"
#include "util.h"

namespace zorvan {

namespace {

// The part of a path after its last separator.
std::string baseName(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string titleText(unsigned id) {
    std::string text = loadString(id, 63);
    if (text.empty())
        printInternError(kMsgNoString, static_cast<int>(id));
    return text;
}

} // namespace

std::string Formular::getTitle(int page, int shortForm) const {
    int pno = page;
    if (adaptPno(pno) != 0)
        pno = curPage;
    std::string prefix = platform::formatText(titleText(kMsgWindowTitle), {"", pno + 1}, 63);
    // The title's place for a name stays empty: the blanks on both sides of
    // it become one.
    for (auto at = prefix.find("  "); at != std::string::npos; at = prefix.find("  ", at))
        prefix.erase(at, 1);
    const std::string untitled = titleText(kMsgUntitled);
    char paper[64] = {};
    pages[pno].paper.print(paper);
    const std::string form = platform::hostNameForText(baseName(fname));
    const std::string data = platform::hostNameForText(baseName(dname));

    if (!fname.empty() && !dname.empty())
        return shortForm ? form + " " + data
                         : platform::formatText("%s - %s %s %s", {prefix, form, data, paper}, 511);
    if (!fname.empty())
        return shortForm
                   ? form
                   : platform::formatText("%s - %s %s %s", {prefix, form, untitled, paper}, 511);
    return shortForm ? untitled
                     : platform::formatText("%s - %s %s", {prefix, untitled, paper}, 511);
}

} // namespace zorvan
