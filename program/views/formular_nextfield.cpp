/*
 * Walks the current page's fields with a DirPar that nearestInDirection fills, and keeps the given
 * window when the walk finds none.
 */
#include "formular_nextfield.h"

#include "field_search.h"
#include "fieldwin.h"

namespace zorvan {

QWidget* nextField(Formular& form, QWidget* window, unsigned direction) {
    Field* start = textFieldGetPointer(window);
    if (!start)
        return window;
    DirPar par(direction, start);
    mapToAllField(form.currentStore(), nullptr, nearestInDirection, nullptr, &par);
    return par.window ? par.window : window;
}

} // namespace zorvan
