// Printer calibration without a printer: where the marks of the calibration
// sheet stand, the printer's offset and scale fitted to the places the user
// measured, the correction the print job applies, the numbers the user types
// (in the unit of the page, with a decimal comma), and how a printer's
// calibration is kept in Zorvan.ini (docs/calibration.md).
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "unit.h"

namespace platform {
class ProfileFile;
}

namespace zorvan {

// A place on the paper in twips from its top-left corner; fractions are
// kept, since a calibration works below a twip's accuracy.
struct PaperPoint {
    double x = 0;
    double y = 0;
    bool operator==(const PaperPoint&) const = default;
};

constexpr double kTwipsPerMm = 1440.0 / 25.4;

// The marks of the sheet: 1 top left, 2 top right, 3 centre, 4 bottom left,
// 5 bottom right. The corner marks stand kMarkInsetMm from both edges.
constexpr int kMarkCount = 5;
constexpr double kMarkInsetMm = 25.0;
std::array<PaperPoint, kMarkCount> calibrationMarks(double paperWidth, double paperHeight);

// One axis of a printer: a place meant to be at `p` lands at
// offset + scale * p (twips from the paper's edge).
struct AxisDeviation {
    double offset = 0;
    double scale = 1;
    bool operator==(const AxisDeviation&) const = default;
};

// Where a printer puts what it is told to print, and where to print so
// that it lands where it is meant to be.
struct PrinterCorrection {
    AxisDeviation x;
    AxisDeviation y;
    bool operator==(const PrinterCorrection&) const = default;

    bool isIdentity() const { return *this == PrinterCorrection{}; }
    // The place to print at so that the printer puts it at `wanted`.
    PaperPoint place(PaperPoint wanted) const;
};

// One mark: where the sheet put it and where the user found it.
struct MarkReading {
    PaperPoint nominal;
    PaperPoint measured;
};

// The deviation that fits the readings best (least squares, each axis on
// its own) and how far each reading lies from it.
struct CalibrationFit {
    PrinterCorrection deviation;
    std::array<PaperPoint, kMarkCount> residuals{}; // measured minus fitted
    int worstMark = 0;                              // index of the largest residual
    double worstResidual = 0;                       // its length, twips
};

// A residual above this is taken for a mark measured or typed wrongly.
constexpr double kResidualLimitMm = 1.0;
// Deviations beyond these are no printer's but a measuring mistake (a mark
// measured from the wrong edge, numbers in the wrong unit).
constexpr double kLargestOffsetMm = 20.0;
constexpr double kLargestScaleError = 0.05;

std::optional<CalibrationFit> fitCalibration(std::span<const MarkReading, kMarkCount> readings);
bool residualTooLarge(const CalibrationFit& fit);
bool plausibleDeviation(const PrinterCorrection& deviation);

// The numbers of the calibration dialog: distances in the unit of the page
// with a decimal comma, one decimal place finer than the compose dialog's
// (cm with 2 decimals, a tenth of a millimetre; inch with 3), read and
// written by the same rules. A value counts in units of the last decimal.
int measureDecimals(Unit unit);
// Blanks are dropped; a comma marks where the decimals begin; fewer
// decimals than allowed are filled up, more are an error, as is any
// character that is no digit or an empty text.
std::optional<long> parseMeasure(std::string_view text, int decimals);
// The value with a comma before its last `decimals` digits; decimals that
// are all zero are dropped with the comma ("2,50", "2"); a minus for
// negative values.
std::string printMeasure(long value, int decimals);
double measureToTwips(long value, Unit unit);
long twipsToMeasure(double twips, Unit unit); // rounded to the nearest unit

// The section of Zorvan.ini that holds the calibration of the printer
// `device` (the queue name): "Drucker:" and the name, with every byte other
// than a letter, a digit or one of "-._+@" written as "%XX", so that no name
// can end the section header or start a comment.
std::string calibrationSection(std::string_view device);

// The printer's stored deviation; none when the printer was never
// calibrated or its values are damaged or implausible.
std::optional<PrinterCorrection> readCalibration(const platform::ProfileFile& file,
                                                 std::string_view device);
void writeCalibration(platform::ProfileFile& file, std::string_view device,
                      const PrinterCorrection& deviation);

} // namespace zorvan
