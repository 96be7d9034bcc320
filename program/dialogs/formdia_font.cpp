// The font dialog of the fields: a font in points chosen at the sizes of
// the owner's screen.
#include <QWidget>

#include "dialog_seam.h"
#include "field.h"
#include "formular.h"
#include "twips_painter.h"

int Formular::fontDialog(QWidget* owner, platform::LogFont* font, platform::ColorRef& color) {
    if (!font)
        return 2;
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
