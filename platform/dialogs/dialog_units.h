// Dialog units to pixels. A dialog's places are given in units of its font:
// a quarter of the average character width across and an eighth of the
// character height down, so a dialog grows with its font.
#pragma once

#include "dialog_template.h"

namespace platform {

// The dialog font's average character width and character height in pixels
// (tmAveCharWidth and tmHeight of its text metrics).
struct DialogBaseUnits {
    int averageWidth = 0;
    int height = 0;
};

struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const PixelRect&) const = default;
};

// x × averageWidth / 4 and y × height / 8 in whole pixels, cut towards zero
// as the integer arithmetic of the dialog manager did.
int dialogXToPixels(int x, DialogBaseUnits units);
int dialogYToPixels(int y, DialogBaseUnits units);

// Each of the four values converted on its own, as MapDialogRect does: the
// width is the converted cx, not the difference of two converted edges.
PixelRect dialogRectToPixels(const DialogRect& rect, DialogBaseUnits units);

} // namespace platform
