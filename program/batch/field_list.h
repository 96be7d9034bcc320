// The list of a form's fields for whoever writes a table's first row: one
// line a field with its name, running number, page, place and size in
// millimetres and its font. Columns are separated by tabs; numbers have a
// decimal comma.
#pragma once

#include <string>

#include "gdi_types.h"
#include "logfont.h"

namespace zorvan {

// The heading line of the list (Windows-1252, no line end).
std::string fieldListHeading();

// The line of the field named `name` (no line end): `running` counts from
// 1, `page` from 0; `rect` in twips, the font's height in points.
std::string fieldListLine(const std::string& name, int running, int page,
                          const platform::Rect& rect, const platform::LogFont& font);

// Twips as millimetres with one decimal and a decimal comma ("25,4").
std::string millimetres(int twips);

} // namespace zorvan
