/*
 * Decides whether a text can serve as a field name and whether two names match. Both questions go
 * through the same folding to lower case, done byte by byte on Windows-1252 and independent of the
 * locale, so a folded name keeps its length.
 */
#include "field_name_rules.h"

#include <algorithm>

namespace zorvan {

namespace {

unsigned char lower(unsigned char c) {
    if (c >= 'A' && c <= 'Z')
        return static_cast<unsigned char>(c + 32);
    // À to Þ except the multiplication sign.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return static_cast<unsigned char>(c + 32);
    // These capitals lie outside the two regular ranges; three have their small letter 16 places
    // on, while Ÿ (0x9F) pairs with 0xFF.
    switch (c) {
    case 0x8A: // Š
    case 0x8C: // Œ
    case 0x8E: // Ž
        return static_cast<unsigned char>(c + 16);
    case 0x9F: // Ÿ
        return 0xFF;
    default:
        return c;
    }
}

bool digits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

std::string_view trimmedFieldName(std::string_view name) {
    while (!name.empty() && (name.front() == ' ' || name.front() == '\t'))
        name.remove_prefix(1);
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t'))
        name.remove_suffix(1);
    return name;
}

// The first rule broken decides the answer. Blanks are trimmed only for the empty test; the length
// and the other rules see the name as passed.
NameProblem checkFieldName(std::string_view name) {
    if (trimmedFieldName(name).empty())
        return NameProblem::empty;
    if (name.size() > kMaxFieldNameChars)
        return NameProblem::tooLong;
    if (std::any_of(name.begin(), name.end(), [](char c) {
            const auto byte = static_cast<unsigned char>(c);
            return byte < 32 || byte == 127 || c == '"';
        }))
        return NameProblem::badCharacter;
    if (digits(name))
        return NameProblem::lookalike;
    const std::string folded = foldedFieldName(name);
    const std::size_t f = folded.find('f');
    // "S2F10" folds to "s2f10" with the f at index 2, leaving "2" and "10", so it is refused;
    // "SF1" passes because its first part has no digits.
    if (folded.front() == 's' && f != std::string::npos &&
        digits(std::string_view(folded).substr(1, f - 1)) &&
        digits(std::string_view(folded).substr(f + 1)))
        return NameProblem::lookalike;
    return NameProblem::none;
}

std::string foldedFieldName(std::string_view name) {
    std::string folded(name);
    for (char& c : folded)
        c = static_cast<char>(lower(static_cast<unsigned char>(c)));
    return folded;
}

bool sameFieldName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && foldedFieldName(a) == foldedFieldName(b);
}

} // namespace zorvan
