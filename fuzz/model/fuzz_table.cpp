// Arbitrary bytes as a table of data sets: read as CSV, every row taken
// onto the fields of a two-page form whose second field holds at most four
// characters in one line, and every error worded.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "csv_table.h"
#include "table_fields.h"

using namespace zorvan;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const CsvTable table = readCsv({reinterpret_cast<const char*>(data), size});
    const FormFields fields({3, 2});
    const TableData sets = tableDataSets(table, fields, [](int index, std::string_view value) {
        if (index == 1 && value.find('\n') != std::string_view::npos)
            return FieldFit::TooManyLines;
        return index != 1 || value.size() <= 4 ? FieldFit::Fits : FieldFit::TooWide;
    });
    for (const TableError& error : sets.errors)
        (void)tableErrorText(error);
    return 0;
}
