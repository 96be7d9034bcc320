// A table of data sets as spreadsheets write it (CSV): one record a row,
// the cells separated by commas or by semicolons (the German default),
// quoted cells with doubled quotes and line breaks inside them.
//
// The bytes are UTF-8 when they begin with its byte-order mark or when they
// are valid UTF-8 throughout; otherwise they are Windows-1252. Cells come
// out as Windows-1252, the code page of the field texts; a character that
// code page lacks marks its cell as bad instead of being changed. The
// separator is the one of the two that occurs more often outside quotes in
// the first row (a comma on a tie).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zorvan {

enum class TableEncoding { Utf8, Windows1252 };

// What is wrong with a row as read; the row is not used.
enum class CsvFault {
    None,
    Unencodable, // a character outside Windows-1252 (or a zero byte)
    OpenQuote,   // a quoted cell runs to the end of the table
};

struct CsvRow {
    int row = 0; // the record's number, the first row being 1
    std::vector<std::string> cells;
    CsvFault fault = CsvFault::None;
    int faultColumn = 0; // 1-based; 0 while there is no fault
};

struct CsvTable {
    // The bytes hold what no text holds (a zero byte, control characters
    // other than tabs, line and page breaks): a spreadsheet's own file, a
    // picture, a program. The rows are read all the same; the cells with
    // such bytes are marked.
    bool binary = false;
    TableEncoding encoding = TableEncoding::Windows1252;
    char separator = ',';
    std::vector<CsvRow> rows; // empty lines are left out; their numbers are kept
};

CsvTable readCsv(std::string_view bytes);

// Whether `bytes` hold a zero byte or a control character no text holds.
bool isBinary(std::string_view bytes);

// Whether `bytes` are well-formed UTF-8 (no overlong forms, no surrogates).
bool isValidUtf8(std::string_view bytes);

} // namespace zorvan
