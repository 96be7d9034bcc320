// A COLORREF as Qt's colour, wherever a field's colour is drawn or shown.
#pragma once

#include <QColor>

#include "gdi_types.h"

namespace platform {

inline QColor qColorOf(ColorRef color) {
    return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                  static_cast<int>((color >> 16) & 0xFF));
}

} // namespace platform
