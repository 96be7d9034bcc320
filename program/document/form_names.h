// The names of a form's fields as its file holds them: gathered from the
// pages' stores for writing, given to the fields read back.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "names_part.h"

namespace zorvan {

class Formular;
class Tokenizer;
struct Field;

// The names of the fields of the form's pages, page by page in store order.
std::vector<NamedPlace> formFieldNames(const Formular& form);

// The fields' counts of the form's pages, the first pageCount of them.
std::vector<int> formFieldCounts(const Formular& form);

// Gives each named place's field its name.
void takeFormFieldNames(const Formular& form, const std::vector<NamedPlace>& names);

// Writes the names part behind the pages, at the end of a text part of
// `textLength` bytes so far; false when the write fails. A part that would
// make the text part longer than a reader takes is left out with a message:
// the form is saved without its names.
bool writeFormNames(const Formular& form, int file, std::int64_t textLength);

// Reads the names part behind the last page. One that is damaged or names
// fields the form does not have is refused whole, with a message; the form
// is read all the same.
void readFormNames(const Formular& form, Tokenizer& tok);

// Whether a field of the form other than `except` has the name `name`
// (letters compared without their case).
bool formFieldNamed(const Formular& form, std::string_view name, const Field* except);

} // namespace zorvan
