// The rules of a field's name: what a name may be, and when two names are
// the same (Windows-1252 letters compared without their case, nothing else
// loosened), so that a table's header, the form's names part and the name
// dialog all agree.
#pragma once

#include <string>
#include <string_view>

namespace zorvan {

inline constexpr std::size_t kMaxFieldNameChars = 64;

enum class NameProblem {
    none,
    empty,        // nothing but blanks
    tooLong,      // more than kMaxFieldNameChars characters
    badCharacter, // a control character (below 32, or 127), or '"'
    lookalike,    // a running number or S<page>F<place>: the fields' own names
};

// Whether `name` (Windows-1252, already trimmed) may name a field.
NameProblem checkFieldName(std::string_view name);

// `name` with every letter of Windows-1252 in its lower case.
std::string foldedFieldName(std::string_view name);

bool sameFieldName(std::string_view a, std::string_view b);

// `name` without its leading and trailing blanks and tabs.
std::string_view trimmedFieldName(std::string_view name);

} // namespace zorvan
