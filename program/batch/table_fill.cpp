/*
 * Walks the pages of theForm once to build parallel lists of text fields and windows, whose shared
 * index is what the layout, the fit check and the filling all use. The pointers are borrowed, so a
 * FormFieldRefs serves only while those fields and windows exist.
 */
#include "table_fill.h"

#include "field_name_store.h"

#include "field.h"
#include "field_print.h"
#include "fieldsto.h"
#include "fieldwin.h"
#include "formular.h"

namespace zorvan {

namespace {

struct Collect {
    FormFieldRefs& refs;
    int count = 0;
};

int collectField(Field* field, QWidget* window, void* data) {
    auto& collect = *static_cast<Collect*>(data);
    if (TextField* text = asTextField(field)) {
        // Both lists grow together, with a null window kept as an entry, so one index reaches a
        // field and its window.
        collect.refs.fields.push_back(text);
        collect.refs.windows.push_back(window);
        ++collect.count;
    }
    return 0;
}

bool setText(const FormFieldRefs& refs, std::size_t index, const char* text) {
    // qobject_cast gives null for a null window too; the text then goes straight into the field.
    if (auto* window = qobject_cast<TextFieldWindow*>(refs.windows[index]))
        return window->setFieldText(text) == 0;
    return textFieldSetText(refs.fields[index], text) == 0;
}

} // namespace

FormFieldRefs formFieldRefs() {
    FormFieldRefs refs;
    std::vector<int> perPage;
    for (int p = 0; p < theForm.pageCount && p < Formular::maxPages; ++p) {
        // The count restarts per page while refs accumulates: pages with 3 and 2 text fields give
        // {3, 2}, the second page starting at index 3.
        Collect collect{refs};
        mapToAllField(theForm.store(p), nullptr, collectField, nullptr, &collect);
        perPage.push_back(collect.count);
    }
    refs.layout = FormFields(std::move(perPage));
    std::vector<std::string> names;
    for (const TextField* field : refs.fields)
        names.push_back(fieldNameOf(field));
    refs.layout.setNames(std::move(names));
    return refs;
}

TableData formTableData(std::string_view bytes, const FormFieldRefs& refs) {
    return tableDataSets(readCsv(bytes), refs.layout, [&refs](int index, std::string_view value) {
        return fieldTextFit(*refs.fields[static_cast<std::size_t>(index)], value);
    });
}

bool fillDataSet(const FormFieldRefs& refs, const DataSet& set) {
    // Empty first, so that the store has room for the new texts.
    for (std::size_t i = 0; i < refs.fields.size(); ++i) {
        textFieldResetText(refs.fields[i]);
        if (refs.windows[i])
            refs.windows[i]->update();
    }
    bool whole = true;
    for (const auto& [index, value] : set.values)
        if (!value.empty() && index < static_cast<int>(refs.fields.size()))
            whole = setText(refs, static_cast<std::size_t>(index), value.c_str()) && whole;
    return whole;
}

} // namespace zorvan
