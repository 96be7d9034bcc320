// `zorvan --compose FORM PICTURE... [--detect] [DATA]`: a form made of
// pictures without a window, each picture of each file one page (at most
// ten; a PDF's pages, a TIFF's pictures), read as the compose dialog reads
// them: the paper the named format a picture fits, else its own size; a
// page of a PDF form brings its fields, names and values. With --detect the
// fields found on each picture too. Saved as FORM (portable or
// system-dependent by its name); with DATA the PDF's values as that data
// file. Messages go to `err` in German, one a line.
#pragma once

#include <iosfwd>

#include "batch_options.h"

namespace zorvan {

int runCompose(const BatchOptions& options, std::ostream& err);

} // namespace zorvan
