// The installer's dialog template, kept as a resource of Windows-1252 text
// inside the installer.
#pragma once

#include "dialog_template.h"

// The template "installator".
const platform::DialogTemplate* installDialog();
