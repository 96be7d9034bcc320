// The calibration sheet: crosshair marks at known places near each corner
// and in the centre, a millimetre ruler along the top and the left edge,
// and the printer's name. The user measures where the printer put the marks
// and types the distances into the calibration dialog.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "devmode.h"

class QPainter;
class QWidget;

namespace zorvan {

// Draws the sheet for paper of `width` x `height` twips on `painter`, which
// draws in twips from the paper's corner. `printer` is the name shown.
void drawCalibrationSheet(QPainter& painter, double width, double height,
                          const std::string& printer);

// A sheet that went to a printer: whose it is and the paper it was made for.
struct PrintedSheet {
    std::string device;     // the printer's identity (its queue's name)
    double paperWidth = 0;  // twips
    double paperHeight = 0; // twips
};

// Prints the sheet on the printer `devNames` names, set up as `setup` says
// (none: its defaults), as one document, with the print-cancel box while it
// goes; the printer's stored correction is not applied, since the sheet
// measures the printer as it is. Nothing when it was not printed: the
// spooler is off, the printer is unusable, printing failed (the user was
// told each time) or the user cancelled.
std::optional<PrintedSheet> printCalibrationSheet(QWidget* owner,
                                                  const std::vector<std::uint8_t>& devNames,
                                                  const platform::DevMode* setup);

} // namespace zorvan
