// Twips (1/1440 inch) are the measure of all geometry of a form. These
// conversions keep the rounding the form files were written with; all values
// are 16-bit signed integers.
#pragma once

#include <cstdint>

#include "unit.h"

namespace zorvan {

std::int16_t mm2twip(std::int16_t mm);
std::int16_t inch2twip(std::int16_t inches); // wraps beyond 22 inches
std::int16_t loenglish2twip(std::int16_t hundredths);
std::int16_t point2twip(std::int16_t points); // wraps beyond 1638 points
std::int16_t twip2mm(std::int16_t twips);

// Largest page the program handles, in each unit's numbers.
constexpr std::int16_t maxPageMm = 500;
constexpr std::int16_t maxPageHundredths = 2200;

// A page extent in twips. A size beyond the largest page is reported (message
// 37) and the largest one is used; an unknown unit gives 0.
std::int16_t sizeToTwips(Unit unit, std::int16_t size);

} // namespace zorvan
