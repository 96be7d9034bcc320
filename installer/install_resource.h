// The installer's dialog template and its string table, kept as resources
// of Windows-1252 text inside the installer.
#pragma once

#include <initializer_list>
#include <string>

#include "dialog_template.h"
#include "text_format.h"

// The template "installator".
const platform::DialogTemplate* installDialog();

namespace install {

// The text of string `id` of the installer's table (install_strings.h);
// empty when the table has none.
std::string installString(unsigned id);

// String `id` formatted with `args`, whole.
std::string installText(unsigned id, std::initializer_list<platform::FormatArg> args);

} // namespace install
