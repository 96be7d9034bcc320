/*
 * Edits a point font in device pixels: the font is converted for the dialog, and the chosen one
 * back to points after a confirmation.
 */
#include "formdia_font.h"

#include <QWidget>

#include "dialog_seam.h"
#include "field.h"
#include "twips_painter.h"

namespace zorvan {

int fontDialog(QWidget* owner, platform::LogFont* font, platform::ColorRef& color) {
    if (!font)
        return 2;
    // Both conversions use this one mapping, so sizes return on the scale they left; without an
    // owner it is a default one.
    const TwipsMapping device = owner ? platform::twipsMappingOf(*owner) : TwipsMapping{};
    platform::ChooseFontRecord record;
    record.owner = owner;
    record.device = device;
    pointFont2pixFont(record.logFont, *font, device);
    record.color = color;
    record.flags = platform::CF_SCREENFONTS | platform::CF_SHOWHELP |
                   platform::CF_INITTOLOGFONTSTRUCT | platform::CF_EFFECTS | platform::CF_TTONLY;
    const int result = platform::dialogSeam().chooseFont(record);
    if (result != 1)
        return result;
    pixFont2pointFont(*font, record.logFont, device);
    color = record.color;
    return 1;
}

} // namespace zorvan
