/*
 * Ties field names to fields by page and slot, the position at which a walk through the page's
 * store meets the field. Saving walks the stores to collect the names and writes them as one text;
 * reading parses that text and walks again to hand the names out. Both walks must count slots
 * alike, since nothing else links a name to its field.
 */
#include "form_names.h"

#include "ansi_text.h"
#include "field_name_rules.h"
#include "field_name_store.h"
#include "fieldsto.h"
#include "formular.h"
#include "rawfile.h"
#include "string_ids.h"
#include "tokenize.h"
#include "util.h"

namespace zorvan {

namespace {

// Carried through mapToAllField's untyped pointer. A gathering walk sets names, a giving walk sets
// wanted, and the other pointer stays null.
struct Visit {
    int page = 0;
    int slot = 0;
    std::vector<NamedPlace>* names = nullptr;
    const std::vector<NamedPlace>* wanted = nullptr;
};

int noteName(Field* field, QWidget*, void* data) {
    auto& visit = *static_cast<Visit*>(data);
    if (const std::string& name = fieldNameOf(field); !name.empty())
        visit.names->push_back({visit.page, visit.slot, name});
    // Fields without a name count too: if just the second of three fields is named, its slot is 1.
    ++visit.slot;
    return 0;
}

int giveName(Field* field, QWidget*, void* data) {
    auto& visit = *static_cast<Visit*>(data);
    // An entry whose page and slot match no field is passed over without effect.
    for (const NamedPlace& named : *visit.wanted)
        if (named.page == visit.page && named.slot == visit.slot)
            setFieldNameOf(field, named.name);
    ++visit.slot;
    return 0;
}

} // namespace

std::vector<NamedPlace> formFieldNames(const Formular& form) {
    std::vector<NamedPlace> names;
    if (namedFieldCount() == 0)
        return names;
    for (int page = 0; page < form.pageCount; ++page) {
        Visit visit{page, 0, &names, nullptr};
        mapToAllField(form.store(page), nullptr, noteName, nullptr, &visit);
    }
    return names;
}

std::vector<int> formFieldCounts(const Formular& form) {
    std::vector<int> counts;
    for (int page = 0; page < form.pageCount; ++page)
        counts.push_back(countField(form.store(page)));
    return counts;
}

void takeFormFieldNames(const Formular& form, const std::vector<NamedPlace>& names) {
    for (int page = 0; page < form.pageCount; ++page) {
        Visit visit{page, 0, nullptr, &names};
        mapToAllField(form.store(page), nullptr, giveName, nullptr, &visit);
    }
}

bool writeFormNames(const Formular& form, int file, std::int64_t textLength) {
    const std::string names = namesPartText(formFieldNames(form));
    // A form without names adds no bytes and succeeds, whatever textLength is.
    if (names.empty())
        return true;
    if (textLength < 0)
        return false;
    // A text part of exactly maxText bytes still fits. Beyond that the result is true all the
    // same, so that the caller goes on with the save.
    if (textLength + static_cast<std::int64_t>(names.size()) > Tokenizer::maxText) {
        printError(kMsgNamesDoNotFit, platform::hostNameForText(form.getName()));
        return true;
    }
    return writeBytes(file, names.data(), names.size()) == names.size();
}

void readFormNames(const Formular& form, Tokenizer& tok) {
    // The fields must already be in their stores, because the part is checked against their
    // counts.
    const NamesPart part = readNamesPart(tok, formFieldCounts(form));
    if (part.outcome == NamesPart::taken)
        takeFormFieldNames(form, part.names);
    else if (part.outcome == NamesPart::refused)
        printError(kMsgNamesRefused, part.line, platform::hostNameForText(form.getName()));
}

bool formFieldNamed(const Formular& form, std::string_view name, const Field* except) {
    for (const NamedPlace& named : formFieldNames(form))
        if (sameFieldName(named.name, name)) {
            // The place's field: the same walk as formFieldNames.
            std::vector<Field*> fields;
            mapToAllField(
                form.store(named.page), nullptr,
                [](Field* field, QWidget*, void* data) {
                    static_cast<std::vector<Field*>*>(data)->push_back(field);
                    return 0;
                },
                nullptr, &fields);
            // Fields are compared by address, so a field does not clash with its own name; when
            // the match is `except`, the search goes on with the next equal name.
            if (static_cast<std::size_t>(named.slot) < fields.size() &&
                fields[static_cast<std::size_t>(named.slot)] != except)
                return true;
        }
    return false;
}

} // namespace zorvan
