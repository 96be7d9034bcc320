// The calibration dialog, template "Kalibrieren": for each mark of the
// calibration sheet where it should be and the distances the user measured
// from the paper's left and top edges, in the unit of the page with a
// decimal comma; while the user types, the printer's offset and scale that
// fit the marks and each mark's residual. Saving stores the printer's
// deviation in its own section of Zorvan.ini.
#pragma once

#include "calibration_sheet.h"
#include "unit.h"

class QWidget;

namespace zorvan {

// Help context while the dialog is open.
constexpr unsigned short kContextCalibrationDialog = 115;

// The items of the template.
enum CalibrationItem : int {
    kCalibrationSave = 1,
    kCalibrationCancel = 2,
    kMeasuredLeft = 201, // 201..205: measured distance from the left edge, per mark
    kMeasuredTop = 211,  // 211..215: from the top edge
    kNominalText = 221,  // 221..225: where the mark should be
    kResidualText = 231, // 231..235: the mark's residual
    kUnitText = 240,
    kOffsetText = 241,
    kScaleText = 242,
    kWarningText = 243,
    kCalibrationNominal = 250, // types the nominal places: no correction
    kCalibrationHelp = 400,
};

// Runs the dialog for the printed `sheet`, owned by `owner`, with distances
// in `unit`. 1 when the user saved a calibration, 0 when the dialog was
// cancelled (nothing is stored then).
int calibrationDialog(QWidget* owner, const PrintedSheet& sheet, Unit unit);

} // namespace zorvan
