// The rules of filling many forms at once: the command line, the table's
// bytes, its rows on the fields of a form, the list of the fields.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ansi_text.h"
#include "batch_options.h"
#include "csv_table.h"
#include "field_list.h"
#include "table_fields.h"

using namespace zorvan;

namespace {

// Drops row numbers and faults, so that a whole table can be compared with nested lists of strings
// in one step.
std::vector<std::vector<std::string>> cellsOf(const CsvTable& table) {
    std::vector<std::vector<std::string>> cells;
    for (const CsvRow& row : table.rows)
        cells.push_back(row.cells);
    return cells;
}

// The rules return Windows-1252 bytes, while the expected German messages in this file are UTF-8.
// Converting the result rather than the expectation also keeps failure output readable.
std::string utf8(const std::string& ansi) {
    return platform::ansiToUtf8(ansi);
}

} // namespace

// Each case pins the separator found as well as the cells. In the third, two semicolons stand
// inside quotes and one comma outside, and the comma wins. Where neither occurs, as in the
// single-column table, the separator is reported as a comma. A plain line feed inside quotes
// becomes CR LF, and a last line without a line end still counts as a row.
TEST(CsvTable, RecognisesSeparatorQuotesAndLineBreaks) {
    struct Case {
        const char* name;
        std::string bytes;
        char separator;
        std::vector<std::vector<std::string>> cells;
    };
    const std::vector<Case> cases = {
        {"comma", "a,b\n1,2\n", ',', {{"a", "b"}, {"1", "2"}}},
        {"semicolon, commas in the cells", "a;b\r\n1,5;2,5\r\n", ';', {{"a", "b"}, {"1,5", "2,5"}}},
        {"separator inside quotes does not count", "\"x;y;z\",b\n", ',', {{"x;y;z", "b"}}},
        {"doubled quotes", "\"sag \"\"ja\"\"\";b\n", ';', {{"sag \"ja\"", "b"}}},
        {"line break inside a cell becomes CR LF",
         "a;b\n\"Zeile 1\nZeile 2\";x",
         ';',
         {{"a", "b"}, {"Zeile 1\r\nZeile 2", "x"}}},
        {"empty cells and no last line end", "a,,c", ',', {{"a", "", "c"}}},
        {"empty lines are left out", "a\n\n\nb\n", ',', {{"a"}, {"b"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CsvTable table = readCsv(c.bytes);
        EXPECT_EQ(table.separator, c.separator);
        EXPECT_EQ(cellsOf(table), c.cells);
    }
    // Row numbers count the records as a spreadsheet shows them.
    const CsvTable table = readCsv("a\n\"x\ny\"\n\nb\n");
    // The records are "a" as 1, the quoted cell as 2, the empty line as 3 and "b" as 4. The empty
    // line yields no row but uses up its number, so the third row kept is number 4.
    ASSERT_EQ(table.rows.size(), 3u);
    EXPECT_EQ(table.rows[1].row, 2);
    EXPECT_EQ(table.rows[2].row, 4);
}

TEST(CsvTable, RecognisesTheEncoding) {
    // "Müller" and "Straße" as UTF-8, with and without BOM, and as
    // Windows-1252; the cells always come out as Windows-1252.
    const std::string ansi = "M\xFCller;Stra\xDF"
                             "e;\x80";
    struct Case {
        const char* name;
        std::string bytes;
        TableEncoding encoding;
    };
    const std::vector<Case> cases = {
        {"UTF-8 with BOM", "\xEF\xBB\xBF" + utf8(ansi), TableEncoding::Utf8},
        {"UTF-8 without BOM", utf8(ansi), TableEncoding::Utf8},
        {"Windows-1252", ansi, TableEncoding::Windows1252},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CsvTable table = readCsv(c.bytes);
        EXPECT_EQ(table.encoding, c.encoding);
        ASSERT_EQ(table.rows.size(), 1u);
        EXPECT_EQ(table.rows[0].fault, CsvFault::None);
        // The BOM must not end up in the first cell, where it would spoil the name of a field.
        EXPECT_EQ(table.rows[0].cells, (std::vector<std::string>{"M\xFCller",
                                                                 "Stra\xDF"
                                                                 "e",
                                                                 "\x80"}));
    }
}

// Rows and columns count from 1. A fault belongs to its row: the header stays without one and the
// table is still returned.
TEST(CsvTable, MarksTheFirstBadCellOfARow) {
    struct Case {
        const char* name;
        std::string bytes;
        int row;
        CsvFault fault;
        int column;
    };
    // The euro sign in the first case has a place in Windows-1252, the arrow after it has none. In
    // the second case both cells hold bytes above 127, but 81 is the undefined one, hence column
    // 1. The zero byte needs the explicit length 10, or the string would end before it. The open
    // quote takes in everything to the end, so "3;4" becomes part of row 2 and the table has two
    // rows, not three.
    const std::vector<Case> cases = {
        {"a character Windows-1252 lacks", "a;b\nx;\xE2\x82\xAC \xE2\x86\x92\n", 2,
         CsvFault::Unencodable, 2},
        {"a byte Windows-1252 leaves undefined", "a;b\n\x81;\xE4\n", 2, CsvFault::Unencodable, 1},
        {"a zero byte", std::string("a,b\nc,d\0e\n", 10), 2, CsvFault::Unencodable, 2},
        {"a quote left open", "a;b\n1;\"2\n3;4\n", 2, CsvFault::OpenQuote, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CsvTable table = readCsv(c.bytes);
        ASSERT_EQ(table.rows.size(), 2u);
        EXPECT_EQ(table.rows[0].fault, CsvFault::None);
        EXPECT_EQ(table.rows[1].row, c.row);
        EXPECT_EQ(table.rows[1].fault, c.fault);
        EXPECT_EQ(table.rows[1].faultColumn, c.column);
    }
}

TEST(TableFields, HeaderNamesAFieldByPageAndPlaceOrByItsNumber) {
    // The list gives the number of fields on each page. Indexes run through all pages from 0, so
    // S3F3 is 2 + 0 + 3 - 1 = 4.
    const FormFields fields({2, 0, 3}); // page 3 follows an empty page
    struct Case {
        const char* name;
        std::optional<int> index;
    };
    // A bare number counts from 1 over the whole form: "5" is index 4, and "6" lies beyond the
    // five fields. S2F1 fails because page 2 is empty, S1F3 because page 1 has two fields. Case
    // and surrounding blanks do not matter, but anything left over after the name, as in "S1F1x",
    // does.
    const std::vector<Case> cases = {
        {"S1F1", 0},
        {"s1f2", 1},
        {" S3F3 ", 4},
        {"1", 0},
        {"5", 4},
        {"S2F1", std::nullopt},
        {"S1F3", std::nullopt},
        {"6", std::nullopt},
        {"0", std::nullopt},
        {"S11F1", std::nullopt},
        {"Name", std::nullopt},
        {"S1F", std::nullopt},
        {"S1F1x", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fields.indexOf(c.name), c.index);
    }
    EXPECT_EQ(fields.name(4), "S3F3");
}

TEST(TableFields, RowsBecomeDataSetsOrErrorsWithRowAndColumn) {
    // Index 0 is S1F1, 1 is S1F2 and 2 is S2F1.
    const FormFields fields({2, 1});
    // The field S1F2 holds at most three characters in one line, S2F1 two
    // lines.
    const FieldFits fits = [](int index, std::string_view value) {
        // A value without a line break is one line, hence the added 1. Counting line feeds alone
        // is enough, as breaks inside cells arrive as CR LF.
        const auto lines = std::count(value.begin(), value.end(), '\n') + 1;
        if (lines > (index == 1 ? 1 : 2))
            return FieldFit::TooManyLines;
        return index != 1 || value.size() <= 3 ? FieldFit::Fits : FieldFit::TooWide;
    };
    // Row numbers count records: the cell with a line break is one row.
    const CsvTable table = readCsv("S2F1;S1F2\n"
                                   "Anna;abc\n"
                                   "Bert;abcd\n"
                                   "Carl\n"
                                   "\"Dora\nDuck\";x\n"
                                   "Emil;\xE2\x86\x92\n"
                                   "Fritz;z;zz\n"
                                   "\"Gerd\nGans\nGut\";y\n");
    const TableData data = tableDataSets(table, fields, fits);
    // Faulty rows are skipped one by one; they do not refuse the table.
    EXPECT_FALSE(data.refused);
    ASSERT_EQ(data.sets.size(), 2u);
    EXPECT_EQ(data.sets[0].row, 2);
    // Values keep the order of the table's columns, each with the index of its field: S2F1 comes
    // first as index 2, then S1F2 as index 1.
    EXPECT_EQ(data.sets[0].values,
              (std::vector<std::pair<int, std::string>>{{2, "Anna"}, {1, "abc"}}));
    EXPECT_EQ(data.sets[1].row, 5);
    EXPECT_EQ(data.sets[1].values[0].second, "Dora\r\nDuck");

    std::vector<std::string> texts;
    for (const TableError& error : data.errors)
        texts.push_back(utf8(tableErrorText(error)));
    // The errors come in the order of the rows. A wrong number of columns concerns the row as a
    // whole, so those messages name no column.
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "Zeile 3, Spalte 2: der Wert ist zu lang für das Feld S1F2; die Zeile "
                         "wird übersprungen.",
                         "Zeile 4: 1 Spalten statt 2; die Zeile wird übersprungen.",
                         "Zeile 6, Spalte 2: ein Zeichen liegt außerhalb von Windows-1252; die "
                         "Zeile wird übersprungen.",
                         "Zeile 7: 3 Spalten statt 2; die Zeile wird übersprungen.",
                         "Zeile 8, Spalte 1: der Wert hat zu viele Zeilen für das Feld S2F1; "
                         "die Zeile wird übersprungen.",
                     }));
}

TEST(TableFields, AnUnusableHeaderRefusesTheWholeTable) {
    // One page with two fields, so S1F3 is the first name beyond the form.
    const FormFields fields({2});
    struct Case {
        const char* name;
        std::string bytes;
        std::string message;
    };
    // In the third case "S1F2" and "2" are two spellings of the same field, so duplicates are
    // found by index and not by text; the message quotes the header as written. The blank line
    // after the lone header counts as no data. Both binary strings contain zero bytes and
    // therefore need their explicit lengths.
    const std::vector<Case> cases = {
        {"unknown name", "S1F1,Name\nx,y\n",
         "Zeile 1, Spalte 2: das Feld 'Name' gibt es im Formular nicht."},
        {"beyond the form", "S1F1;S1F3\nx;y\n",
         "Zeile 1, Spalte 2: das Feld 'S1F3' gibt es im Formular nicht."},
        {"one field twice", "S1F2,2\nx,y\n",
         "Zeile 1, Spalte 2: das Feld '2' steht zweimal in der Kopfzeile."},
        {"empty table", "", "Die Tabelle hat keine Kopfzeile mit den Namen der Felder."},
        {"header alone", "S1F1;S1F2\r\n\r\n",
         "Die Tabelle hat nur die Kopfzeile und keine Zeile mit Daten."},
        // The first bytes of a PNG file and of a spreadsheet's own (zip)
        // file, which name no field but are no table at all.
        {"picture", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16),
         "Die Datei ist keine Tabelle im Textformat (CSV), sondern enthält Binärdaten."},
        {"spreadsheet", std::string("PK\x03\x04\x14\0\x06\0", 8) + "S1F1;S1F2\nx;y\n",
         "Die Datei ist keine Tabelle im Textformat (CSV), sondern enthält Binärdaten."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The last argument supplies no rule for measuring values, as the refusal must not depend
        // on one.
        const TableData data = tableDataSets(readCsv(c.bytes), fields, {});
        EXPECT_TRUE(data.refused);
        EXPECT_TRUE(data.sets.empty());
        // A refused table gives exactly one error, so binary data is not also reported as a header
        // full of unknown names.
        ASSERT_EQ(data.errors.size(), 1u);
        EXPECT_EQ(utf8(tableErrorText(data.errors[0])), c.message);
    }
}

TEST(BatchOptions, CommandLines) {
    using Args = std::vector<std::string>;
    // Falls back to default options when parsing fails. The failure is already recorded by then,
    // and std::get on the wrong alternative would throw and hide it.
    const auto options = [](const Args& args) {
        const auto parsed = parseBatchOptions(args);
        EXPECT_TRUE(std::holds_alternative<BatchOptions>(parsed));
        return std::holds_alternative<BatchOptions>(parsed) ? std::get<BatchOptions>(parsed)
                                                            : BatchOptions{};
    };
    // No arguments, or names without an option, open the window. Help wins over --pdf although it
    // comes later and no form is named.
    EXPECT_EQ(options({}).mode, BatchMode::Window);
    EXPECT_EQ(options({"f.fpo", "d.dat"}).mode, BatchMode::Window);
    EXPECT_EQ(options({"--pdf", "out", "--help"}).mode, BatchMode::Help);

    // The first free word is the form and the following ones are data files. Options with their
    // values may stand after them.
    const BatchOptions print = options({"--print", "f.fpo", "a.dat", "b.dat", "--printer", "q",
                                        "--copies", "2", "--pages", "2-3"});
    EXPECT_EQ(print.mode, BatchMode::Print);
    EXPECT_EQ(print.form, "f.fpo");
    EXPECT_EQ(print.dataFiles, (Args{"a.dat", "b.dat"}));
    EXPECT_EQ(print.printer, "q");
    EXPECT_EQ(print.copies, 2);
    EXPECT_EQ(print.from, 2);
    EXPECT_EQ(print.to, 3);

    const BatchOptions defaults = options({"--print", "f.fpo", "--table", "t.csv"});
    EXPECT_EQ(defaults.table, "t.csv");
    EXPECT_TRUE(defaults.dataFiles.empty());
    EXPECT_EQ(defaults.copies, 1);
    // Without --pages the range is 1 to 10, the same bounds that the messages for wrong pages
    // quote.
    EXPECT_EQ(defaults.from, 1);
    EXPECT_EQ(defaults.to, 10);
    EXPECT_EQ(options({"--print", "f", "d", "--pages", "4"}).from, 4);

    // "out" is consumed as the value of --pdf, so the form is the word after it.
    const BatchOptions pdf = options({"--pdf", "out", "f.fpo", "a.dat"});
    EXPECT_EQ(pdf.mode, BatchMode::Pdf);
    EXPECT_EQ(pdf.outDir, "out");
    EXPECT_EQ(pdf.form, "f.fpo");

    const BatchOptions fields = options({"--fields", "f.fpo"});
    EXPECT_EQ(fields.mode, BatchMode::Fields);
    EXPECT_EQ(fields.form, "f.fpo");
}

TEST(BatchOptions, WrongCommandLinesAreNamedInGerman) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // A word starting with two dashes is not taken as a value, so in "--pdf --print" the value is
    // missing. The numbers lie just outside their ranges: 0 and 1000 for copies, 0 and 11 for
    // pages, and 3-2 for the order of the two. With --fields a second name is already one too
    // many, since a list of fields needs no data.
    const std::vector<Case> cases = {
        {{"--druck", "f"}, "Unbekannte Option '--druck' (Hilfe: zorvan --help)."},
        {{"--print", "f", "d", "--copies"}, "Der Option --copies fehlt ihr Wert."},
        {{"--pdf", "--print"}, "Der Option --pdf fehlt ihr Wert."},
        {{"--print", "f", "d", "--pages", "3-2"},
         "Ungültige Seiten '3-2': erwartet A-B mit 1 <= A <= B <= 10."},
        {{"--print", "f", "d", "--pages", "0-2"},
         "Ungültige Seiten '0-2': erwartet A-B mit 1 <= A <= B <= 10."},
        {{"--print", "f", "d", "--pages", "1-11"},
         "Ungültige Seiten '1-11': erwartet A-B mit 1 <= A <= B <= 10."},
        {{"--print", "f", "d", "--pages", "a-b"},
         "Ungültige Seiten 'a-b': erwartet A-B mit 1 <= A <= B <= 10."},
        {{"--print", "f", "d", "--copies", "0"},
         "Ungültige Anzahl '0': erwartet 1 bis 999 Exemplare."},
        {{"--print", "f", "d", "--copies", "1000"},
         "Ungültige Anzahl '1000': erwartet 1 bis 999 Exemplare."},
        {{"--print"}, "Es fehlt der Name des Formulars (Hilfe: zorvan --help)."},
        {{"--table", "t.csv", "f"}, "Es fehlt der Name des Formulars (Hilfe: zorvan --help)."},
        {{"--print", "f"}, "Es fehlen die Daten: Datendateien oder --table TABELLE."},
        {{"--print", "--pdf", "o", "f", "d"},
         "--print, --pdf, --fill-pdf, --compose und --fields schließen einander aus."},
        {{"--print", "f", "d", "--table", "t"}, "Datendateien und --table schließen einander aus."},
        {{"--pdf", "o", "f", "d", "--printer", "q"}, "Die Option --printer gilt nur mit --print."},
        {{"--fields", "f", "--table", "t"}, "Die Option --table gilt nur mit --print oder --pdf."},
        {{"--fields", "f", "g"}, "Zu viele Namen: 'g'."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const auto parsed = parseBatchOptions(c.args);
        // Has to stop the test, because the next line takes the error out of the variant.
        ASSERT_TRUE(std::holds_alternative<OptionError>(parsed));
        EXPECT_EQ(utf8(optionErrorText(std::get<OptionError>(parsed))), c.message);
    }
}

TEST(BatchOptions, HelpNamesEveryOptionAndExitStatus) {
    const std::string help = utf8(batchHelpText());
    // The two entries for the exit status include their leading blanks, so they also pin the
    // columns of the help text.
    for (const char* word : {"--print", "--pdf", "--table", "--printer", "--copies", "--pages",
                             "--fields", "--help", "  0  alles erledigt", "  4  Drucker"})
        EXPECT_NE(help.find(word), std::string::npos) << word;
}

TEST(FieldList, OneLineAFieldInMillimetres) {
    platform::LogFont font;
    font.lfHeight = -12;
    font.lfWeight = 700;
    font.lfItalic = 1;
    font.setFaceName("Times New Roman");
    // The page is passed from 0 and printed from 1, while the number 7 is printed as given. The
    // rectangle holds left, top, right and bottom in twips: the width is 3440 - 1440 = 2000, or
    // 35.3 mm, and the height 1120 - 720 = 400, or 7.1 mm. The negative font height of -12 is
    // printed as 12 points, weight 700 as "fett".
    EXPECT_EQ(utf8(fieldListLine("S2F3", 7, 1, {1440, 720, 3440, 1120}, font)),
              "S2F3\t7\t2\t25,4\t12,7\t35,3\t7,1\tTimes New Roman\t12 fett kursiv");
    EXPECT_EQ(utf8(fieldListHeading()),
              "Feld\tNr.\tSeite\tlinks mm\toben mm\tBreite mm\tHöhe mm\tSchrift\tPunkt");
    // -57 twips are -1.005 mm: the sign is kept, one decimal is shown and the decimal mark is a
    // comma.
    EXPECT_EQ(millimetres(-57), "-1,0");
    EXPECT_EQ(millimetres(0), "0,0");
}
