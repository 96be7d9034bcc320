// The main window on the offscreen platform: layout against the page, scroll
// steps, paging, grid and title.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QScrollBar>

#include "formpar.h"
#include "help_topics.h"
#include "main_window_fixture.h"
#include "menu_commands.h"
#include "print_commands.h"

using namespace zorvan;

namespace {

// The window with an A4 measures file, opened by each test at the size it
// makes itself.
class MainWindow : public MainWindowFixture {
protected:
    // The constructor runs before SetUp, so both settings are in place when the fixture's SetUp
    // runs.
    MainWindow() {
        startSettings = Settings::measuresOnly;
        openInSetUp = false;
    }

    // Shown without waiting for the window manager: each test resizes
    // the window at once.
    FormWindow& open() {
        // Handling the pending events after show() lets the first layout finish before a test
        // resizes the window or measures it.
        FormWindow& started = start({});
        started.show();
        QApplication::processEvents();
        return started;
    }

    // The page area's width and height in twips at 96 dpi.
    static int twips(int pixels) { return pixels * 15; }
};

// Twips are mm / 25.4 * 1440, rounded: 210 gives 11905.5 and 297 gives 16837.8.
constexpr int kA4Width = 11906;  // 210 mm
constexpr int kA4Height = 16838; // 297 mm

} // namespace

TEST_F(MainWindow, AWideWindowShrinksToThePageWidthAndKeepsTheVerticalBar) {
    FormWindow& w = open();
    ASSERT_EQ(w.pageArea()->logicalDpiX(), 96);
    // 1100 pixels are 16500 twips, more than the page's 11906; 500 pixels are 7500, less than its
    // 16838.
    w.resize(1100, 500); // wider than the page, not as high
    QApplication::processEvents();

    EXPECT_TRUE(w.verticalBar()->isVisible());
    EXPECT_FALSE(w.horizontalBar()->isVisible());
    // The page area shows the whole width and at most a pixel more.
    EXPECT_GE(twips(w.pageArea()->width()), kA4Width);
    // 11906 / 15 = 793.7, so the area needs 794 pixels, which are 11910 twips.
    EXPECT_LT(twips(w.pageArea()->width()), kA4Width + 20);
    EXPECT_EQ(w.width(), w.pageArea()->width() + w.windowMetrics().vScrollWidth +
                             w.windowMetrics().extraWidth);
    // The range ends where the page's bottom edge meets the bottom of the view.
    EXPECT_EQ(w.verticalBar()->maximum(), kA4Height - theFormEnv.view.visibleHeight);
}

TEST_F(MainWindow, ScrollStepsAndPageDownStopAtTheEnd) {
    FormWindow& w = open();
    // 6000 by 4500 twips at most, smaller than the page both ways.
    w.resize(400, 300); // both bars
    QApplication::processEvents();
    ASSERT_TRUE(w.horizontalBar()->isVisible());
    EXPECT_EQ(w.verticalBar()->singleStep(), 240);
    // 144 twips are 9.6 pixels. The bar counts in twips, so the value below is exactly 144 and not
    // a whole number of pixels.
    EXPECT_EQ(w.horizontalBar()->singleStep(), 144);

    w.verticalBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(w.verticalBar()->value(), 240);
    w.horizontalBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(w.horizontalBar()->value(), 144);

    // Far more steps than the page needs, so the last ones must stop at the maximum.
    for (int i = 0; i < 100; ++i)
        w.command(kCmdScrollDown); // PageDown
    EXPECT_EQ(w.verticalBar()->value(), w.verticalBar()->maximum());
    EXPECT_EQ(w.verticalBar()->value(), kA4Height - theFormEnv.view.visibleHeight);
    w.command(kCmdScrollUp);
    // One step up is one visible height back from the end.
    EXPECT_EQ(w.verticalBar()->value(), kA4Height - 2 * theFormEnv.view.visibleHeight);
}

