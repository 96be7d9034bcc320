#include "field_print.h"

#include <QFontMetrics>
#include <QPainter>

#include "field.h"
#include "fieldwin.h"
#include "print_rules.h"
#include "qt_font.h"

void drawFieldText(QPainter& painter, const TextField& field, double left, int top,
                   const std::function<void()>& afterLine) {
    platform::LogFont logFont = textFieldGetLogFont(&field);
    const platform::ColorRef color = textFieldGetColor(&field);
    painter.setPen(QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF));
    const std::string_view text = field.text ? field.text : "";

    // The font description is in points; the painter's units are twips.
    logFont.lfHeight = static_cast<std::int16_t>(logFont.lfHeight * 20);
    logFont.lfWidth = static_cast<std::int16_t>(logFont.lfWidth * 20);
    const QFont previous = painter.font();
    painter.setFont(platform::qFontOf(logFont));
    const QFontMetrics metrics = painter.fontMetrics();
    const int tmHeight = platform::textMetricHeight(metrics);
    const int space = metrics.horizontalAdvance(QLatin1Char(' '));

    // The tab stops are in twips too.
    const int tabs = textFieldTabDistance(&field);
    for (const PrintLine& line : splitPrintLines(text)) {
        const int y = top + line.line * tmHeight;
        // TextOut places the cell's top at y; Qt draws on the baseline.
        drawFieldLine(painter, left, line.spaces * space, y + metrics.ascent(), line.text, tabs);
        if (afterLine)
            afterLine();
    }
    painter.setFont(previous);
}
