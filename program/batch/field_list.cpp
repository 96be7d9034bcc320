/*
 * Builds the text of the field list one line at a time: columns are joined with tabs, measures all
 * go through one rounding, and the heading and style words come from the string table.
 */
#include "field_list.h"

#include <cmath>
#include <cstdlib>

#include "string_ids.h"
#include "stringtable.h"

namespace zorvan {

namespace {

constexpr std::size_t kLineChars = 255;
constexpr int kBoldWeight = 600; // from semi-bold on a face counts as bold
constexpr double kMillimetresPerTwip = 25.4 / 1440.0;

} // namespace

std::string millimetres(int twips) {
    // Whole tenths come first, so that integer division can split them: 1440 twips give 254, thus
    // "25,4". The sign is kept apart because -10 twips give -2 tenths, and -2 / 10 is 0, which
    // would lose the minus.
    const long tenths = std::lround(twips * kMillimetresPerTwip * 10.0);
    const std::string sign = tenths < 0 ? "-" : "";
    const long magnitude = std::labs(tenths);
    return sign + std::to_string(magnitude / 10) + "," + std::to_string(magnitude % 10);
}

std::string fieldListHeading() {
    return loadString(kMsgFieldListHeading, kLineChars);
}

std::string fieldListLine(const std::string& name, int running, int page,
                          const platform::Rect& rect, const platform::LogFont& font) {
    std::string line = name + '\t' + std::to_string(running) + '\t' + std::to_string(page + 1);
    for (const int twips :
         {int(rect.left), int(rect.top), rect.right - rect.left, rect.bottom - rect.top})
        line += '\t' + millimetres(twips);
    line += '\t' + std::string(font.faceName()) + '\t' + std::to_string(std::abs(font.lfHeight));
    if (font.lfWeight >= kBoldWeight)
        line += ' ' + loadString(kMsgFontBold, kLineChars);
    if (font.lfItalic)
        line += ' ' + loadString(kMsgFontItalic, kLineChars);
    return line;
}

} // namespace zorvan
