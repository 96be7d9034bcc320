// A page composed from a page of a PDF form: its picture is the paper, and
// its widgets become fields of the form at their places, with fonts, values
// and names.
#include <gtest/gtest.h>

#include <QWidget>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <sstream>
#include <unistd.h>

#include "field_name_store.h"
#include "pdf_fill_run.h"
#include "pdf_form_fields.h"
#include "progress.h"
#include "read_file.h"
#include "scanimage.h"
#include "scripted_messages.h"
#include "temp_dir.h"
#include "the_form.h"

using namespace zorvan;

namespace {

// Takes sample PDF forms through the steps of an import: readPage() loads a page's picture,
// notePdfFormPage() notes the page, and addNotedPdfFormFields() turns the notes into fields in
// theForm's stores. Pages are noted before the one call that adds the fields, and that call uses
// the notes up. The tests then walk the stores with collect() and compare places, fonts, texts and
// names, or the messages shown. One test goes on to fill the PDF again and has pdftk, run through
// a pipe, compare its values before and after.
const std::string kForms = ZV_TEST_DATA_DIR "/pdfforms/";

// pdftk's names and values of the fields of `pdf`.
std::string pdftkValues(const std::string& pdf) {
    std::string out;
    const std::string command =
        "pdftk '" + pdf + "' dump_data_fields_utf8 | grep -E '^Field(Name|Value):'";
    // The deleter closes the pipe on return; unique_ptr does not call it for a null pointer.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    char buffer[4096];
    // A null pipe ends the loop before the first fread, so a failed popen gives an empty string.
    for (std::size_t n; pipe && (n = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0;)
        out.append(buffer, n);
    return out;
}

// The pointers still belong to the page's store and are good for as long as the fields stay in it.
int collect(Field* field, QWidget*, void* data) {
    static_cast<std::vector<TextField*>*>(data)->push_back(asTextField(field));
    return 0;
}

std::vector<TextField*> fieldsOf(int page) {
    std::vector<TextField*> fields;
    mapToAllField(theForm.store(page), nullptr, collect, nullptr, &fields);
    return fields;
}

// The picture sits behind a pointer, so its address stays the same when a PdfPage is moved.
// `result` keeps -1 until readImage has run, so a refused header also counts as a failure.
struct PdfPage {
    std::unique_ptr<ScanImage> image = std::make_unique<ScanImage>();
    int result = -1;
};

// Page `page` of `file` read as the compose dialog reads an inserted page.
PdfPage readPage(const std::string& path, int page) {
    PdfPage read;
    const std::vector<std::uint8_t> bytes = readFileBytes(path);
    if (read.image->takeHeader(bytes, page) != 0)
        return read;
    // takeHeader works on the bytes in memory, while readImage reads from a descriptor, so the
    // file is opened a second time.
    const int file = ::open(path.c_str(), O_RDONLY);
    SilentProgress quiet;
    read.result = read.image->readImage(file, quiet);
    ::close(file);
    return read;
}

// gtest builds a new fixture object for each test, so `boxes` counts the messages of one test.
class PdfFormPages : public ::testing::Test {
protected:
    TheForm form;
    QWidget pageArea;
    platform::ScriptedMessages boxes;
};

TEST_F(PdfFormPages, WidgetsBecomeFieldsWithFontsValuesAndNames) {
    const std::string path = kForms + "office_form.pdf";
    PdfPage first = readPage(path, 0);
    PdfPage second = readPage(path, 1);
    ASSERT_EQ(first.result, 0);
    ASSERT_EQ(second.result, 0);
    // The paper at 300 dpi, as the widths of the pages as shown tell.
    EXPECT_EQ(first.image->getWidth(), 2480);
    // 3258 / 300 * 25.4 is 275.8 mm, the longer side of the page: its turn is already applied to
    // the picture.
    EXPECT_EQ(second.image->getWidth(), 3258);
    notePdfFormPage(0, first.image.get(), path);
    notePdfFormPage(1, second.image.get(), path);
    EXPECT_EQ(addNotedPdfFormFields(&pageArea), 14);
    EXPECT_EQ(addNotedPdfFormFields(&pageArea), 0); // the notes are gone

    // The rows stand in the order of the fields in their page's store, since they are matched by
    // position and not looked up by name. Places are twips, 20 to a point: left 3000 is 150 pt.
    const struct {
        int page;
        const char* name;
        platform::Rect rect; // twips: left top right bottom
        const char* face;
        int points;
        const char* text;
    } expected[] = {
        {0, "Antragsteller.Name", {3000, 1738, 7000, 2138}, "Arial", 12, "M\xFCller"},
        {0, "Antragsteller.Vorname", {3000, 2338, 7000, 2738}, "Times New Roman", 10, "J\xF6rg"},
        {0,
         "Ort",
         {3000, 2978, 6000, 3338},
         "Courier New",
         12,
         "Stra\xDF"
         "e 5, K\xF6ln"},
        {0, "PLZ#1", {3000, 3538, 3400, 3938}, "Courier New", 14, "5"},
        {0, "PLZ#2", {3400, 3538, 3800, 3938}, "Courier New", 14, "0"},
        {0, "PLZ#3", {3800, 3538, 4200, 3938}, "Courier New", 14, "6"},
        {0, "PLZ#4", {4200, 3538, 4600, 3938}, "Courier New", 14, "6"},
        {0, "PLZ#5", {4600, 3538, 5000, 3938}, "Courier New", 14, "7"},
        {0, "Bemerkung", {3000, 4438, 9000, 5638}, "Arial", 9, ""},
        // Buttons: one character in the middle of their widget.
        {0, "Einverstanden", {3055, 6038, 3265, 6358}, "Arial", 10, "X"},
        {0, "Zahlung#1", {3055, 6638, 3265, 6958}, "Arial", 10, ""},
        {0, "Zahlung#2", {4255, 6638, 4465, 6958}, "Arial", 10, "X"},
        {1, "Unterschrift", {13400, 1600, 13880, 5200}, "Arial", 11, "\xC4gidius \xD6z"},
        {1, "Datum", {7400, 5600, 7720, 7400}, "Times New Roman", 8, "05.01.2027"},
    };
    // One running index per page, so rows of both pages can share the table.
    std::size_t at[2] = {0, 0};
    const std::vector<TextField*> fields[2] = {fieldsOf(0), fieldsOf(1)};
    // The sizes are asserted first because the loop below indexes without a bounds check; the
    // table has 12 rows for the first page and 2 for the second.
    ASSERT_EQ(fields[0].size(), 12u);
    ASSERT_EQ(fields[1].size(), 2u);
    for (const auto& e : expected) {
        SCOPED_TRACE(e.name);
        const TextField* field = fields[e.page][at[e.page]++];
        EXPECT_EQ(fieldNameOf(field), e.name);
        const platform::Rect rect = fieldGetRect(field);
        // Within half a point of the widget.
        EXPECT_NEAR(rect.left, e.rect.left, 10);
        EXPECT_NEAR(rect.top, e.rect.top, 10);
        EXPECT_NEAR(rect.right, e.rect.right, 10);
        EXPECT_NEAR(rect.bottom, e.rect.bottom, 10);
        EXPECT_STREQ(field->logFont.lfFaceName, e.face);
        // The height is the point size made negative, so 12 pt is stored as -12.
        EXPECT_EQ(field->logFont.lfHeight, -e.points);
        // A field without text may hold null, which EXPECT_STREQ would tell apart from an empty
        // string.
        EXPECT_STREQ(field->text ? field->text : "", e.text);
    }
    EXPECT_TRUE(boxes.shown().empty());
}

// Import, the data file of the imported form, and --fill-pdf with it: pdftk
// reads every value the PDF held, umlauts included.
TEST_F(PdfFormPages, ValuesSurviveImportDataFileAndFillingThePdf) {
    const std::string path = kForms + "office_form.pdf";
    PdfPage first = readPage(path, 0);
    PdfPage second = readPage(path, 1);
    notePdfFormPage(0, first.image.get(), path);
    notePdfFormPage(1, second.image.get(), path);
    ASSERT_EQ(addNotedPdfFormFields(&pageArea), 14);
    TempDir dir;
    // writeData takes no path, so the name has to be set before it; the filling below reads the
    // same file.
    theForm.setDname(dir.file("antrag.dat"));
    ASSERT_EQ(theForm.writeData(), 0);

    BatchOptions options;
    options.mode = BatchMode::FillPdf;
    // The PDF itself stands in for the form here, and no form file is written in this test.
    options.form = path;
    options.outDir = dir.path().string();
    options.dataFiles = {dir.file("antrag.dat")};
    std::ostringstream out, err;
    ASSERT_EQ(runFillPdf(options, out, err), kExitDone) << err.str();
    const std::string before = pdftkValues(path);
    // The filled PDF is named after the data file, antrag.dat giving antrag.pdf, and not after
    // office_form.pdf.
    const std::string after = pdftkValues(dir.file("antrag.pdf"));
    // Guards the comparison that follows: if pdftk gave no output, both strings would be empty and
    // therefore equal.
    EXPECT_NE(before.find("FieldValue: Ägidius Öz"), std::string::npos);
    EXPECT_EQ(after, before);
}

TEST_F(PdfFormPages, APageTakesNoMoreFieldsThanItHolds) {
    const std::string path = kForms + "crowded_form.pdf";
    PdfPage page = readPage(path, 0);
    ASSERT_EQ(page.result, 0);
    notePdfFormPage(0, page.image.get(), path);
    // The count returned is that of the fields really placed, so it agrees with the store.
    // Reaching the limit is reported in one message that names the number, not in one for each
    // field left over.
    EXPECT_EQ(addNotedPdfFormFields(&pageArea), 132);
    EXPECT_EQ(fieldsOf(0).size(), 132u);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_NE(boxes.last().text.find("132"), std::string::npos) << boxes.last().text;
}

TEST_F(PdfFormPages, APdfWithoutFieldsIsAPictureOnly) {
    const std::string path = kForms + "no_fields.pdf";
    PdfPage page = readPage(path, 0);
    ASSERT_EQ(page.result, 0);
    notePdfFormPage(0, page.image.get(), path);
    // Nothing to add is an ordinary outcome: the picture has been read and the count is simply 0.
    EXPECT_EQ(addNotedPdfFormFields(&pageArea), 0);
    EXPECT_TRUE(fieldsOf(0).empty());
}

TEST_F(PdfFormPages, ALockedPdfGetsItsMessage) {
    const std::string path = kForms + "locked_form.pdf";
    PdfPage page = readPage(path, 0);
    // Refusal may come from takeHeader or from readImage; the test asks just for a result other
    // than 0 and a single message.
    EXPECT_NE(page.result, 0);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_NE(boxes.last().text.find("Kennwort"), std::string::npos) << boxes.last().text;
}

} // namespace
