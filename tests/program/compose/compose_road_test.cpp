// The whole road of a new form in the main window: "&Neu ..." composes two
// pages from two scans, fields are placed on them (by the test: placing
// fields with the mouse comes with the field editing) and typed into, form
// and data are saved and read back, and the pages print to PDF files with
// the texts at the fields' places.
#include <gtest/gtest.h>

#include <QApplication>
#include <filesystem>

#include "compose_support.h"
#include "devnames.h"
#include "fieldsto.h"
#include "fieldwin.h"
#include "formular_print.h"
#include "formular_windows.h"
#include "formwin.h"
#include "main_window_fixture.h"
#include "menu_commands.h"
#include "print_support.h"

using namespace zorvan;

namespace {

constexpr std::int16_t kLeft = 2880, kTop = 4320;            // 2 and 3 inches in
constexpr std::int16_t kOtherLeft = 1440, kOtherTop = 10080; // 1 and 7 inches in

// The window starts with no settings file; each test opens it once its
// scans are in place.
class ComposeRoad : public MainWindowFixture {
protected:
    ComposeRoad() {
        startSettings = Settings::none;
        openInSetUp = false;
    }

    // A click into `fieldWindow` and `text` typed, as the user fills a field.
    static void typeInto(QWidget* fieldWindow, const char* text) {
        ASSERT_TRUE(fieldWindow->isVisible());
        click(fieldWindow);
        ASSERT_NE(control(), nullptr);
        type(text);
    }

    // The text of page `index`'s last field; null when it has none.
    static const char* textOf(int index) {
        const std::vector<Field*> fields = fieldsOf(index);
        return fields.empty() ? nullptr : asTextField(fields.back())->text;
    }
};

} // namespace

TEST_F(ComposeRoad, TwoScansFieldsTypedSavedReadAndPrinted) {
    platform::QtDialogSeam seam;
    platform::DialogSeam* previous = platform::installDialogSeam(&seam);
    paperFormats() = PaperFormats{};
    const std::string images = dir.file("scans");
    std::filesystem::create_directory(images);
    std::filesystem::copy_file(testimg::fixture("im8.bmp"), images + "/seite1.bmp");
    std::filesystem::copy_file(testimg::fixture("netpbm24.bmp"), images + "/seite2.bmp");
    open({});
    settings().theImageDir = images;

    whenShown([](ComposeDriver& ui) {
        ui.pickFile("seite1.bmp");
        ui.click(kInsertImage);
        ui.pickFile("seite2.bmp");
        ui.click(kInsertImage);
        ui.click(platform::filepart::ok);
    });
    window->command(kCmdFormNew);
    QApplication::setActiveWindow(window.get());
    QApplication::processEvents();
    EXPECT_EQ(window->formModified, 1);
    ASSERT_NE(theForm.page(0)(), nullptr);
    ASSERT_NE(theForm.page(1)(), nullptr);
    EXPECT_EQ(theForm.page(2)(), nullptr);
    EXPECT_STREQ(theForm.page(1).getImageName(), "seite2.bmp");
    EXPECT_TRUE(theForm.getName().empty());
    EXPECT_NE(window->windowTitle().indexOf("unbenannt"), -1);

    typeInto(addField(fieldRectAt(kLeft, kTop)), "Meier");
    window->command(kCmdNextPage); // the second page
    typeInto(addField(fieldRectAt(kOtherLeft, kOtherTop)), "Hamburg");

    theForm.setFname(dir.file("antrag.fpo"));
    window->command(kCmdFormSave);
    EXPECT_EQ(window->formModified, 0);
    theForm.setDname(dir.file("antrag.dat"));
    window->command(kCmdDataSave);
    EXPECT_EQ(window->dataModified, 0);
    // "Än&dern ..." cancelled changes nothing.
    whenShown([](ComposeDriver& ui) { ui.click(platform::filepart::cancel); });
    window->command(kCmdFormChange);
    EXPECT_EQ(window->formModified, 0);

    // Read back: both pictures, both texts.
    ASSERT_EQ(read(theForm, window->pageArea()), 0);
    ASSERT_EQ(theForm.readData(), 0);
    EXPECT_EQ(theForm.pageCount, 10);
    ASSERT_NE(theForm.page(0)(), nullptr);
    ASSERT_NE(theForm.page(1)(), nullptr);
    EXPECT_STREQ(theForm.page(0).getImageName(), "seite1.bmp");
    EXPECT_STREQ(textOf(0), "Meier");
    EXPECT_STREQ(textOf(1), "Hamburg");

    // Printed: one PDF file a page, each text where its field is.
    const QString pdf = QString::fromStdString(dir.file("druck.pdf"));
    print(theForm, window.get(), platform::makeDevNames("PDF", "", pdf.toStdString()), 1, 1, 2);
    const auto first = findWord(pdfWords(pdf), "Meier");
    const auto second =
        findWord(pdfWords(QString::fromStdString(dir.file("druck-2.pdf"))), "Hamburg");
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    EXPECT_NEAR(first->xMin, kLeft / 20.0, 0.5);
    EXPECT_NEAR(first->yMin, kTop / 20.0, 0.5);
    EXPECT_NEAR(second->xMin, kOtherLeft / 20.0, 0.5);
    EXPECT_NEAR(second->yMin, kOtherTop / 20.0, 0.5);
    EXPECT_TRUE(boxes.shown().empty());

    window->close();
    window.reset();
    platform::installDialogSeam(previous);
    paperFormats() = PaperFormats{};
    settings() = RunSettings{};
}
