// `zorvan --fill-pdf`: the command line, data files and tables (by names,
// S1F3 and numbers) into the PDF form, read back with pdftk; the files'
// names as --pdf names them; the faults with their messages.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "pdf_fill_run.h"
#include "temp_dir.h"

using namespace zorvan;

namespace {

// Runs the fill command inside the test process, through the option parser and runFillPdf, and
// checks the exit status, the error text and the PDFs written. The results are read back by pdftk
// in a shell pipeline, so the values are confirmed by a program other than the one that wrote
// them. Each test has its own temporary directory, which takes both the input files and the
// output.
const std::string kForms = ZV_TEST_DATA_DIR "/pdfforms/";

// Returns what the command wrote to standard output. Its exit status is not looked at, so a
// failing command shows up as missing or short text in the comparison.
std::string run(const std::string& command) {
    std::string out;
    // unique_ptr does not call pclose on a null pointer, and the loop tests the pipe before
    // reading, so a failed popen gives an empty string.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    std::array<char, 4096> buffer{};
    for (std::size_t n; pipe && (n = std::fread(buffer.data(), 1, buffer.size(), pipe.get())) > 0;)
        out.append(buffer.data(), n);
    return out;
}

// "name=value" for each field pdftk reads in `pdf`, one a line.
std::string pdftkFields(const std::string& pdf) {
    // sed turns "FieldName: Ort" into "Ort" and "FieldValue: Köln" into "=Köln", and paste joins
    // two lines at a time into "Ort=Köln". This relies on a value line for each name; a field
    // without one would shift the pairs after it.
    return run("pdftk '" + pdf +
               "' dump_data_fields_utf8 | sed -n 's/^FieldName: //p; s/^FieldValue: /=/p' | "
               "paste -d '' - - 2>/dev/null");
}

struct Outcome {
    int status = 0;
    std::string err;
};

// Stands in for the command line's main path: a parse error becomes the usage status with its
// text, otherwise the run's status and error output are returned. What goes to the normal output
// is dropped.
Outcome fill(const std::vector<std::string>& arguments) {
    const auto parsed = parseBatchOptions(arguments);
    if (const auto* error = std::get_if<OptionError>(&parsed))
        return {kExitUsage, optionErrorText(*error)};
    std::ostringstream out, err;
    const int status = runFillPdf(std::get<BatchOptions>(parsed), out, err);
    return {status, err.str()};
}

// A radio group that may not be turned off (ReportLab's are) keeps the
// form's own choice when a data set chooses none of its buttons.
TEST(FillPdfRun, TableByNamesPlacesAndNumbers) {
    TempDir dir;
    // Names in any case, S1F3 for the third field (Ort), 4 to 8 the PLZ cells.
    {
        std::ofstream table(dir.file("liste.csv"), std::ios::binary);
        // Ten columns, and ten entries in both records. The first record leaves Einverstanden
        // empty; the second has seven empty entries between Ann and the X for Einverstanden.
        table << "antragsteller.NAME;Antragsteller.Vorname;S1F3;4;5;6;7;8;Zahlung#1;"
                 "Einverstanden\r\n"
                 "M\xC3\xBCller;J\xC3\xB6rg;K\xC3\xB6ln;5;0;6;6;7;X;\r\n"
                 "Wei\xC3\x9F;Ann;;;;;;;;X\r\n";
    }
    const Outcome outcome = fill({"--fill-pdf", dir.path().string(), kForms + "office_form.pdf",
                                  "--table", dir.file("liste.csv")});
    ASSERT_EQ(outcome.status, kExitDone) << outcome.err;
    EXPECT_EQ(pdftkFields(dir.file("liste-2.pdf")),
              "Antragsteller.Name=Müller\nAntragsteller.Vorname=Jörg\nOrt=Köln\nPLZ=50667\n"
              "Bemerkung=\nEinverstanden=Off\nZahlung=bar\nUnterschrift=\nDatum=\n");
    EXPECT_EQ(pdftkFields(dir.file("liste-3.pdf")),
              "Antragsteller.Name=Weiß\nAntragsteller.Vorname=Ann\nOrt=\nPLZ=\nBemerkung=\n"
              "Einverstanden=Yes\nZahlung=karte\nUnterschrift=\nDatum=\n");
}

TEST(FillPdfRun, DataFilesNamedAsPdfNamesThem) {
    TempDir dir;
    std::filesystem::create_directories(dir.path() / "a");
    std::filesystem::create_directories(dir.path() / "b");
    // Windows-1252 entries, each with its zero byte, in the fields' order.
    const std::string first("Gr\xFC\xDF"
                            "e\0Jo\0\0"
                            "1\0"
                            "2\0",
                            15);
    std::ofstream(dir.file("a/satz.dat"), std::ios::binary) << first;
    // The explicit length keeps the zero byte, which a plain C string would lose. Fields after the
    // last entry are expected empty.
    std::ofstream(dir.file("b/satz.dat"), std::ios::binary) << std::string("Zwei\0", 5);
    // Both inputs have the base name satz, so the second result must get a number instead of
    // replacing the first.
    const Outcome outcome = fill({"--fill-pdf", dir.path().string(), kForms + "office_form.pdf",
                                  dir.file("a/satz.dat"), dir.file("b/satz.dat")});
    ASSERT_EQ(outcome.status, kExitDone) << outcome.err;
    EXPECT_EQ(pdftkFields(dir.file("satz.pdf")),
              "Antragsteller.Name=Grüße\nAntragsteller.Vorname=Jo\nOrt=\nPLZ=12\nBemerkung=\n"
              "Einverstanden=Off\nZahlung=karte\nUnterschrift=\nDatum=\n");
    EXPECT_EQ(pdftkFields(dir.file("satz-2.pdf")),
              "Antragsteller.Name=Zwei\nAntragsteller.Vorname=\nOrt=\nPLZ=\nBemerkung=\n"
              "Einverstanden=Off\nZahlung=karte\nUnterschrift=\nDatum=\n");
}

TEST(FillPdfRun, FaultsAndTheirMessages) {
    TempDir dir;
    std::ofstream(dir.file("d.dat"), std::ios::binary) << std::string("x\0", 2);
    const std::string out = dir.path().string();
    const struct {
        std::vector<std::string> arguments;
        int status;
        std::string message;
    } cases[] = {
        {{"--fill-pdf", out, kForms + "locked_form.pdf", dir.file("d.dat")},
         kExitInput,
         "ist mit einem Kennwort geschützt."},
        {{"--fill-pdf", out, kForms + "no_fields.pdf", dir.file("d.dat")},
         kExitInput,
         "hat keine Formularfelder."},
        {{"--fill-pdf", out, kForms + "make_forms.py", dir.file("d.dat")},
         kExitInput,
         "kann nicht als PDF-Formular gelesen werden."},
        {{"--fill-pdf", out, dir.file("fehlt.pdf"), dir.file("d.dat")}, kExitInput, "Kann Datei"},
        {{"--fill-pdf", dir.file("kein-verzeichnis"), kForms + "office_form.pdf",
          dir.file("d.dat")},
         kExitOutput,
         "kann nicht geschrieben werden."},
        {{"--fill-pdf", out, kForms + "office_form.pdf", dir.file("fehlt.dat")},
         kExitSetsSkipped,
         "Kann Datei"},
        {{"--fill-pdf", out, kForms + "office_form.pdf"}, kExitUsage, "Es fehlen die Daten"},
        {{"--fill-pdf", out, "--pdf", out, kForms + "office_form.pdf", dir.file("d.dat")},
         kExitUsage,
         "--fill-pdf"},
    };
    for (const auto& c : cases) {
        // Index 2 exists in each case, as the shortest has three arguments. It is mostly the
        // form's path.
        SCOPED_TRACE(c.arguments[2]);
        const Outcome outcome = fill(c.arguments);
        EXPECT_EQ(outcome.status, c.status);
        EXPECT_NE(outcome.err.find(c.message), std::string::npos) << outcome.err;
    }
}

TEST(FillPdfRun, TableHeaderWithAnUnknownName) {
    TempDir dir;
    // The form knows this field as Antragsteller.Vorname, so the short name does not match. One
    // unknown column refuses the whole table, although Ort is a valid name.
    std::ofstream(dir.file("t.csv"), std::ios::binary) << "Vorname;Ort\r\nA;B\r\n";
    const Outcome outcome = fill({"--fill-pdf", dir.path().string(), kForms + "office_form.pdf",
                                  "--table", dir.file("t.csv")});
    EXPECT_EQ(outcome.status, kExitInput);
    EXPECT_NE(outcome.err.find("das Feld 'Vorname' gibt es im Formular nicht"), std::string::npos)
        << outcome.err;
    EXPECT_FALSE(std::filesystem::exists(dir.file("t-2.pdf")));
}

} // namespace
