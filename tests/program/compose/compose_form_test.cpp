// Composing a form: newDialog runs the real dialog (driven with
// QTest while it runs) and applies its pages to the form, or leaves the
// form as it was.
#include "compose_support.h"

#include <gtest/gtest.h>

#include "fieldsto.h"
#include "formular_compose.h"
#include "imageview.h"
#include "units.h"

using namespace zorvan;

namespace {

// The seam is a member and is destroyed with the fixture, so it may stay installed just between
// SetUp and TearDown.
class Compose : public ComposeFixture {
protected:
    void SetUp() override {
        ComposeFixture::SetUp();
        // Installing returns the seam that was active before. It is kept so that TearDown can put
        // it back.
        previous = platform::installDialogSeam(&seam);
    }
    void TearDown() override {
        // Restored before the base class tears down, so nothing later in the process can reach a
        // seam whose fixture is gone.
        platform::installDialogSeam(previous);
        ComposeFixture::TearDown();
    }
    // Runs the composition with `script` as the user's part.
    int compose(int isNew, std::function<void(ComposeDriver&)> script) {
        // Must be registered before newDialog, which does not return until the dialog is closed.
        // The script therefore has to end with ok or cancel itself.
        whenShown(std::move(script));
        return newDialog(theForm, &window, isNew);
    }
    static void ok(ComposeDriver& ui) { ui.click(platform::filepart::ok); }
    static void cancel(ComposeDriver& ui) { ui.click(platform::filepart::cancel); }
    // Pixels of a page extent in twips on the test's screen.
    int pixels(int twips) const { return twips * window.logicalDpiY() / 1440; }

    platform::QtDialogSeam seam;
    platform::DialogSeam* previous = nullptr;
};

} // namespace

TEST_F(Compose, ANewFormWithNothingInsertedHasTenEmptyPagesOfTheCurrentFormat) {
    sampleForm();
    // File names, flags and page count start with values that differ from the expected ones, so
    // the checks below prove that newDialog reset them.
    theForm.setFname(dir.file("alt.fpo"));
    theForm.setDname(dir.file("alt.dat"));
    theForm.flags = 0;
    theForm.pageCount = 3;
    EXPECT_EQ(compose(1, ok), 1);
    EXPECT_EQ(theForm.pageCount, 10);
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        // Sizes are held in millimetres although the unit is cm: 210 and 295 stand for 21 x 29.5
        // cm.
        EXPECT_EQ(theForm.page(i).paper, NamedParameter(Unit::cm, 210, 295, "DINA4"));
        EXPECT_EQ(theForm.page(i)(), nullptr);
        EXPECT_STREQ(theForm.page(i).getImageName(), "");
        EXPECT_EQ(countField(theForm.store(i)), 0);
    }
    EXPECT_EQ(theForm.getName(), "");
    EXPECT_EQ(theForm.getDName(), "");
    EXPECT_EQ(theForm.flags & Formular::noPrinterSetup, Formular::noPrinterSetup);
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(dialogState().fileDialogRecord.title, "Formular zusammenstellen");
    EXPECT_EQ(dialogState().fileDialogRecord.initialDir, images);
}

TEST_F(Compose, OkLoadsTheInsertedScansAndDeletesExactlyTheReplacedAndRemovedPictures) {
    addImage(0, "im8.bmp");
    addImage(1, "im1.bmp");
    addImage(2, "im4.bmp");
    // The pointer is kept to show that an untouched page retains the very same Image object
    // instead of an equal, reloaded one.
    const Image* kept = theForm.page(2)();
    const int result = compose(0, [](ComposeDriver& ui) {
        EXPECT_EQ(ui.dialog().windowTitle(), QString::fromUtf8("Formular ändern"));
        // The list counts pages from 1, while page(), addImage and pickPage count from 0.
        EXPECT_EQ(ui.entries(kPageList)[0], "1: im8.bmp");
        // No page has been picked yet, so this acts on the initially selected first page.
        ui.click(kDeleteImage); // page 1
        ui.pickPage(1);
        ui.pickFile("netpbm24.bmp");
        ui.click(kInsertImage); // replaces page 2's
        ui.pickPage(4);
        ui.pickFile("netpbm8.bmp");
        ui.click(kInsertImage); // page 5 had none
        ok(ui);
    });
    ASSERT_EQ(result, 1);
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(theForm.page(0)(), nullptr);
    EXPECT_STREQ(theForm.page(0).getImageName(), "");
    EXPECT_EQ(theForm.page(2)(), kept);
    for (const int page : {1, 4}) {
        SCOPED_TRACE(page);
        const Image* image = theForm.page(page)();
        ASSERT_NE(image, nullptr);
        EXPECT_TRUE(image->complete());
        ASSERT_NE(image->getHdc(), nullptr);
        // A loaded scan is scaled to the page, not kept at its own size. For example, a width of
        // 11906 twips at 96 dpi gives 11906 * 96 / 1440 = 793 pixels after integer division.
        EXPECT_EQ(image->getBitmap()->desc.bmWidth, pixels(theForm.getWidth(page)));
        EXPECT_EQ(image->getBitmap()->desc.bmHeight, pixels(theForm.getHeight(page)));
    }
    EXPECT_STREQ(theForm.page(1).getImageName(), "netpbm24.bmp");
    EXPECT_STREQ(theForm.page(4).getImageName(), "netpbm8.bmp");
    // The dialog's working pages must hold no picture once newDialog has returned; after OK the
    // pictures belong to the form's pages.
    for (int i = 0; i < kComposePages; ++i)
        EXPECT_EQ(composeState().workPages[i](), nullptr) << i;
}

