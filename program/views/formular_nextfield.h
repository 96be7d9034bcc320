// The nearest field of the current page in a direction, for Ctrl+arrow keys.
#pragma once

#include "formular.h"

class QWidget;

namespace zorvan {

// The window of the current page's field nearest to the field that the edit
// window `window` shows, in `direction` (500 up, 501 down, 502 left, 503
// right); `window` itself when there is none.
QWidget* nextField(Formular& form, QWidget* window, unsigned direction);

} // namespace zorvan
