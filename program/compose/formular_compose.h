// Composing a form around the compose-form dialog: the working pages are
// filled from the form, the dialog edits them, and OK applies them to the
// form, loading the inserted scans and fitting each picture to its page.
#pragma once

#include "formular.h"

class QWidget;

namespace zorvan {

// A new form (`isNew` 1) or the open one changed. 1 when the user confirmed
// the dialog; then the pages have the formats and scans chosen, each scan
// fitted to its page on the display of `window`. Any other result leaves the
// form as it was.
int newDialog(Formular& form, QWidget* window, int isNew);
// The working pages before the dialog, and their application to the form
// after OK (with the meter window, or `meter`).
void initNewDialog(Formular& form, QWidget* window, int isNew);
void exitNewDialog(Formular& form, QWidget* window);
void exitNewDialog(Formular& form, QWidget* window, Progress& meter);

} // namespace zorvan
