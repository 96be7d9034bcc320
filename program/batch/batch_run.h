// Filling many forms at once without a window: every data file, or every
// row of a table, printed on the form as the print job prints it or
// exported as a PDF; and the list of the form's fields. Messages go to
// `err` in German, one a line, never into a box.
#pragma once

#include <iosfwd>

#include "batch_options.h"

namespace zorvan {

// Runs the command line `options` (not BatchMode::Window) and gives the
// exit status. `out` takes the help text and the field list.
int runBatch(const BatchOptions& options, std::ostream& out, std::ostream& err);

} // namespace zorvan
