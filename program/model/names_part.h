// The names part of a form file: the fields' names at the end of the text
// part, behind the last page's declarations, where a reader of the pages
// alone stops (docs/field-names.md). A form without names has none, and its
// file is what it always was.
//   Names <n>\n
//   <page> <slot> "<name>"\n      n lines; page and slot counted from 1
#pragma once

#include <string>
#include <vector>

namespace zorvan {

class Tokenizer;

struct NamedPlace {
    int page = 0; // 0-based
    int slot = 0; // 0-based, the page's store order
    std::string name;
    bool operator==(const NamedPlace&) const = default;
};

// The names part for `names` (empty for none).
std::string namesPartText(const std::vector<NamedPlace>& names);

struct NamesPart {
    enum Outcome {
        none,   // the text part ends with the pages
        taken,  // every name is good
        refused // the part is damaged or does not fit the form: no name taken
    } outcome = none;
    int line = 0; // refused: the names part's line that is wrong (1 the "Names" line)
    std::vector<NamedPlace> names;
};

// Reads the names part from `tok`, right behind the last page, for a form
// whose pages hold `fieldsPerPage` fields.
NamesPart readNamesPart(Tokenizer& tok, const std::vector<int>& fieldsPerPage);

} // namespace zorvan