TEST_F(MainWindow, PagingStaysWithinTheTenPages) {
    FormWindow& w = open();
    w.command(kCmdPreviousPage); // previous page on page 1: nothing
    EXPECT_EQ(theForm.curPage, 0);
    for (int i = 0; i < 12; ++i)
        w.command(kCmdNextPage);
    // Twelve steps from page 0 stop at index 9, which the title counts from one as 10. The surplus
    // steps pass without a message.
    EXPECT_EQ(theForm.curPage, 9);
    EXPECT_TRUE(w.windowTitle().contains("Seite 10"));
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(MainWindow, GridLinesLieOnTheCentimetres) {
    FormWindow& w = open();
    w.resize(500, 400);
    QApplication::processEvents();
    // Lines lie every 1440 / 2.54 = 566.9 twips. Scrolled by 1000, the second is at 1133.9 - 1000
    // = 134 and the third at 1700.8 - 1000 = 701, which is pixel 47, or 9 + 38.
    w.horizontalBar()->setValue(1000);
    w.command(kCmdGridOn);
    EXPECT_FALSE(w.commandEnabled(kCmdGridOn));
    EXPECT_TRUE(w.commandEnabled(kCmdGridOff));
    const QImage shot = w.pageArea()->grab().toImage();
    // The first vertical line: 134 twips from the edge, pixel 9 at 96 dpi.
    const int y = shot.height() / 2;
    EXPECT_EQ(qGray(shot.pixel(9, y)), 0);
    EXPECT_EQ(qGray(shot.pixel(12, y)), 255);
    EXPECT_EQ(qGray(shot.pixel(9 + 38, y)), 0); // the next centimetre, 701 twips
    w.command(kCmdGridOff);
    const QImage plain = w.pageArea()->grab().toImage();
    EXPECT_EQ(qGray(plain.pixel(9, y)), 255);
}

TEST_F(MainWindow, UnknownCommandsSayTheyAreNotThereYet) {
    FormWindow& w = open();
    w.command(9999);
    ASSERT_EQ(boxes.shown().size(), 1u);
    // The literal is split after \xfc because the e that follows is a hex digit and would be read
    // as part of the escape.
    EXPECT_EQ(boxes.last().text, "Men\xfc"
                                 "eintrag noch nicht da");
    EXPECT_EQ(boxes.last().caption, "Zorvan");
}

TEST_F(MainWindow, FieldCommandsAreGrayedWithoutACurrentField) {
    FormWindow& w = open();
    for (int command : {21, 22, 23, 24, 25, 27})
        EXPECT_FALSE(w.commandEnabled(command)) << command;
    for (int command : {8, 28, 29})
        EXPECT_TRUE(w.commandEnabled(command)) << command;
    EXPECT_FALSE(w.commandEnabled(kCmdFormSave)); // no file name yet
    EXPECT_FALSE(w.commandEnabled(kCmdFormChange));
}

TEST_F(MainWindow, PdfExportIsGrayedWithoutFieldsAndOffersTheDataFilesName) {
    FormWindow& w = open();
    EXPECT_FALSE(w.commandEnabled(kCmdExportPdf));
    EXPECT_FALSE(w.commandEnabled(kCmdProofPrint));
    ::addField(0, fieldRectAt(1440, 1440), "Meier");
    EXPECT_TRUE(w.commandEnabled(kCmdExportPdf));
    EXPECT_TRUE(w.commandEnabled(kCmdProofPrint));

    // The suggestion takes the data file's directory and its name, with the extension changed to
    // pdf.
    theForm.setDname(dir.file("meier.dat"));
    dialogs.choosePath(dir.file("meier.pdf"));
    w.command(kCmdExportPdf);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.last().kind, platform::DialogKind::Save);
    EXPECT_EQ(dialogs.last().file.file, "meier.pdf");
    EXPECT_EQ(dialogs.last().file.initialDir, dir.path().string());
    EXPECT_EQ(dialogs.last().file.title, "Als PDF exportieren");
    EXPECT_EQ(helpState().helpContext, kCmdExportPdf);
    EXPECT_TRUE(std::filesystem::exists(dir.file("meier.pdf")));
    EXPECT_TRUE(boxes.shown().empty());
    // theForm is global and outlives the test, so the field is removed again here.
    resetFieldStore(theForm.store(0));
}

// The title needs no window, so this runs without the fixture and sets theForm directly.
TEST(FormTitle, FullAndShortForms) {
    platform::ScriptedMessages boxes;
    // The sizes are in millimetres but shown in centimetres with a decimal comma: 210 becomes 21
    // and 297 becomes 29,7.
    theForm.page(1).paper = NamedParameter(Unit::cm, 210, 297, "DINA4");
    theForm.curPage = 1;
    theForm.setFname("/forms/STEUER.FSA");
    theForm.setDname("/data/MEIER.DAT");
    // The second argument picks the form: 0 gives the full title, 1 only the file names.
    // Directories are dropped in both.
    EXPECT_EQ(theForm.getTitle(-1, 0), "Zorvan Seite 2 - STEUER.FSA MEIER.DAT 21 cm 29,7 cm");
    EXPECT_EQ(theForm.getTitle(-1, 1), "STEUER.FSA MEIER.DAT");
    theForm.setDname("");
    // The full title puts "unbenannt" in place of the missing data file, while the short one just
    // leaves it out. With no form name either, the word appears once, not twice.
    EXPECT_EQ(theForm.getTitle(-1, 0), "Zorvan Seite 2 - STEUER.FSA unbenannt 21 cm 29,7 cm");
    EXPECT_EQ(theForm.getTitle(-1, 1), "STEUER.FSA");
    theForm.setFname("");
    EXPECT_EQ(theForm.getTitle(-1, 0), "Zorvan Seite 2 - unbenannt 21 cm 29,7 cm");
    EXPECT_EQ(theForm.getTitle(-1, 1), "unbenannt");
    EXPECT_TRUE(boxes.shown().empty());
    // Puts the global page index back for the tests that follow.
    theForm.curPage = 0;
}
