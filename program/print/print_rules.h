// The rules of the print job that need no printer: how a field's text falls
// into printed lines, how the printing service's results are judged, when
// the spooler counts as switched on, and the user-defined paper size.
#pragma once

#include <string_view>
#include <vector>

#include "devmode.h"

namespace zorvan {

// One printed line of a field: drawn `spaces` space widths right of the
// field's left edge and `line` character heights below its top.
struct PrintLine {
    int spaces = 0;
    int line = 0;
    std::string_view text;
    bool operator==(const PrintLine&) const = default;
};

// The lines of a field text as the printer draws them. A line ends at CR, LF
// or the end; the next one begins two characters on (the CR LF pair), never
// beyond the end. Leading spaces become the offset; empty lines are not
// drawn but still take their height.
std::vector<PrintLine> splitPrintLines(std::string_view text);

// Results of the printing service's steps (the spooler's SP_ values).
enum : int {
    SP_ERROR = -1,
    SP_APPABORT = -2,
    SP_USERABORT = -3,
    SP_OUTOFDISK = -4,
    SP_OUTOFMEMORY = -5,
};

struct EscapeVerdict {
    bool goOn = true;
    unsigned short message = 0; // string number to show, 0 for none
    bool operator==(const EscapeVerdict&) const = default;
};

// Whether the job goes on after a step with `result`, and what the user is
// told.
EscapeVerdict judgeEscape(int result);

// The "Spooler" value of win.ini switches the spooler off only when it is
// exactly "no".
bool spoolerSwitchedOn(std::string_view value);

// A setup naming the user-defined paper size takes the page's size, in whole
// millimetres as tenths of a millimetre, and marks both as present.
void takeUserPaperSize(platform::DevMode& devMode, int widthTwips, int heightTwips);

} // namespace zorvan
