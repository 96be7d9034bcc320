#include "program_icon.h"

namespace zorvan {

QIcon programIcon() {
    // The pictures the build drew from the SVG, compiled in as resources.
    QIcon icon;
    for (const int side : {16, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/zorvan-%1.png").arg(side), QSize(side, side));
    return icon;
}

} // namespace zorvan