TEST_F(Compose, ChangingTheSecondPagesFormatFitsOnlyItsPictureAgain) {
    // All three pages start with the same format, so the height typed later is the one difference
    // that can trigger a new fit.
    for (int i = 0; i < 3; ++i)
        theForm.page(i).paper = NamedParameter(Unit::cm, 210, 295, "DINA4");
    addImage(0, "im8.bmp");
    addImage(1, "im1.bmp");
    addImage(2, "im4.bmp");
    const Image* second = theForm.page(1)();
    // Remembers the bitmap addresses. Fitting again keeps the Image object but gives it another
    // bitmap, so the two are compared separately.
    const DeviceBitmap* bitmaps[] = {theForm.page(0)()->getBitmap(), second->getBitmap(),
                                     theForm.page(2)()->getBitmap()};
    ASSERT_EQ(compose(0,
                      [](ComposeDriver& ui) {
                          ui.pickPage(1);
                          // The field takes centimetres: "25" becomes a stored height of 250, and
                          // the width of 210 stays.
                          ui.type(kHeightField, "25");
                          ok(ui);
                      }),
              1);
    EXPECT_EQ(theForm.page(1).paper, NamedParameter(Unit::cm, 210, 250, "DINA4"));
    EXPECT_EQ(theForm.page(1)(), second);
    EXPECT_NE(second->getBitmap(), bitmaps[1]);
    // 250 mm is about 14173 twips, which at 96 dpi makes 944 rows.
    EXPECT_EQ(second->getBitmap()->desc.bmHeight, pixels(mm2twip(250)));
    EXPECT_EQ(theForm.page(0)()->getBitmap(), bitmaps[0]);
    EXPECT_EQ(theForm.page(2)()->getBitmap(), bitmaps[2]);
}

