// The numbers of the compose-form dialog: paper sizes typed and shown with a
// decimal comma in the unit's numbers (tenths of a cm with one decimal,
// hundredths of an inch with two), the unit switch that keeps the digits,
// and the range a form's size must keep. Plain C++.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "formpar.h"
#include "string_ids.h"

namespace zorvan {

// Places after the comma for a unit: 1 for cm, 2 for inch.
int decimalsOf(Unit unit);

// A typed number in the unit's numbers: '21' gives 210 with one decimal,
// '21,5' 215, '8,5' with two decimals 850. Blanks are dropped, but every
// character after the last comma counts as a decimal place; more places
// than `decimals`, no digits, or any other character (a point, a letter,
// a sign) is an error. A number beyond 16 bits is an error too: it must
// never wrap into a size that passes the range check.
std::optional<unsigned short> parseNumber(std::string_view text, int decimals);

// A value with a decimal comma: 210 with one decimal is '21', 295 '29,5',
// 850 with two '8,50', 5 with two '0,05'; decimals that are all zero are
// dropped.
std::string printNumber(unsigned value, int decimals);

// The shown size in another unit with its digits kept (no physical
// conversion): to cm divides by 10 (the last decimal is dropped), to inch
// multiplies by 10 (held at the largest 16-bit number).
Parameter switchUnit(const Parameter& size, Unit unit);

// Which size field a range fault is about.
enum class SizeField { width, height };

// A size outside what a form may have: the field to fix, the message
// (kMsgFormMinimumWidth below the smallest width, kMsgFormMaximumSize above
// the largest size) and the limit it names in whole units of `unit` (5 cm,
// 50 cm, 2 zoll, 22 zoll).
struct SizeFault {
    SizeField field = SizeField::width;
    unsigned short message = 0;
    int limit = 0;
    Unit unit = Unit::cm;
};

// The first range rule `size` breaks, or nothing. The height has no lower
// limit.
std::optional<SizeFault> checkRange(const Parameter& size);

} // namespace zorvan
