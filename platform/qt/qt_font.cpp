#include "qt_font.h"

#include <cmath>
#include <cstdlib>

#include "qt_text.h"

namespace platform {

QFont qFontOf(const LogFont& logFont) {
    QFont font(toQString(logFont.faceName()));
    font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferOutline | QFont::PreferMatch));
    font.setWeight(logFont.lfWeight >= 600                          ? QFont::Bold
                   : logFont.lfWeight > 0 && logFont.lfWeight < 400 ? QFont::Light
                                                                    : QFont::Normal);
    font.setItalic(logFont.lfItalic != 0);
    font.setUnderline(logFont.lfUnderline != 0);
    font.setStrikeOut(logFont.lfStrikeOut != 0);
    // Every character stands at the sum of the advance widths before it, as
    // TextOut set text: no pair kerning, so a line keeps its width on screen
    // and on paper.
    font.setKerning(false);
    const int height = std::abs(logFont.lfHeight);
    if (height == 0)
        return font;
    font.setPixelSize(height);
    if (logFont.lfHeight > 0) {
        // A cell height: scale the character height so that ascent plus
        // descent come to the asked height.
        const int cell = textMetricHeight(QFontMetrics(font));
        if (cell > 0)
            font.setPixelSize(
                std::max(1, static_cast<int>(std::lround(double(height) * height / cell))));
    }
    return font;
}

int textMetricHeight(const QFontMetrics& metrics) {
    return metrics.ascent() + metrics.descent();
}

} // namespace platform
