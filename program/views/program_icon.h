// The program's icon: a form sheet with a pen, drawn once as SVG and made
// into pictures of 16 to 256 pixels when the program is built.
#pragma once

#include <QIcon>

namespace zorvan {

// Every size of the icon, for window icons and the about box.
QIcon programIcon();

} // namespace zorvan
