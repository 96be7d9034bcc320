#include "dialog_units.h"

namespace platform {

namespace {

// 64 bits: a 16-bit coordinate times any font measure cannot overflow.
int scaled(int value, int measure, int divisor) {
    return static_cast<int>(static_cast<long long>(value) * measure / divisor);
}

} // namespace

int dialogXToPixels(int x, DialogBaseUnits units) {
    return scaled(x, units.averageWidth, 4);
}

int dialogYToPixels(int y, DialogBaseUnits units) {
    return scaled(y, units.height, 8);
}

PixelRect dialogRectToPixels(const DialogRect& rect, DialogBaseUnits units) {
    return {dialogXToPixels(rect.x, units), dialogYToPixels(rect.y, units),
            dialogXToPixels(rect.cx, units), dialogYToPixels(rect.cy, units)};
}

} // namespace platform
