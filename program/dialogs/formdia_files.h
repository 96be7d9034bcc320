// The form's file dialogs: opening and saving the form file and the data
// file, through the one file-dialog record (formdia.h). Each returns 1 when
// the user confirmed it and 0 when the user cancelled, which changes nothing.
#pragma once

#include "formular.h"

class QWidget;

namespace zorvan {

int openDialog(Formular& form, QWidget* owner); // on 1, fname is the chosen form file
int saveDialog(Formular& form,
               QWidget* owner); // on 1, fname; a name without extension gets the filter's
int openDDialog(Formular& form, QWidget* owner); // on 1, dname is the chosen data file
int saveDDialog(Formular& form, QWidget* owner); // on 1, dname

} // namespace zorvan
