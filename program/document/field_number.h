// The name a table's first row gives a field of theForm: "S1F3" for the
// third field of page 1 in store order. The field windows show it as their
// tooltip, so that the user can write the table's first row.
#pragma once

#include <string>

namespace zorvan {

struct Field;

// The name of `field`; empty when no page of theForm holds it.
std::string fieldNumberOf(const Field* field);

} // namespace zorvan
