// Filling the original of a PDF form: the values read back with pdftk and
// with Poppler, the appearances drawn, the file still fillable.
#include <gtest/gtest.h>

#include <QImage>
#include <array>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <poppler-qt6.h>
#include <sstream>

#include "pdf_fill.h"
#include "read_file.h"
#include "temp_dir.h"

using namespace zorvan;

namespace {

// Fills PDF forms through pdfform::Filler directly, without the command line, and checks the
// outcome from three sides: the values pdftk reports, the values a second Filler reads from the
// written file, and the dark pixels Poppler draws. Values travel as a list parallel to widgets(),
// so position i in one belongs to position i in the other. The last test covers the calls that
// must fail.
const std::string kForms = ZV_TEST_DATA_DIR "/pdfforms/";

// The output of `command` (its standard output).
std::string run(const std::string& command) {
    std::string out;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    // The read loop below uses the pipe untested, so a failed popen has to leave here with the
    // empty text.
    if (!pipe)
        return out;
    std::array<char, 4096> buffer{};
    for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe.get())) > 0;)
        out.append(buffer.data(), n);
    return out;
}

// pdftk's value of each field of `pdf`, by name, as "name=value" lines.
std::map<std::string, std::string> pdftkValues(const std::string& pdf) {
    std::map<std::string, std::string> values;
    std::string name;
    std::istringstream lines(run("pdftk '" + pdf + "' dump_data_fields_utf8"));
    for (std::string line; std::getline(lines, line);) {
        // rfind with position 0 can match at the start of the line only, which makes it a prefix
        // test. The 11 and 12 cut off below are the lengths of the two prefixes.
        if (line.rfind("FieldName: ", 0) == 0) {
            name = line.substr(11);
            // Creates the entry with an empty value, so a field for which no value line follows is
            // still in the map and at() does not throw for it.
            values[name];
        } else if (line.rfind("FieldValue: ", 0) == 0) {
            values[name] = line.substr(12);
        }
    }
    return values;
}

std::vector<std::string> valuesOf(const std::vector<pdfform::Widget>& widgets) {
    std::vector<std::string> values;
    for (const pdfform::Widget& w : widgets)
        values.push_back(w.value);
    return values;
}

TEST(PdfFill, ValuesReadBackWithPdftkAndPoppler) {
    const std::vector<std::uint8_t> form = readFileBytes(kForms + "office_form.pdf");
    pdfform::Filler filler(form);
    ASSERT_EQ(filler.fault(), pdfform::Fault::none);
    const std::vector<pdfform::Widget>& widgets = filler.widgets();
    // Starts with an empty text for each widget; those whose names are not in the wanted table
    // keep it.
    std::vector<std::string> values(widgets.size());
    const std::map<std::string, std::string> wanted = {
        {"Antragsteller.Name", "Çelik-Größe"},
        {"Antragsteller.Vorname", "Zoë"},
        {"Ort", "Düsseldorf"},
        {"PLZ#1", "4"},
        {"PLZ#2", "0"},
        {"PLZ#3", "2"},
        {"PLZ#4", "1"},
        {"PLZ#5", "3"},
        {"Bemerkung", "Erste Zeile\r\nzweite Zeile"},
        {"Einverstanden", ""},
        {"Zahlung#1", "X"},
        {"Unterschrift", "Ägidius Öz"},
        {"Datum", "31.12.2026"},
    };
    // Looks up by name rather than by fixed index, so the table need not follow the order of the
    // widgets.
    for (std::size_t i = 0; i < widgets.size(); ++i)
        if (auto it = wanted.find(widgets[i].name); it != wanted.end())
            values[i] = it->second;
    TempDir dir;
    const std::string out = dir.file("filled.pdf");
    ASSERT_TRUE(filler.write(values, out));

    // pdftk sees fields where the Filler sees widgets: the cells PLZ#1 to PLZ#5 come back as the
    // one value 40213, and the X on Zahlung#1 as that button's choice, bar.
    const std::map<std::string, std::string> pdftk = pdftkValues(out);
    EXPECT_EQ(pdftk.at("Antragsteller.Name"), "Çelik-Größe");
    EXPECT_EQ(pdftk.at("Antragsteller.Vorname"), "Zoë");
    EXPECT_EQ(pdftk.at("Ort"), "Düsseldorf");
    EXPECT_EQ(pdftk.at("PLZ"), "40213");
    EXPECT_EQ(pdftk.at("Einverstanden"), "Off");
    EXPECT_EQ(pdftk.at("Zahlung"), "bar");
    EXPECT_EQ(pdftk.at("Unterschrift"), "Ägidius Öz");
    EXPECT_EQ(pdftk.at("Datum"), "31.12.2026");

    // Poppler reads what was written, and the file is a form again: it
    // fills once more.
    const std::vector<std::uint8_t> filled = readFileBytes(out);
    pdfform::Filler again(filled);
    ASSERT_EQ(again.fault(), pdfform::Fault::none);
    std::vector<std::string> back = valuesOf(again.widgets());
    // Depends on the second Filler listing the widgets in the same order as the first.
    for (std::size_t i = 0; i < widgets.size(); ++i) {
        SCOPED_TRACE(widgets[i].name);
        // Poppler keeps the line break of a multi-line field as it was set.
        EXPECT_EQ(back[i], values[i]);
    }
    // Widget 0 is the name field, as the check by name below confirms.
    back[0] = "Zweiter Satz";
    ASSERT_TRUE(again.write(back, dir.file("again.pdf")));
    EXPECT_EQ(pdftkValues(dir.file("again.pdf")).at("Antragsteller.Name"), "Zweiter Satz");
}

