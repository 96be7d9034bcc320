// A new form composed in the main window from a fillable PDF: "&Neu ..."
// inserts its two pages, which bring their paper and their fields with the
// PDF's values and names; the printed page shows the values where the
// PDF's fields were; the names survive saving in both kinds, reading back
// and changing the form.
#include <gtest/gtest.h>

#include <QApplication>
#include <filesystem>

#include "compose_support.h"
#include "devnames.h"
#include "field_name_store.h"
#include "fieldsto.h"
#include "formular_compose.h"
#include "formular_print.h"
#include "formular_windows.h"
#include "formwin.h"
#include "menu_commands.h"
#include "pdf_form_fields.h"
#include "print_support.h"
#include "temp_dir.h"
#include "the_form.h"

using namespace zorvan;

namespace {

std::vector<std::string> namesOf(int page) {
    std::vector<std::string> names;
    mapToAllField(
        theForm.store(page), nullptr,
        [](Field* field, QWidget*, void* data) {
            static_cast<std::vector<std::string>*>(data)->push_back(fieldNameOf(field));
            return 0;
        },
        nullptr, &names);
    return names;
}

const std::vector<std::string> kFirstPage = {"Antragsteller.Name",
                                             "Antragsteller.Vorname",
                                             "Ort",
                                             "PLZ#1",
                                             "PLZ#2",
                                             "PLZ#3",
                                             "PLZ#4",
                                             "PLZ#5",
                                             "Bemerkung",
                                             "Einverstanden",
                                             "Zahlung#1",
                                             "Zahlung#2"};

} // namespace

TEST(PdfFormRoad, ComposedFromAPdfFormSavedReadChangedAndPrinted) {
    TempDir dir;
    dir.useAsConfigHome();
    platform::ScriptedMessages boxes;
    platform::QtDialogSeam seam;
    platform::DialogSeam* previous = platform::installDialogSeam(&seam);
    paperFormats() = PaperFormats{};
    const std::string images = dir.file("scans");
    std::filesystem::create_directory(images);
    std::filesystem::copy_file(ZV_TEST_DATA_DIR "/pdfforms/office_form.pdf",
                               images + "/antrag.pdf");
    theForm.curPage = 0;
    auto window = std::make_unique<FormWindow>(std::vector<std::string>{}, "/opt/zorvan/zorvan");
    settings().theImageDir = images;
    window->resize(900, 700);
    window->show();
    QApplication::setActiveWindow(window.get());
    QApplication::processEvents();

    whenShown([](ComposeDriver& ui) {
        ui.pickFile("antrag.pdf");
        ui.click(kInsertImage);
        ui.click(platform::filepart::ok);
    });
    window->command(kCmdFormNew);
    QApplication::processEvents();
    ASSERT_NE(theForm.page(0)(), nullptr);
    ASSERT_NE(theForm.page(1)(), nullptr);
    EXPECT_EQ(namesOf(0), kFirstPage);
    EXPECT_EQ(namesOf(1), (std::vector<std::string>{"Unterschrift", "Datum"}));
    EXPECT_EQ(window->formModified, 1);
    EXPECT_EQ(window->dataModified, 1); // the PDF's values

    // The values the PDF held print where its fields are: "Müller" in the
    // name field at 150 pt, 86.9 pt.
    const QString pdf = QString::fromStdString(dir.file("druck.pdf"));
    print(theForm, window.get(), platform::makeDevNames("PDF", "", pdf.toStdString()), 1, 1, 1);
    const auto name = findWord(pdfWords(pdf), QString::fromUtf8("Müller"));
    ASSERT_TRUE(name);
    EXPECT_NEAR(name->xMin, 150, 4);
    EXPECT_NEAR(name->yMin, 86.9, 4);
    // The values are the data: saved, so that reading the form back asks
    // nothing.
    theForm.setDname(dir.file("antrag.dat"));
    window->command(kCmdDataSave);
    EXPECT_EQ(window->dataModified, 0);

    for (const char* file : {"antrag.fpo", "antrag.fsa"}) {
        SCOPED_TRACE(file);
        theForm.setFname(dir.file(file));
        window->command(kCmdFormSave);
        EXPECT_EQ(window->formModified, 0);
        ASSERT_EQ(zorvan::read(theForm, window->pageArea()), 0);
        EXPECT_EQ(namesOf(0), kFirstPage);
        EXPECT_EQ(namesOf(1), (std::vector<std::string>{"Unterschrift", "Datum"}));
    }
    // The form changed as "Än&dern ..." changes it when OK is pressed without
    // a new picture: every field keeps its name.
    initNewDialog(theForm, window.get(), 0);
    exitNewDialog(theForm, window.get());
    EXPECT_EQ(addNotedPdfFormFields(window->pageArea()), 0);
    EXPECT_EQ(namesOf(0), kFirstPage);
    EXPECT_EQ(namesOf(1), (std::vector<std::string>{"Unterschrift", "Datum"}));
    EXPECT_TRUE(boxes.shown().empty()) << boxes.last().text;

    window->close();
    window.reset();
    platform::installDialogSeam(previous);
    paperFormats() = PaperFormats{};
    settings().theImageDir.clear();
}
