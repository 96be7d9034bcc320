// Reading and writing the form from the windows: this display, field windows
// that are children of the page area on its screen; without a meter of the
// caller's the meter window shows the progress.
#pragma once

#include "formular.h"

class QWidget;

namespace zorvan {

// Formular::write and Formular::read (which see) for the windows.
int write(Formular& form);
int write(Formular& form, Progress& meter);
int read(Formular& form, QWidget* pageArea);
int read(Formular& form, QWidget* pageArea, Progress& meter);

} // namespace zorvan
