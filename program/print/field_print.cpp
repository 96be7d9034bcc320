/*
 * Turns a field's text into positioned runs, then draws them or checks them against the field's
 * rectangle. layoutFieldText does the measuring for both uses: drawFieldText gives it the
 * painter's device and draws the runs, while fieldTextFit lays out a trial text at the origin.
 * Sizes are scaled from points to twips once, in the font description, so the metrics taken from
 * that font are in twips too.
 */
#include "field_print.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>

#include "field.h"
#include "field_tabs.h"
#include "fieldwin.h"
#include "print_rules.h"
#include "qt_color.h"
#include "qt_font.h"
#include "qt_text.h"

namespace zorvan {

FieldTextLayout layoutFieldText(const TextField& field, double left, int top,
                                const QPaintDevice* device) {
    platform::LogFont logFont = textFieldGetLogFont(&field);
    const platform::ColorRef color = textFieldGetColor(&field);
    FieldTextLayout layout;
    layout.color = platform::qColorOf(color);
    const std::string_view text = field.text ? field.text : "";

    // The font description is in points; the layout is in twips.
    logFont.lfHeight = static_cast<std::int16_t>(logFont.lfHeight * 20);
    // Width is scaled along with height to keep the letters' proportions; a width of 0, which
    // leaves the choice to the font, stays 0.
    logFont.lfWidth = static_cast<std::int16_t>(logFont.lfWidth * 20);
    layout.font = platform::qFontOf(logFont);
    const QFontMetrics metrics =
        device ? QFontMetrics(layout.font, device) : QFontMetrics(layout.font);
    // Pieces are measured with fractions, so that rounding does not add up along a line; line
    // height, ascent and the width of a leading space are whole twips.
    const QFontMetricsF exact =
        device ? QFontMetricsF(layout.font, device) : QFontMetricsF(layout.font);
    const int tmHeight = platform::textMetricHeight(metrics);
    const int space = metrics.horizontalAdvance(QLatin1Char(' '));
    const auto advance = [&exact](std::string_view piece) {
        return exact.horizontalAdvance(platform::toQString(piece));
    };

    // The tab stops are in twips too.
    const int tabs = textFieldTabDistance(&field);
    for (const PrintLine& line : splitPrintLines(text)) {
        // TextOut places the cell's top at y; text stands on its baseline.
        const int baseline = top + line.line * tmHeight + metrics.ascent();
        for (const TabPiece& piece : tabPieces(line.text, line.spaces * space, tabs, advance))
            layout.runs.push_back({left + piece.x, baseline, std::string(piece.text)});
    }
    return layout;
}

FieldFit fieldTextFit(const TextField& field, std::string_view text) {
    // The trial text goes into a copy of the field, so the field keeps its own. The string behind
    // probe.text has to live until the layout is made.
    TextField probe = field;
    std::string copy(text);
    probe.text = copy.data();
    const FieldTextLayout layout = layoutFieldText(probe, 0, 0);
    const QFontMetricsF exact(layout.font);
    const Rect rect = fieldGetRect(&field);
    const double width = rect.right - rect.left;
    // The layout starts at 0, so a run's end compares directly with the width; a run ending
    // exactly on the edge fits. Width is judged first, so a text failing both ways is TooWide.
    for (const FieldTextRun& run : layout.runs)
        if (run.x + exact.horizontalAdvance(platform::toQString(run.text)) > width)
            return FieldFit::TooWide;
    // Lines are split again because the runs cannot be counted as lines: tabs can cut one line
    // into several runs.
    const std::vector<PrintLine> lines = splitPrintLines(text);
    const int height = platform::textMetricHeight(QFontMetrics(layout.font));
    return lines.size() <= 1 || int(lines.size()) * height <= rect.bottom - rect.top
               ? FieldFit::Fits
               : FieldFit::TooManyLines;
}

void drawFieldText(QPainter& painter, const TextField& field, double left, int top,
                   const std::function<void()>& afterPiece) {
    const FieldTextLayout layout = layoutFieldText(field, left, top, painter.device());
    const QFont previous = painter.font();
    painter.setPen(layout.color);
    painter.setFont(layout.font);
    for (const FieldTextRun& run : layout.runs) {
        painter.drawText(QPointF(run.x, run.baseline), platform::toQString(run.text));
        // Calling an empty std::function would throw, and the callback is optional.
        if (afterPiece)
            afterPiece();
    }
    painter.setFont(previous);
}

} // namespace zorvan
