// The nearest field of the current page in a direction, for Ctrl+arrow keys.
#include "field_search.h"
#include "fieldwin.h"
#include "formular.h"

QWidget* Formular::nextField(QWidget* window, unsigned direction) {
    Field* start = textFieldGetPointer(window);
    if (!start)
        return window;
    DirPar par(direction, start);
    mapToAllField(stores[curPage], nullptr, nearestInDirection, nullptr, &par);
    return par.window ? par.window : window;
}
