/*
 * Judges print data without a printer at hand: it cuts a text into placed lines, turns step
 * results into verdicts, reads the spooler switch and fills in a user paper size. The functions
 * share no state and can be called in any order.
 */
#include "print_rules.h"

#include "string_ids.h"
#include "units.h"

namespace zorvan {

std::vector<PrintLine> splitPrintLines(std::string_view text) {
    // The parts are views into `text`, so the caller's characters must outlive the result. "  A",
    // CR LF, CR LF, "B" gives {2, 0, "A"} and {0, 2, "B"}.
    std::vector<PrintLine> lines;
    std::size_t at = 0;
    for (int line = 0; at < text.size(); ++line) {
        int spaces = 0;
        while (at < text.size() && text[at] == ' ') {
            ++spaces;
            ++at;
        }
        std::size_t end = at;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n')
            ++end;
        if (end > at)
            lines.push_back({spaces, line, text.substr(at, end - at)});
        at = end < text.size() ? std::min(end + 2, text.size()) : end;
    }
    return lines;
}

EscapeVerdict judgeEscape(int result) {
    if (result >= 0)
        return {true, 0};
    switch (static_cast<short>(result)) {
    case SP_ERROR:
        return {false, kMsgPrinterError};
    case SP_APPABORT:
        return {true, 0};
    case SP_OUTOFMEMORY:
        return {false, kMsgNoMemoryToPrint};
    default: // cancelled in the spooler, disk full, or already reported
        return {false, 0};
    }
}

bool spoolerSwitchedOn(std::string_view value) {
    return value != "no";
}

void takeUserPaperSize(platform::DevMode& devMode, int widthTwips, int heightTwips) {
    if (devMode.dmPaperSize != platform::DMPAPER_USER)
        return;
    // Twips become whole millimetres before the factor 10, so 11906 twips give 210 mm and 2100,
    // not a finer value.
    devMode.dmPaperLength =
        static_cast<std::int16_t>(twip2mm(static_cast<std::int16_t>(heightTwips)) * 10);
    devMode.dmPaperWidth =
        static_cast<std::int16_t>(twip2mm(static_cast<std::int16_t>(widthTwips)) * 10);
    devMode.dmFields |= platform::DM_PAPERLENGTH | platform::DM_PAPERWIDTH;
}

} // namespace zorvan
