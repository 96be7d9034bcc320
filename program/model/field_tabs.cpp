/*
 * Splits a line at its tabs and works out where each piece starts.
 */
#include "field_tabs.h"

#include <algorithm>
#include <cmath>

namespace zorvan {

int tabStopDistance(int averageCharWidth) {
    return kTabStopChars * std::max(averageCharWidth, 1);
}

double nextTabStop(double x, double distance) {
    if (!(distance > 0))
        return x;
    // With stops 100 apart, 99 moves to 100 and 100 to 200.
    return (std::floor(x / distance) + 1) * distance;
}

// The pieces are views into the caller's line, so its characters must outlive them.
std::vector<TabPiece> tabPieces(std::string_view line, double x, double distance,
                                const std::function<double(std::string_view)>& advance) {
    std::vector<TabPiece> pieces;
    for (;;) {
        const std::size_t tab = line.find('\t');
        const std::string_view text = line.substr(0, tab);
        if (!text.empty()) {
            pieces.push_back({x, text});
            x += advance(text);
        }
        if (tab == std::string_view::npos)
            return pieces;
        // The stop is counted from the end of the text just measured.
        x = nextTabStop(x, distance);
        line.remove_prefix(tab + 1);
    }
}

} // namespace zorvan
