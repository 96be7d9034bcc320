// A text field's text on paper: the lines of the text in the field's font
// at its printed size and in its colour, each line moved right by its
// leading spaces and down by the character height, the pieces after a tab
// at the field's tab stops. The print job, the proof print and the PDF of a
// filled form all set texts by this one layout, so that they agree to the
// point.
#pragma once

#include <QColor>
#include <QFont>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "table_fields.h"

class QPainter;
class QPaintDevice;

namespace zorvan {

struct TextField;

// One piece of a line: its text (Windows-1252) with its first character's
// origin at (x, baseline).
struct FieldTextRun {
    double x = 0;
    int baseline = 0;
    std::string text;
};

// Where the pieces of a field's text go, in twips of the paper, and the
// font (its pixel size in twips) and colour they are set in.
struct FieldTextLayout {
    QFont font;
    QColor color;
    std::vector<FieldTextRun> runs;
};

// The layout of the text of `field` with its top-left corner at (`left`,
// `top`) twips, measured with the font as `device` draws it (none: as the
// screen does, which for fonts sized in pixels is the same).
FieldTextLayout layoutFieldText(const TextField& field, double left, int top,
                                const QPaintDevice* device = nullptr);

// Whether `text` printed in `field` stays inside the field's rectangle:
// no line runs past its right edge, and the lines fit its height (a first
// line always does).
FieldFit fieldTextFit(const TextField& field, std::string_view text);

// Draws the text of `field` on `painter`, which draws in twips, with the
// field's top-left corner at (`left`, `top`). `afterPiece` runs after every
// piece drawn.
void drawFieldText(QPainter& painter, const TextField& field, double left, int top,
                   const std::function<void()>& afterPiece = {});

} // namespace zorvan
