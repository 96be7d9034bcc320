// "Probedruck": the chosen pages on plain paper with the page's scan as
// background at true size and the texts on top, both corrected for the
// printer as the print job corrects the texts, so that the sheet held over
// the paper form against the light shows where the texts will land. The
// area the printer can reach is outlined; a text outside it is seen before
// the real print. The scan goes at the printer's resolution, or at its own
// where that is coarser (finer would add nothing the printer does not add
// itself).
#pragma once

#include <QImage>
#include <cstdint>
#include <vector>

#include "pdf_writer.h"

class QWidget;

namespace zorvan {

// The pixels as a picture Qt draws.
QImage qImageOf(const PdfImage& pixels);

// Prints pages `from` to `to` (1-based, both included) of theForm that have
// fields or a scan on the printer `devNames` names, each page a job of its
// own. `owner` is disabled while the job runs.
void proofPrint(QWidget* owner, const std::vector<std::uint8_t>& devNames, int from, int to);

} // namespace zorvan
