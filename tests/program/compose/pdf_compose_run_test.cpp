// `zorvan --compose FORM FILE.pdf [DATA]`: the form made of a PDF form's
// pages without a window, read back with its pictures, fields, names and
// the PDF's values; a locked PDF and wrong command lines get their messages.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "ansi_text.h"
#include "batch_run.h"
#include "field_name_store.h"
#include "formular_windows.h"
#include "progress.h"
#include "read_file.h"
#include "temp_dir.h"
#include "the_form.h"

using namespace zorvan;

namespace {

// Runs the batch program in process on sample PDFs in the test data and checks what it leaves
// behind. Both tests go through run(), which takes an argument list and gives back the exit status
// and the error text. The first test then reads the composed form and its data file back from a
// temporary directory; the second expects refusals.
const std::string kForms = ZV_TEST_DATA_DIR "/pdfforms/";

struct Outcome {
    int status = 0;
    std::string err;
};

// Arguments that do not parse return here with kExitUsage, before runBatch is reached, so both
// kinds of refusal come back in the same form. What the batch prints to out is dropped.
Outcome run(const std::vector<std::string>& arguments) {
    const auto parsed = parseBatchOptions(arguments);
    if (const auto* error = std::get_if<OptionError>(&parsed))
        return {kExitUsage, optionErrorText(*error)};
    std::ostringstream out, err;
    return {runBatch(std::get<BatchOptions>(parsed), out, err), err.str()};
}

// `data` is the vector handed to mapToAllField as its last argument; the names land in it in the
// order of the walk.
int noteName(Field* field, QWidget*, void* data) {
    static_cast<std::vector<std::string>*>(data)->push_back(fieldNameOf(field));
    return 0;
}

TEST(ComposeRun, APdfFormBecomesAFormWithItsFieldsNamesAndValues) {
    TempDir dir;
    const Outcome outcome = run(
        {"--compose", dir.file("antrag.fpo"), kForms + "office_form.pdf", dir.file("antrag.dat")});
    ASSERT_EQ(outcome.status, kExitDone) << outcome.err;
    // The PDF's values, one entry a field in the form's order.
    const std::string data = readFile(dir.file("antrag.dat"));
    // The literal holds zero bytes, so its length is given: 6 + 1 for the first value and 4 + 1
    // for the second make 12. The S then begins the third value, which shows that no entry lies
    // between.
    EXPECT_EQ(data.substr(0, 13), std::string("M\xFCller\0J\xF6rg\0", 12) + "S");

    TheForm form;
    QWidget pageArea;
    theForm.setFname(dir.file("antrag.fpo"));
    ASSERT_EQ(zorvan::read(theForm, &pageArea), 0);
    ASSERT_NE(theForm.page(0)(), nullptr);
    ASSERT_NE(theForm.page(1)(), nullptr);
    EXPECT_EQ(theForm.page(2)(), nullptr);
    EXPECT_EQ(theForm.page(0).paper.width, 210);
    EXPECT_EQ(theForm.page(0).paper.height, 297);
    EXPECT_EQ(theForm.page(1).paper.width, 276); // turned, its crop box
    EXPECT_EQ(theForm.page(1).paper.height, 196);
    std::vector<std::string> names;
    mapToAllField(theForm.store(1), nullptr, noteName, nullptr, &names);
    EXPECT_EQ(names, (std::vector<std::string>{"Unterschrift", "Datum"}));
    EXPECT_EQ(countField(theForm.store(0)), 12);
}

TEST(ComposeRun, FaultsAndWrongCommandLines) {
    TempDir dir;
    const struct {
        std::vector<std::string> arguments;
        int status;
        // ANSI bytes, which is why the comparison below converts both sides to UTF-8. One literal
        // is split after \xDF, since the e that follows would be read as another hex digit.
        const char* message;
    } cases[] = {
        {{"--compose", dir.file("x.fpo"), kForms + "locked_form.pdf"}, kExitInput, "Kennwort"},
        {{"--compose", dir.file("x.fpo"), dir.file("fehlt.pdf")}, kExitInput, "fehlt.pdf"},
        {{"--compose", dir.file("x.fpo")}, kExitUsage, "Es fehlen die Daten"},
        {{"--compose", "a.fpo", "b.pdf", "c.dat", "d"}, kExitUsage, "Zu viele Namen: 'd'."},
        {{"--compose", "a.fpo", "b.pdf", "--table", "t.csv"}, kExitUsage, "--table"},
        {{"--compose", "--fields", "a.fpo", "b.pdf"},
         kExitUsage,
         "schlie\xDF"
         "en einander aus"},
    };
    for (const auto& c : cases) {
        // Names the case by its second argument, which every row of the table has.
        SCOPED_TRACE(c.arguments[1]);
        const Outcome outcome = run(c.arguments);
        EXPECT_EQ(outcome.status, c.status);
        EXPECT_NE(platform::ansiToUtf8(outcome.err).find(platform::ansiToUtf8(c.message)),
                  std::string::npos)
            << outcome.err;
        EXPECT_FALSE(std::filesystem::exists(dir.file("x.fpo")));
    }
}

} // namespace
