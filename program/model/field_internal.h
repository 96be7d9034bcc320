// What the parts of the field module share among themselves.
#pragma once

#include "field.h"

namespace zorvan {

// Gives the field's text back to the store (if it lies there) and clears
// `text`.
void releaseFieldText(TextField* field);

} // namespace zorvan
