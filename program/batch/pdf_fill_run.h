// `zorvan --fill-pdf OUTDIR FORM.pdf DATA... | --table FILE.csv`: the PDF
// form itself filled with every data file or every row of a table, one PDF
// each in OUTDIR, named as --pdf names its files. The data files are those
// of the form the PDF imports as (one entry a field in the import's order);
// a table's first row names the fields by S1F3, running numbers or the
// fields' names. Messages go to `err` in German, one a line.
#pragma once

#include <iosfwd>

#include "batch_options.h"

namespace zorvan {

int runFillPdf(const BatchOptions& options, std::ostream& out, std::ostream& err);

} // namespace zorvan
