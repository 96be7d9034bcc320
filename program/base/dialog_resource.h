// The form program's dialog templates, kept as a resource of Windows-1252
// text inside the program.
#pragma once

#include <string_view>

#include "dialog_template.h"

namespace zorvan {

// Every template of the form program.
const platform::DialogResource& programDialogs();

// The template `name`, matched without regard to case ("Meter" is METER),
// or null.
const platform::DialogTemplate* programDialog(std::string_view name);

} // namespace zorvan
