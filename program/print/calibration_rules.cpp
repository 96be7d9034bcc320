/*
 * Fits a printer's offset and scale from measured marks, undoes them when a point is placed, and
 * keeps them in a settings section per printer. fitCalibration() fits each axis on its own by
 * least squares, then measures how far each mark lies from the fitted line. Typed text becomes a
 * whole count of the unit's smallest step, then twips, and the way back runs through the same
 * factor. plausibleDeviation() sets the limits for a deviation that is read back.
 */
#include "calibration_rules.h"

#include <climits>
#include <cmath>
#include <cstdio>

#include "profile_file.h"

namespace zorvan {

namespace {

// The keys of a printer's section: offsets in micrometres, scales in
// millionths, both as signed decimal integers.
constexpr const char* kSectionPrefix = "Drucker:";
// Reading and writing share these names; with a changed name, calibrations already stored would
// count as missing.
constexpr const char* kOffsetX = "VersatzX";
constexpr const char* kOffsetY = "VersatzY";
constexpr const char* kScaleX = "SkalaX";
constexpr const char* kScaleY = "SkalaY";
// An inch is 25400 micrometres or 1440 twips, so a twip is about 17.64 micrometres.
constexpr double kMicrometresPerTwip = 25400.0 / 1440.0;
constexpr double kScaleUnit = 1e6;
// Stands for an absent key, since 0 is a valid offset.
constexpr long kMissing = LONG_MIN;

// One axis fitted by least squares: printed = offset + scale * nominal.
std::optional<AxisDeviation> fitAxis(const std::array<double, kMarkCount>& nominal,
                                     const std::array<double, kMarkCount>& measured) {
    // With nominal 100, 900, 500, 100, 900 and measured 120, 928, 524, 120, 928 the means are 500
    // and 524, spread is 640000 and together 646400. That gives a scale of 1.01 and an offset of
    // 524 - 505 = 19.
    double meanNominal = 0;
    double meanMeasured = 0;
    for (int i = 0; i < kMarkCount; ++i) {
        meanNominal += nominal[i] / kMarkCount;
        meanMeasured += measured[i] / kMarkCount;
    }
    double spread = 0;
    double together = 0;
    for (int i = 0; i < kMarkCount; ++i) {
        spread += (nominal[i] - meanNominal) * (nominal[i] - meanNominal);
        together += (nominal[i] - meanNominal) * (measured[i] - meanMeasured);
    }
    if (spread < 1.0) // all marks on one line: the scale cannot be told
        return std::nullopt;
    const double scale = together / spread;
    // A least-squares line passes through the point of both means, which yields the offset once
    // the scale is known.
    return AxisDeviation{meanMeasured - scale * meanNominal, scale};
}

long powerOfTen(int exponent) {
    long value = 1;
    for (int i = 0; i < exponent; ++i)
        value *= 10;
    return value;
}

// Twips per counted unit of a measure.
double twipsPerMeasure(Unit unit) {
    // At three decimals an inch count is 1.44 twips; at two decimals a centimetre count is a tenth
    // of a millimetre.
    return unit == Unit::inch ? 1440.0 / powerOfTen(measureDecimals(unit))
                              : 10.0 * kTwipsPerMm / powerOfTen(measureDecimals(unit));
}

// The percent sign is not in this set, so it is escaped as well and an escape cannot be confused
// with a name that contains one.
bool plainNameByte(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '+' || c == '@';
}

} // namespace

// Top left, top right, centre, bottom left, bottom right, in twips from the paper's top-left
// corner. The order is the mark's index everywhere, so changing it would pair readings with the
// wrong marks.
std::array<PaperPoint, kMarkCount> calibrationMarks(double paperWidth, double paperHeight) {
    const double inset = kMarkInsetMm * kTwipsPerMm;
    return {{{inset, inset},
             {paperWidth - inset, inset},
             {paperWidth / 2, paperHeight / 2},
             {inset, paperHeight - inset},
             {paperWidth - inset, paperHeight - inset}}};
}

// The inverse of the fitted line: with offset 20 and scale 1.01, a point wanted at 1030 is placed
// at 1000, because the printer puts 1000 at 20 + 1010.
PaperPoint PrinterCorrection::place(PaperPoint wanted) const {
    return {(wanted.x - x.offset) / x.scale, (wanted.y - y.offset) / y.scale};
}

std::optional<CalibrationFit> fitCalibration(std::span<const MarkReading, kMarkCount> readings) {
    std::array<double, kMarkCount> nominalX{}, nominalY{}, measuredX{}, measuredY{};
    for (int i = 0; i < kMarkCount; ++i) {
        nominalX[i] = readings[i].nominal.x;
        nominalY[i] = readings[i].nominal.y;
        measuredX[i] = readings[i].measured.x;
        measuredY[i] = readings[i].measured.y;
    }
    // Neither axis enters the other's fit, so a sheet printed at a slant shows up in the residuals
    // and not in the deviation.
    const auto x = fitAxis(nominalX, measuredX);
    const auto y = fitAxis(nominalY, measuredY);
    if (!x || !y)
        return std::nullopt;
    CalibrationFit fit;
    fit.deviation = {*x, *y};
    for (int i = 0; i < kMarkCount; ++i) {
        // Measured place minus the place the fitted line predicts, so a positive value lies
        // further right or down.
        const PaperPoint r{measuredX[i] - (x->offset + x->scale * nominalX[i]),
                           measuredY[i] - (y->offset + y->scale * nominalY[i])};
        fit.residuals[i] = r;
        const double length = std::hypot(r.x, r.y);
        // The strict comparison keeps the first of several equally bad marks.
        if (length > fit.worstResidual) {
            fit.worstResidual = length;
            fit.worstMark = i;
        }
    }
    return fit;
}

bool residualTooLarge(const CalibrationFit& fit) {
    return fit.worstResidual > kResidualLimitMm * kTwipsPerMm;
}

// The comparisons are negated so that a NaN, for which every comparison is false, is rejected too.
bool plausibleDeviation(const PrinterCorrection& deviation) {
    const double largestOffset = kLargestOffsetMm * kTwipsPerMm;
    for (const AxisDeviation& axis : {deviation.x, deviation.y})
        if (!(std::abs(axis.offset) <= largestOffset) ||
            !(std::abs(axis.scale - 1) <= kLargestScaleError))
            return false;
    return true;
}

// Parsing, printing and twipsPerMeasure() must use the same number of decimals, or a count would
// change its meaning between them.
int measureDecimals(Unit unit) {
    return unit == Unit::inch ? 3 : 2;
}

// Only digits, blanks and one comma are accepted, so a sign or a decimal point gives nothing.
std::optional<long> parseMeasure(std::string_view text, int decimals) {
    std::string digits;
    int places = -1; // none until a comma is seen
    for (const char c : text) {
        if (c == ',') {
            if (places >= 0)
                return std::nullopt; // a second comma
            places = 0;
            continue;
        }
        if (places >= 0)
            ++places; // blanks after the comma count, as in the compose dialog
        if (c != ' ')
            digits += c;
    }
    // Catches empty text and a lone comma; the second test also keeps the exponent below from
    // going negative.
    if (digits.empty() || places > decimals)
        return std::nullopt;
    long value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9' || value > (LONG_MAX - 9) / 10 / powerOfTen(decimals))
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    // Fills up the decimals that were not typed: "12,5" at two decimals is 125 x 10 = 1250, and
    // "7" is 700.
    return value * powerOfTen(decimals - std::max(places, 0));
}

std::string printMeasure(long value, int decimals) {
    const bool negative = value < 0;
    std::string digits = std::to_string(negative ? -value : value);
    // Leading zeros leave at least one digit before the comma: 5 at two decimals becomes "005" and
    // prints as "0,05".
    if (digits.size() <= static_cast<std::size_t>(decimals))
        digits.insert(0, static_cast<std::size_t>(decimals) + 1 - digits.size(), '0');
    const std::string whole = digits.substr(0, digits.size() - decimals);
    const std::string fraction = digits.substr(digits.size() - decimals);
    std::string text = negative ? "-" + whole : whole;
    // A fraction of zeros is dropped whole, but a trailing zero stays: 300 prints as "3", 1250 as
    // "12,50".
    if (fraction.find_first_not_of('0') != std::string::npos)
        text += "," + fraction;
    return text;
}

double measureToTwips(long value, Unit unit) {
    return static_cast<double>(value) * twipsPerMeasure(unit);
}

// Rounds to the nearest count, so a distance turned into a measure and back can move by up to half
// a step.
long twipsToMeasure(double twips, Unit unit) {
    return std::lround(twips / twipsPerMeasure(unit));
}

// "Office 2" gives "Drucker:Office%202". Reading and writing both build the name here, which is
// how a stored calibration is found again.
std::string calibrationSection(std::string_view device) {
    std::string section = kSectionPrefix;
    for (const char c : device) {
        // As a signed char, a byte above 127 would turn negative and print as more than two hex
        // digits.
        const auto byte = static_cast<unsigned char>(c);
        if (plainNameByte(byte)) {
            section += c;
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", byte);
            section += escaped;
        }
    }
    return section;
}

std::optional<PrinterCorrection> readCalibration(const platform::ProfileFile& file,
                                                 std::string_view device) {
    const std::string section = calibrationSection(device);
    const long values[] = {
        file.getInt(section, kOffsetX, kMissing), file.getInt(section, kScaleX, kMissing),
        file.getInt(section, kOffsetY, kMissing), file.getInt(section, kScaleY, kMissing)};
    // All four values are required; a section with only some of them counts as no calibration.
    for (const long value : values)
        if (value == kMissing)
            return std::nullopt;
    const PrinterCorrection deviation{
        {values[0] / kMicrometresPerTwip, static_cast<double>(values[1]) / kScaleUnit},
        {values[2] / kMicrometresPerTwip, static_cast<double>(values[3]) / kScaleUnit}};
    // The file may hold any numbers, so the limits are checked again on reading.
    if (!plausibleDeviation(deviation))
        return std::nullopt;
    return deviation;
}

void writeCalibration(platform::ProfileFile& file, std::string_view device,
                      const PrinterCorrection& deviation) {
    const std::string section = calibrationSection(device);
    // Rounds to whole stored units: an offset of 10 twips is kept as 176 micrometres, a scale of
    // 1.0025 as 1002500.
    auto number = [](double value) { return std::to_string(std::lround(value)); };
    file.set(section, kOffsetX, number(deviation.x.offset * kMicrometresPerTwip));
    file.set(section, kScaleX, number(deviation.x.scale * kScaleUnit));
    file.set(section, kOffsetY, number(deviation.y.offset * kMicrometresPerTwip));
    file.set(section, kScaleY, number(deviation.y.scale * kScaleUnit));
}

} // namespace zorvan
