/*
 * Keeps names in a map keyed by the record's address, without ever reading the record. The map
 * holds no empty names, so its size is the count of named fields.
 */
#include "field_name_store.h"

#include <map>

namespace zorvan {

namespace {

std::map<const Field*, std::string>& names() {
    static std::map<const Field*, std::string> byField;
    return byField;
}

} // namespace

// The reference lasts only until the field's name is changed or erased.
const std::string& fieldNameOf(const Field* field) {
    static const std::string none;
    const auto found = names().find(field);
    return found != names().end() ? found->second : none;
}

void setFieldNameOf(const Field* field, std::string name) {
    if (name.empty())
        names().erase(field);
    else
        names()[field] = std::move(name);
}

void forgetFieldName(const Field* field) {
    names().erase(field);
}

std::size_t namedFieldCount() {
    return names().size();
}

} // namespace zorvan
