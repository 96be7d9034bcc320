// A table's data sets on the fields of a form. The first row names the
// fields: "S1F3" is the third field of page 1 in store order, a plain
// number counts the fields over the whole form (1 is the first field of
// the first page that has one), and a field's own name names it too
// (compared without the letters' case). Every later row is one data set; a row
// that cannot be taken whole is reported with its row and column and left
// out, so that nothing is printed wrong.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "csv_table.h"

namespace zorvan {

// Where a field of the form stands: its page (0-based) and its place in
// the page's store (0-based).
struct FieldPlace {
    int page = 0;
    int place = 0;
};

// The fields of a form: how many each page holds, in page order.
class FormFields {
public:
    explicit FormFields(std::vector<int> perPage);
    int total() const { return static_cast<int>(places_.size()); }
    FieldPlace place(int index) const { return places_[static_cast<std::size_t>(index)]; }
    // The fields' own names (Windows-1252, by running index; empty: none).
    void setNames(std::vector<std::string> names);
    // The running index (0-based) of the field a header cell names.
    std::optional<int> indexOf(std::string_view name) const;
    // "S<page>F<place>", both counted from 1.
    std::string name(int index) const;

private:
    std::optional<int> placeIndex(std::string_view name) const; // S<page>F<place>

    std::vector<int> perPage_;
    std::vector<FieldPlace> places_;
    std::vector<std::string> names_;
};

std::string fieldName(int page, int place);

enum class TableProblem {
    NotText,      // the file is no table but binary bytes (refuses the table)
    NoHeader,     // the table holds no row at all
    NoRows,       // the table holds its header and no row of data (refuses the table)
    UnknownField, // a header cell names no field of the form (refuses the table)
    SameField,    // two header cells name one field (refuses the table)
    Unencodable,  // a character outside Windows-1252
    OpenQuote,    // a quoted cell runs to the end of the table
    ColumnCount,  // a row with another number of cells than the header
    TooLong,      // a line of a value runs past its field's right edge
    TooManyLines, // a value has more lines than its field's height holds
};

struct TableError {
    TableProblem problem = TableProblem::NoHeader;
    int row = 0;
    int column = 0;
    std::string text; // the header cell, or the field's name
    int count = 0;    // ColumnCount: the cells of the row
    int expected = 0; // ColumnCount: the cells of the header
    bool refusesTable() const;
};

// One row as the values of its fields (running indices), in column order.
struct DataSet {
    int row = 0;
    std::vector<std::pair<int, std::string>> values;
};

// How a value stands in its field as printed.
enum class FieldFit {
    Fits,
    TooWide,      // a line runs past the field's right edge
    TooManyLines, // more lines than the field's height holds
};

// Whether the field with the running index can take the value whole.
using FieldFits = std::function<FieldFit(int index, std::string_view value)>;

struct TableData {
    std::vector<DataSet> sets;
    std::vector<TableError> errors; // in row order
    bool refused = false;           // the header is unusable: no set at all
};

TableData tableDataSets(const CsvTable& table, const FormFields& fields, const FieldFits& fits);

// The error as the user reads it (Windows-1252), from the string table.
std::string tableErrorText(const TableError& error);

} // namespace zorvan
