// A table's data sets on the fields of theForm: the fields in page and
// store order, the rule that decides whether a value fits its field, and
// filling the fields with one data set. The window's table command and the
// run without a window share it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "table_fields.h"

class QWidget;

namespace zorvan {

struct TextField;

// The text fields of theForm in page and store order, with their windows.
struct FormFieldRefs {
    std::vector<TextField*> fields;
    std::vector<QWidget*> windows;
    FormFields layout{{}};
};
FormFieldRefs formFieldRefs();

// The table `bytes` read onto the fields; a value is too long when a line
// of it would run past its field's right edge, or when it has more lines
// than the field's height holds (one line always fits), as it is printed.
TableData formTableData(std::string_view bytes, const FormFieldRefs& refs);

// Empties every field and sets the values of `set`; false when the text
// store cannot hold them (the fields then hold what fitted).
bool fillDataSet(const FormFieldRefs& refs, const DataSet& set);

} // namespace zorvan