TEST_F(Compose, CancelLeavesEveryPictureOfTheForm) {
    addImage(0, "im8.bmp");
    addImage(1, "im1.bmp");
    const Image* first = theForm.page(0)();
    const Image* second = theForm.page(1)();
    // The form's own printer setup: landscape Letter.
    theForm.flags = 0;
    theForm.devMode.dmOrientation = 2;
    theForm.devMode.dmPaperSize = 1;
    // A copy taken before the dialog runs, to be compared with the form's setup afterwards.
    const platform::DevMode setup = theForm.devMode;
    const int result = compose(0, [](ComposeDriver& ui) {
        // The script deletes, replaces and resizes, so a change written to the form before OK
        // would show up in one of the checks.
        ui.click(kDeleteImage);
        ui.pickPage(1);
        ui.pickFile("im4.bmp");
        ui.click(kInsertImage);
        ui.type(kWidthField, "30");
        cancel(ui);
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(theForm.page(0)(), first);
    EXPECT_EQ(theForm.page(1)(), second);
    EXPECT_STREQ(theForm.page(0).getImageName(), "im8.bmp");
    EXPECT_STREQ(theForm.page(1).getImageName(), "im1.bmp");
    EXPECT_EQ(theForm.page(1).paper.width, 210);
    // An unchanged pointer is not enough: the picture must also still have its device context,
    // that is, it was not released.
    EXPECT_NE(first->getHdc(), nullptr);
    // A cancelled dialog changed nothing: the form keeps its printer setup.
    EXPECT_EQ(theForm.flags, 0);
    EXPECT_EQ(theForm.devMode, setup);
    for (int i = 0; i < kComposePages; ++i)
        EXPECT_EQ(composeState().workPages[i](), nullptr) << i;
}

TEST_F(Compose, ABitmapDeletedBeforeOkIsReportedAndItsPageStaysEmpty) {
    const std::string scan = images + "/im8.bmp";
    const int result = compose(1, [&scan](ComposeDriver& ui) {
        ui.pickPage(2);
        ui.pickFile("im8.bmp");
        ui.click(kInsertImage);
        // Inserting moves the selection on to the next page, so this second file lands on index 3
        // without another pickPage.
        ui.pickFile("im1.bmp");
        ui.click(kInsertImage); // page 4
        // The scan is read after OK, not on insertion. Removing it here makes the load fail
        // although the insertion succeeded.
        std::filesystem::remove(scan);
        ok(ui);
    });
    ASSERT_EQ(result, 1);
    // The message is in a single-byte encoding where \xf6 is "ö". The literal is split because the
    // following "ff" would otherwise be read as part of the hex escape.
    EXPECT_EQ(messages(), std::vector<std::string>{"Kann Datei '" + scan +
                                                   "' nicht \xf6"
                                                   "ffnen"});
    EXPECT_EQ(theForm.page(2)(), nullptr);
    // The name survives the failed load; just the picture is missing. The next page is still
    // loaded.
    EXPECT_STREQ(theForm.page(2).getImageName(), "im8.bmp");
    ASSERT_NE(theForm.page(3)(), nullptr);
    EXPECT_TRUE(theForm.page(3)()->complete());
}

TEST_F(Compose, ACancelAtTheMeterLeavesThatPageAndEveryLaterLoadWithoutPicture) {
    addImage(3, "im8.bmp");
    const Image* unchanged = theForm.page(3)();
    // The dialog is opened by hand here instead of through newDialog, so that exitNewDialog can be
    // given a meter that cancels at a chosen step.
    openDialog(0);
    for (const char* name : {"im1.bmp", "im4.bmp", "netpbm8.bmp"}) {
        ui.pickFile(name);
        ui.click(kInsertImage);
    }
    ui.click(platform::filepart::ok);
    ASSERT_EQ(dialog->result(), 1);
    // Page 1: one step of reading, one per row of the page; the read of page
    // 2 is cancelled.
    const int rows = theForm.getHeight(0) * screenDevice(window).logPixelsY() / 1440;
    // With 1114 rows, page 1 uses 1 + 1114 = 1115 steps, and step 1116 is the first one of page 2.
    testimg::RecordingProgress meter(1 + rows + 1);
    exitNewDialog(theForm, &window, meter);
    ASSERT_NE(theForm.page(0)(), nullptr);
    EXPECT_NE(theForm.page(0)()->getHdc(), nullptr);
    EXPECT_EQ(theForm.page(1)(), nullptr);
    EXPECT_EQ(theForm.page(2)(), nullptr);
    EXPECT_STREQ(theForm.page(2).getImageName(), "netpbm8.bmp");
    // Index 3 already had its picture and nothing was inserted there, so the cancel does not touch
    // it.
    EXPECT_EQ(theForm.page(3)(), unchanged);
    // The user learns which pages stayed without their picture.
    EXPECT_EQ(messages(),
              std::vector<std::string>{"Nach dem Abbruch bleiben die Seiten 2 und 3 ohne Bild."});
    EXPECT_EQ(boxes.last().icon, platform::BoxIcon::Exclamation);
    // The owner window must accept input again even when loading was broken off.
    EXPECT_TRUE(window.isEnabled());
}

TEST_F(Compose, AHostNameWithBlanksAndForeignLettersReadsBackFromTheFormFile) {
    const std::string foreign = "Скан \xe2\x82\xac"
                                "1.bmp"; // Cyrillic and the euro sign
    std::filesystem::copy_file(images + "/im8.bmp", images + "/" + foreign);
    std::filesystem::copy_file(images + "/im1.bmp", images + "/Mein Scan vom Mai 2023.bmp");
    ASSERT_EQ(compose(1,
                      [&foreign](ComposeDriver& ui) {
                          ui.pickFile(QString::fromStdString(foreign));
                          ui.click(kInsertImage);
                          ui.pickFile("Mein Scan vom Mai 2023.bmp");
                          ui.click(kInsertImage);
                          ok(ui);
                      }),
              1);
    // The form stores a converted name: the four Cyrillic letters become underscores, the blank
    // stays and the euro sign becomes the single byte \x80. The file itself is still found under
    // its host name.
    EXPECT_STREQ(theForm.page(0).getImageName(), "____ \x80"
                                                 "1.bmp");
    // The 26 characters are cut to 14: the beginning, a tilde marking the cut, and the extension.
    EXPECT_STREQ(theForm.page(1).getImageName(), "Mein Scan~.bmp");
    ASSERT_EQ(save(dir.file("namen.fpo")), 0);
    // Empties the form in memory, so the names and pictures checked below can come only from load.
    theForm.clear();
    ASSERT_EQ(load(dir.file("namen.fpo")), 0);
    EXPECT_STREQ(theForm.page(0).getImageName(), "____ \x80"
                                                 "1.bmp");
    EXPECT_STREQ(theForm.page(1).getImageName(), "Mein Scan~.bmp");
    EXPECT_NE(theForm.page(0)(), nullptr);
    EXPECT_NE(theForm.page(1)(), nullptr);
    EXPECT_TRUE(boxes.shown().empty());
}
