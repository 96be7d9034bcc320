// The form document on the screen: painting its current page with the
// field windows, paging, emptying the form or its data with the windows, the
// main window's title.
#pragma once

#include "formular.h"
#include "twips_mapping.h"

class QPainter;
class QWidget;

namespace zorvan {

// Paints the current page of `form`: the visible part `rect` (twips of the
// window) of the page image, with the window's top-left corner at page point
// `origin`, and places or hides every field window of the page.
int draw(Formular& form, QPainter& painter, const platform::TwipsMapping& mapping,
         const platform::DeviceRect& rect, platform::DevicePoint origin);

// Hides the current page's field windows and moves one page on or back.
void nextPage(Formular& form, int back);

// A new form: every page in the current paper format without fields, no form
// or data file, no field being edited.
void reset(Formular& form);
// No data: every field window's text empty, no data file.
void resetData(Formular& form);

// `window`'s title: the form's title of its current page (Formular::getTitle).
void setCaption(const Formular& form, QWidget* window, int shortForm);

} // namespace zorvan
