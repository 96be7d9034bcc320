// `zorvan --compose FORM FILE.pdf [DATA]`: a form made of the pages of a
// PDF (at most ten), without a window: each page's picture as the compose
// dialog reads it (a page of a PDF form as its paper, with its fields, names
// and values), saved as FORM (portable or system-dependent by its name);
// with DATA the PDF's values as that data file. Messages go to `err` in
// German, one a line.
#pragma once

#include <iosfwd>

#include "batch_options.h"

namespace zorvan {

int runCompose(const BatchOptions& options, std::ostream& err);

} // namespace zorvan
