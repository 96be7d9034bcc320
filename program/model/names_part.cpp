/*
 * Turns a form's named fields into lines of text and reads such lines back, shifting between
 * 0-based places and numbers counted from 1. Reading checks each entry against the form's field
 * counts and the entries before it, and the first bad one gives a refused result that carries its
 * line but no names.
 */
#include "names_part.h"

#include <cstring>
#include <set>

#include "field_name_rules.h"
#include "tokenize.h"

namespace zorvan {

namespace {

constexpr const char* kKeyword = "Names";

NamesPart refused(int line) {
    NamesPart part;
    part.outcome = NamesPart::refused;
    part.line = line;
    return part;
}

} // namespace

std::string namesPartText(const std::vector<NamedPlace>& names) {
    if (names.empty())
        return {};
    std::string text = std::string(kKeyword) + " " + std::to_string(names.size()) + "\n";
    for (const NamedPlace& named : names)
        text += std::to_string(named.page + 1) + " " + std::to_string(named.slot + 1) + " \"" +
                named.name + "\"\n";
    return text;
}

NamesPart readNamesPart(Tokenizer& tok, const std::vector<int>& fieldsPerPage) {
    const char* word = tok.get();
    if (word == nullptr)
        return {};
    std::int16_t count = 0;
    if (std::strcmp(word, kKeyword) != 0 || tok.getNumber(count) != 0 || count < 0)
        return refused(1);
    NamesPart part;
    std::set<std::string> seen;
    std::set<std::pair<int, int>> places;
    for (int line = 2; line < count + 2; ++line) {
        std::int16_t page = 0;
        std::int16_t slot = 0;
        // The page must pass its range test before it may index fieldsPerPage.
        if (tok.getNumber(page) != 0 || tok.getNumber(slot) != 0 || page < 1 ||
            page > static_cast<int>(fieldsPerPage.size()) || slot < 1 ||
            slot > fieldsPerPage[static_cast<std::size_t>(page - 1)])
            return refused(line);
        const char* name = tok.get();
        // Names are compared in folded form, and a place may be named only once.
        if (name == nullptr || checkFieldName(name) != NameProblem::none ||
            trimmedFieldName(name).size() != std::strlen(name) ||
            !seen.insert(foldedFieldName(name)).second || !places.insert({page, slot}).second)
            return refused(line);
        part.names.push_back({page - 1, slot - 1, name});
    }
    part.outcome = NamesPart::taken;
    return part;
}

} // namespace zorvan
