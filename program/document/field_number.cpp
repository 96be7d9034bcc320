/*
 * Finds a field's page and place by walking the page stores of theForm with a counting callback
 * that stops at the match.
 */
#include "field_number.h"

#include "fieldsto.h"
#include "formular.h"
#include "table_fields.h"

namespace zorvan {

namespace {

struct Search {
    const Field* wanted;
    int place = 0;
};

int stopAtField(Field* field, QWidget*, void* data) {
    auto& search = *static_cast<Search*>(data);
    if (field == search.wanted)
        return 1;
    ++search.place;
    return 0;
}

} // namespace

std::string fieldNumberOf(const Field* field) {
    for (int p = 0; p < Formular::maxPages; ++p) {
        Search search{field};
        // For the third field of the first page the walk stops with place 2, which gives
        // fieldName(0, 2).
        if (mapToAllField(theForm.store(p), nullptr, stopAtField, nullptr, &search) != 0 &&
            search.place < countField(theForm.store(p)))
            return fieldName(p, search.place);
    }
    return {};
}

} // namespace zorvan
