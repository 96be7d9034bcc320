/*
 * Converts lengths between millimetres, inches, hundredths of an inch, points and twips by plain
 * arithmetic, without shared state. Whole inches go through points, and sizeToTwips limits a page
 * extent before it hands it to the converter for its unit. The converters narrow their results
 * with low16, so too large a value wraps instead of stopping at a limit.
 */
#include "units.h"

#include <string>

#include "string_ids.h"
#include "stringtable.h"
#include "util.h"

namespace zorvan {

namespace {

constexpr std::int32_t kTwipsPerInch = 1440;
constexpr std::int16_t kTwipsPerPoint = 20;
constexpr std::int16_t kPointsPerInch = 72;
constexpr double kMmPerInch = 25.4;

// The unit names are read into a buffer of 15 characters.
constexpr std::size_t kUnitNameChars = 14;

// Narrowing to 16 bits keeps the low bits, as the 16-bit arithmetic did.
std::int16_t low16(std::int32_t v) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(v));
}

} // namespace

std::int16_t mm2twip(std::int16_t mm) {
    const std::int32_t scaled = std::int32_t{mm} * kTwipsPerInch;
    return low16(static_cast<std::int32_t>(scaled / kMmPerInch + 0.5));
}

std::int16_t point2twip(std::int16_t points) {
    return low16(points * kTwipsPerPoint);
}

std::int16_t inch2twip(std::int16_t inches) {
    return point2twip(low16(inches * kPointsPerInch));
}

std::int16_t loenglish2twip(std::int16_t hundredths) {
    // The integer division drops the fraction before the 0.5 is added, so 4 hundredths, 57.6
    // twips, give 57.
    const std::int32_t fifths = std::int32_t{hundredths} * kPointsPerInch / 5;
    return low16(static_cast<std::int32_t>(fifths + 0.5));
}

std::int16_t twip2mm(std::int16_t twips) {
    return low16(static_cast<std::int32_t>(twips * kMmPerInch / kTwipsPerInch + 0.5));
}

std::int16_t sizeToTwips(Unit unit, std::int16_t size) {
    switch (unit) {
    case Unit::cm:
        if (size > maxPageMm) {
            printError(kMsgFormMaximumSize, maxPageMm / 10, loadString(kMsgUnitCm, kUnitNameChars));
            size = maxPageMm;
        }
        // The largest pages still fit 16 bits: 500 mm give 28346 twips, and 2200 hundredths give
        // 31680 below.
        return mm2twip(size);
    case Unit::inch:
        if (size > maxPageHundredths) {
            printError(kMsgFormMaximumSize, maxPageHundredths / 100,
                       loadString(kMsgUnitInch, kUnitNameChars));
            size = maxPageHundredths;
        }
        return loenglish2twip(size);
    }
    return 0;
}

} // namespace zorvan
