/*
 * Converts paper sizes between text with a decimal comma and whole numbers, rescales them for
 * another unit and checks them against limits per unit. parseNumber and printNumber know only a
 * count of places, so both must be given the count decimalsOf returns for the size's unit, or the
 * same digits mean another size.
 */
#include "paper_numbers.h"
#include "string_ids.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace zorvan {

namespace {

struct RangeRule {
    Unit unit;
    SizeField field;
    bool below; // the rule is a lower limit
    unsigned limit;
    unsigned short message;
    int shownLimit; // the limit in whole units, as the message names it
};

// In this order; the first rule broken decides.
constexpr RangeRule kRangeRules[] = {
    {Unit::cm, SizeField::width, true, 50, kMsgFormMinimumWidth, 5},
    {Unit::cm, SizeField::width, false, 500, kMsgFormMaximumSize, 50},
    {Unit::cm, SizeField::height, false, 500, kMsgFormMaximumSize, 50},
    {Unit::inch, SizeField::width, true, 200, kMsgFormMinimumWidth, 2},
    {Unit::inch, SizeField::width, false, 2200, kMsgFormMaximumSize, 22},
    {Unit::inch, SizeField::height, false, 2200, kMsgFormMaximumSize, 22},
};

constexpr unsigned kLargest = std::numeric_limits<unsigned short>::max();

} // namespace

int decimalsOf(Unit unit) {
    return unit == Unit::inch ? 2 : 1;
}

std::optional<unsigned short> parseNumber(std::string_view text, int decimals) {
    if (text.empty())
        return std::nullopt;
    std::string digits;
    int places = 0;
    bool afterComma = false;
    for (const char c : text) {
        if (c == ',') {
            afterComma = true;
            places = 0;
            continue;
        }
        if (afterComma)
            ++places; // blanks count here as well
        if (c != ' ')
            digits += c;
    }
    // A blank behind the comma uses up a place: '21, 5' has two places and is refused with one
    // decimal.
    if (places > decimals || digits.empty())
        return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + static_cast<unsigned>(c - '0');
        // Tested after each digit, so value stays at or below 655359 and cannot overflow, however
        // long the text is.
        if (value > kLargest)
            return std::nullopt;
    }
    // Fills the places that were not typed: '8,5' with two decimals arrives as 85 and becomes 850.
    // '6554' with one decimal would be 65540 and is refused.
    for (int missing = decimals - places; missing > 0; --missing) {
        value *= 10;
        if (value > kLargest)
            return std::nullopt;
    }
    return static_cast<unsigned short>(value);
}

std::string printNumber(unsigned value, int decimals) {
    const std::string digits = std::to_string(value);
    const auto places = static_cast<std::size_t>(decimals);
    // No digit is left for the whole part, so zeros fill the places: 5 with two decimals gets one
    // zero and gives '0,05'.
    if (digits.size() <= places)
        return "0," + std::string(places - digits.size(), '0') + digits;
    const std::string whole = digits.substr(0, digits.size() - places);
    const std::string fraction = digits.substr(digits.size() - places);
    if (fraction.find_first_not_of('0') == std::string::npos)
        return whole;
    return whole + "," + fraction;
}

Parameter switchUnit(const Parameter& size, Unit unit) {
    if (unit == size.unit)
        return size;
    const auto scale = [unit](unsigned short value) {
        if (unit == Unit::cm)
            return static_cast<unsigned short>(value / 10);
        // The limit is applied before the cast: 7000 gives 70000 and is held at 65535, where the
        // cast alone would wrap it to 4464.
        return static_cast<unsigned short>(std::min(value * 10u, kLargest));
    };
    return Parameter(unit, scale(size.width), scale(size.height));
}

std::optional<SizeFault> checkRange(const Parameter& size) {
    for (const RangeRule& rule : kRangeRules) {
        if (rule.unit != size.unit)
            continue;
        const unsigned value = rule.field == SizeField::width ? size.width : size.height;
        // The limits themselves pass: in cm a width of 50 is accepted and 49 breaks the first
        // rule.
        if (rule.below ? value < rule.limit : value > rule.limit)
            return SizeFault{rule.field, rule.message, rule.shownLimit, rule.unit};
    }
    return std::nullopt;
}

} // namespace zorvan
