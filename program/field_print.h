// A text field's text on paper: the lines of the text in the field's font
// at its printed size and in its colour, each line moved right by its
// leading spaces and down by the character height, the pieces after a tab
// at the field's tab stops. The print job, the proof print and the PDF of a
// filled form all set texts by this one layout, so that they agree to the
// point.
#pragma once

#include <functional>

class QPainter;
struct TextField;

// Draws the text of `field` on `painter`, which draws in twips, with the
// field's top-left corner at (`left`, `top`). `afterLine` runs after every
// line drawn.
void drawFieldText(QPainter& painter, const TextField& field, double left, int top,
                   const std::function<void()>& afterLine = {});