// The ink of the widget's inside on the page as Poppler shows it with the
// fields' appearances.
int inkInside(const std::string& pdf, const pdfform::Widget& w) {
    const std::unique_ptr<Poppler::Document> document =
        Poppler::Document::load(QString::fromStdString(pdf));
    const std::unique_ptr<Poppler::Page> page = document->page(w.page);
    // At 72 dpi one pixel is one point, so the widget's measures in points serve directly as pixel
    // coordinates.
    const QImage image = page->renderToImage(72, 72).convertToFormat(QImage::Format_Grayscale8);
    int ink = 0;
    // Leaves out a margin so that the field's border is not counted. A widget at 100 with a height
    // of 20 is scanned from row 103 to row 117.
    for (int y = int(w.topPt) + 3; y < int(w.topPt + w.heightPt) - 2; ++y)
        for (int x = int(w.leftPt) + 3; x < int(w.leftPt + w.widthPt) - 2; ++x)
            ink += image.pixelColor(x, y).value() < 128;
    return ink;
}

TEST(PdfFill, AppearancesShowTheValues) {
    const std::string original = kForms + "thirty_fields.pdf";
    const std::vector<std::uint8_t> form = readFileBytes(original);
    pdfform::Filler filler(form);
    // Fatal, because the values built below are exactly 30 and must match the widgets one to one.
    ASSERT_EQ(filler.widgets().size(), 30u);
    std::vector<std::string> values;
    for (int i = 1; i <= 30; ++i)
        values.push_back("Wert " + std::to_string(i) + " äöü");
    TempDir dir;
    ASSERT_TRUE(filler.write(values, dir.file("row.pdf")));
    for (const pdfform::Widget& w : filler.widgets()) {
        SCOPED_TRACE(w.name);
        // The unfilled form must have no ink here, otherwise the count after filling would prove
        // nothing about the value.
        EXPECT_EQ(inkInside(original, w), 0);
        EXPECT_GT(inkInside(dir.file("row.pdf"), w), 20);
    }
}

TEST(PdfFill, UnwritablePathAndBadForms) {
    const std::vector<std::uint8_t> form = readFileBytes(kForms + "thirty_fields.pdf");
    pdfform::Filler filler(form);
    EXPECT_FALSE(filler.write({}, "/nonexistent-dir/x.pdf"));
    const std::vector<std::uint8_t> locked = readFileBytes(kForms + "locked_form.pdf");
    EXPECT_EQ(pdfform::Filler(locked).fault(), pdfform::Fault::locked);
    // The start of a valid PDF, cut after 100 bytes, so the file's end with its cross-reference
    // data is gone.
    const std::vector<std::uint8_t> junk(form.begin(), form.begin() + 100);
    pdfform::Filler bad(junk);
    EXPECT_EQ(bad.fault(), pdfform::Fault::unreadable);
    // Writing must report failure after a fault, even though the directory /tmp itself would
    // normally accept the file.
    EXPECT_FALSE(bad.write({}, "/tmp/never.pdf"));
}

} // namespace
