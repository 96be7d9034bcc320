/*
 * Turns a parsed table into data sets for a form: the header row ties each column to a field, and
 * each later row becomes one set of field and value pairs. FormFields resolves the header's cells
 * to running indexes, which then stand for the fields throughout. A fault in the header or the
 * table as a whole refuses everything, while a fault in a later row costs only that row, so errors
 * and usable sets can come back together. tableErrorText words one such error for the user.
 */
#include "table_fields.h"

#include <charconv>

#include "field_name_rules.h"
#include "string_ids.h"
#include "stringtable.h"
#include "text_format.h"

namespace zorvan {

namespace {

// Texts of the table's errors in the string table.
constexpr std::size_t kMessageChars = 511;

// Drops blanks and tabs at both ends; the result is a view into the caller's text and must not
// outlive it.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// A whole positive decimal number, nothing else.
std::optional<int> number(std::string_view text) {
    int value = 0;
    // from_chars skips no blanks and takes no plus sign, but it does take a minus, which the test
    // for values below 1 catches. The end must be reached too, so '12a' is refused, as is a number
    // too large for int.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 1)
        return std::nullopt;
    return value;
}

TableError problemAt(TableProblem problem, int row, int column) {
    TableError error;
    error.problem = problem;
    error.row = row;
    error.column = column;
    return error;
}

bool isLetter(char c, char upper) {
    return c == upper || c == upper + ('a' - 'A');
}

} // namespace

// Lays the fields of all pages out in one row, page by page. A field's position in places_ is its
// running index: with 3 and 2 fields per page, index 3 is the first field of the second page.
FormFields::FormFields(std::vector<int> perPage) : perPage_(std::move(perPage)) {
    for (std::size_t page = 0; page < perPage_.size(); ++page)
        for (int place = 0; place < perPage_[page]; ++place)
            places_.push_back({static_cast<int>(page), place});
}

// Names go by running index: names[i] belongs to the field at places_[i].
void FormFields::setNames(std::vector<std::string> names) {
    names_ = std::move(names);
}

// The order decides what a text means: first a running number from 1, then a place such as S2F1,
// then a name given to a field. A whole number beyond the total ends the search, so it is never
// looked up as a name, whereas a place outside the form still is.
std::optional<int> FormFields::indexOf(std::string_view name) const {
    name = trimmed(name);
    if (const auto running = number(name))
        return *running <= total() ? std::optional<int>(*running - 1) : std::nullopt;
    if (const auto placed = placeIndex(name))
        return placed;
    if (!name.empty())
        for (std::size_t i = 0; i < names_.size() && i < places_.size(); ++i)
            if (sameFieldName(names_[i], name))
                return static_cast<int>(i);
    return std::nullopt;
}

std::optional<int> FormFields::placeIndex(std::string_view name) const {
    // S<page>F<place>
    if (name.size() < 4 || !isLetter(name.front(), 'S'))
        return std::nullopt;
    // An F right behind the S leaves the page text empty, which number() refuses.
    const std::size_t f = name.find_first_of("Ff");
    if (f == std::string_view::npos)
        return std::nullopt;
    const auto page = number(name.substr(1, f - 1));
    const auto place = number(name.substr(f + 1));
    if (!page || !place || *page > static_cast<int>(perPage_.size()) ||
        *place > perPage_[static_cast<std::size_t>(*page - 1)])
        return std::nullopt;
    // Adds the fields of the pages before: with 3 and 2 fields per page, S2F1 gives 3 + 1 - 1 = 3.
    int index = 0;
    for (int p = 0; p < *page - 1; ++p)
        index += perPage_[static_cast<std::size_t>(p)];
    return index + *place - 1;
}

// Gives the place form, such as S2F1, even when the field has a name in names_; indexOf reads it
// back to the same index.
std::string FormFields::name(int index) const {
    const FieldPlace at = place(index);
    return fieldName(at.page, at.place);
}

std::string fieldName(int page, int place) {
    return "S" + std::to_string(page + 1) + "F" + std::to_string(place + 1);
}

bool TableError::refusesTable() const {
    return problem == TableProblem::NotText || problem == TableProblem::NoHeader ||
           problem == TableProblem::NoRows || problem == TableProblem::UnknownField ||
           problem == TableProblem::SameField;
}

TableData tableDataSets(const CsvTable& table, const FormFields& fields, const FieldFits& fits) {
    TableData data;
    const auto refuse = [&data](TableError error) {
        data.errors.push_back(std::move(error));
        data.refused = true;
        return data;
    };
    if (table.binary)
        return refuse(problemAt(TableProblem::NotText, 0, 0));
    if (table.rows.empty())
        return refuse(problemAt(TableProblem::NoHeader, 0, 0));

    // The header: every cell must name a field of its own.
    const CsvRow& header = table.rows.front();
    // An open quote here refuses the table, since the columns cannot be tied to fields; in a later
    // row it loses just that row.
    if (header.fault == CsvFault::OpenQuote)
        return refuse(problemAt(TableProblem::OpenQuote, header.row, header.faultColumn));
    std::vector<int> fieldOf;
    // One flag per field, not per spelling: a column headed 1 and another headed S1F1 mean the
    // same field, and the second is refused.
    std::vector<bool> named(static_cast<std::size_t>(fields.total()), false);
    for (std::size_t c = 0; c < header.cells.size(); ++c) {
        const int column = static_cast<int>(c) + 1;
        const std::string& cell = header.cells[c];
        const std::optional<int> index = fields.indexOf(cell);
        if (!index)
            return refuse({TableProblem::UnknownField, header.row, column, cell, 0, 0});
        if (named[static_cast<std::size_t>(*index)])
            return refuse({TableProblem::SameField, header.row, column, cell, 0, 0});
        named[static_cast<std::size_t>(*index)] = true;
        fieldOf.push_back(*index);
    }
    // Tested after the header's cells, so a bad header is reported ahead of the lack of rows.
    if (table.rows.size() == 1)
        return refuse(problemAt(TableProblem::NoRows, header.row, 0));

    const int columns = static_cast<int>(fieldOf.size());
    for (std::size_t r = 1; r < table.rows.size(); ++r) {
        const CsvRow& row = table.rows[r];
        // Each row reports at most one error, the first in this order: open quote, cell count,
        // unencodable text, then the first value that does not fit.
        if (row.fault == CsvFault::OpenQuote) {
            data.errors.push_back(problemAt(TableProblem::OpenQuote, row.row, row.faultColumn));
            continue;
        }
        const int cells = static_cast<int>(row.cells.size());
        // With equal counts, c can index both fieldOf and row.cells below. Four cells under three
        // columns are reported as count 4, expected 3.
        if (cells != columns) {
            data.errors.push_back({TableProblem::ColumnCount, row.row, 0, {}, cells, columns});
            continue;
        }
        if (row.fault == CsvFault::Unencodable) {
            data.errors.push_back(problemAt(TableProblem::Unencodable, row.row, row.faultColumn));
            continue;
        }
        DataSet set{row.row, {}};
        bool whole = true;
        for (int c = 0; c < columns && whole; ++c) {
            const int index = fieldOf[static_cast<std::size_t>(c)];
            const std::string& value = row.cells[static_cast<std::size_t>(c)];
            // Without a fits callback every value is accepted.
            const FieldFit fit = fits ? fits(index, value) : FieldFit::Fits;
            if (fit != FieldFit::Fits) {
                const TableProblem problem = fit == FieldFit::TooManyLines
                                                 ? TableProblem::TooManyLines
                                                 : TableProblem::TooLong;
                // The error names the field by its place, whatever the header cell said; the
                // header's own errors carry the cell as it was typed.
                data.errors.push_back({problem, row.row, c + 1, fields.name(index), 0, 0});
                whole = false;
            }
            set.values.emplace_back(index, value);
        }
        // A row goes in whole or not at all: values gathered before a misfit are dropped with the
        // set.
        if (whole)
            data.sets.push_back(std::move(set));
    }
    return data;
}

// The arguments follow the order the string table's texts expect: the row first, then the column
// and the field or cell text, or for a wrong cell count the found and the expected number.
std::string tableErrorText(const TableError& error) {
    const auto format = [](unsigned id, std::initializer_list<platform::FormatArg> args) {
        return platform::formatText(loadString(id, kMessageChars), args, kMessageChars);
    };
    const long row = error.row;
    switch (error.problem) {
    case TableProblem::NotText:
        return loadString(kMsgTableNotText, kMessageChars);
    case TableProblem::NoHeader:
        return loadString(kMsgTableNoHeader, kMessageChars);
    case TableProblem::NoRows:
        return loadString(kMsgTableNoRows, kMessageChars);
    case TableProblem::UnknownField:
        return format(kMsgTableUnknownField, {row, error.column, error.text});
    case TableProblem::SameField:
        return format(kMsgTableSameField, {row, error.column, error.text});
    case TableProblem::Unencodable:
        return format(kMsgTableUnencodable, {row, error.column});
    case TableProblem::OpenQuote:
        return format(kMsgTableOpenQuote, {row, error.column});
    case TableProblem::ColumnCount:
        return format(kMsgTableColumnCount, {row, error.count, error.expected});
    case TableProblem::TooLong:
        return format(kMsgTableValueTooLong, {row, error.column, error.text});
    case TableProblem::TooManyLines:
        return format(kMsgTableTooManyLines, {row, error.column, error.text});
    }
    return {};
}

} // namespace zorvan
