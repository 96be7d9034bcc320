// Tabs in a field's text. The edit window, the field window and the printout
// put the text after a tab at the same stop: stops lie every eight average
// character widths of the field's font, counted from the field's left edge.
// The distance is taken in twips from the font at its printed size, so that
// the stops fall on the same places of the page on every device.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

namespace zorvan {

constexpr int kTabStopChars = 8;

// The distance of two stops for a font whose average character width is
// `averageCharWidth` (any unit; at least one unit apart).
int tabStopDistance(int averageCharWidth);

// The first stop right of `x`, all in the same units from the field's left
// edge: a tab on a stop moves on to the next one. Without a distance (0)
// a tab takes no room.
double nextTabStop(double x, double distance);

// A piece of a line between tabs and where it starts.
struct TabPiece {
    double x = 0;
    std::string_view text;
    bool operator==(const TabPiece&) const = default;
};

// The pieces of `line` as they are drawn when its first character stands at
// `x`: each piece after a tab starts at the next stop. `advance` gives the
// width of a piece in the units of `x` and `distance`. Empty pieces (two tabs
// in a row, a tab at the end) are left out.
std::vector<TabPiece> tabPieces(std::string_view line, double x, double distance,
                                const std::function<double(std::string_view)>& advance);

} // namespace zorvan
