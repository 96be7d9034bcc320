// The names of the form's fields, beside the field records: a record that
// is destroyed loses its name, so a record handed out again has none. The
// names go with the records, not their places, so a field keeps its name
// wherever composing or editing moves it.
#pragma once

#include <string>

namespace zorvan {

struct Field;

// The name of `field` (Windows-1252), empty when it has none.
const std::string& fieldNameOf(const Field* field);
// Gives `field` the name `name`; an empty name clears it.
void setFieldNameOf(const Field* field, std::string name);
void forgetFieldName(const Field* field);
// How many fields have a name.
std::size_t namedFieldCount();

} // namespace zorvan
