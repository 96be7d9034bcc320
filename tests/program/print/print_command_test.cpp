// The main window's print command: the text being typed is stored first,
// the dialog's choice is printed, a changed printer setup marks the form as
// modified; and a close of the window while the job runs cancels the job
// and closes once it has ended.
#include <gtest/gtest.h>

#include <QDir>
#include <QPlainTextEdit>
#include <QTest>

#include "formdia.h"
#include "formdia_print.h"
#include "formular.h"
#include "formular_print.h"
#include "help_topics.h"
#include "main_window_fixture.h"
#include "menu_commands.h"
#include "print_dialog_support.h"
#include "print_job.h"
#include "print_support.h"
#include "qt_dialog_seam.h"

using namespace zorvan;

using namespace platform;

namespace {

// The window starts with no settings file and with a form that keeps no
// printer setup of its own.
class PrintCommand : public MainWindowFixture {
protected:
    PrintCommand() {
        startSettings = Settings::none;
        theForm.flags = Formular::noPrinterSetup;
    }

    std::vector<std::uint8_t> pdfNames() const { return makeDevNames("PDF", "", pdf); }
    QStringList pdfFiles() const {
        return QDir(QString::fromStdString(dir.path().string())).entryList({"*.pdf"});
    }

    const std::string pdf = dir.file("out.pdf");
};

// A setup that is not the default printer's.
DevMode landscapePdf() {
    DevMode setup;
    setup.setDeviceName(kPdfDevice);
    setup.dmFields = DM_ORIENTATION;
    setup.dmOrientation = DMORIENT_LANDSCAPE;
    return setup;
}

} // namespace

TEST_F(PrintCommand, StoresTheTextBeingTypedAndPrintsItWhereTheDialogSays) {
    InstalledQtDialogs seam;
    QWidget* field = addField(0, {1440, 1440, 5760, 2160}, "alt");
    QTest::mouseClick(field, Qt::LeftButton);
    QPlainTextEdit* control = fieldEditControl();
    ASSERT_NE(control, nullptr);
    control->selectAll();
    QTest::keyClicks(control, "Neuer");

    auto answer = answerPrintDialog(window.get(), [&](QPrintDialog& dialog) {
        EXPECT_EQ(helpState().helpContext, kContextPrintDialog);
        choosePdfFile(dialog, QString::fromStdString(pdf));
        pressPrint(dialog);
    });
    window->command(kCmdPrint);
    EXPECT_TRUE(answer.answered());
    const auto words = pdfWords(QString::fromStdString(pdf));
    EXPECT_TRUE(findWord(words, "Neuer"));
    EXPECT_FALSE(findWord(words, "alt"));
    // Printing into a PDF file is not the default printer: the form keeps
    // the setup and is modified.
    EXPECT_EQ(theForm.devMode.deviceName(), kPdfDevice);
    EXPECT_EQ(theForm.flags, Formular::printerSetupChanged);
    EXPECT_EQ(window->formModified, 1);
    EXPECT_TRUE(window->isEnabled());
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(PrintCommand, TheDefaultPrintersSetupLeavesTheFormUnmodified) {
    addField(0, {1440, 1440, 5760, 2160}, "Text");
    dialogState().defaultDevMode = landscapePdf();
    dialogs.confirmPrint(pdfNames(), landscapePdf());
    window->command(kCmdPrint);
    EXPECT_EQ(pdfFiles(), QStringList{"out.pdf"});
    EXPECT_EQ(theForm.flags, Formular::noPrinterSetup);
    EXPECT_EQ(window->formModified, 0);

    dialogs.cancelPrint();
    QFile::remove(QString::fromStdString(pdf));
    window->command(kCmdPrint);
    EXPECT_TRUE(pdfFiles().isEmpty());
    EXPECT_EQ(window->formModified, 0);
}

TEST_F(PrintCommand, OnlyAPrintThatChangesTheSetupMarksTheForm) {
    addField(0, {1440, 1440, 5760, 2160}, "Text");
    dialogState().defaultDevMode = DevMode{};
    // The first print takes a setup of the form's own: marked. Saved.
    dialogs.confirmPrint(pdfNames(), landscapePdf());
    window->command(kCmdPrint);
    EXPECT_EQ(theForm.flags, Formular::printerSetupChanged);
    EXPECT_EQ(window->formModified, 1);
    window->formModified = 0;
    // Printing the saved form again with the same setup: not marked, and
    // the flag stays set.
    QFile::remove(QString::fromStdString(pdf));
    dialogs.confirmPrint(pdfNames(), landscapePdf());
    window->command(kCmdPrint);
    EXPECT_EQ(pdfFiles(), QStringList{"out.pdf"});
    EXPECT_EQ(theForm.flags, Formular::printerSetupChanged);
    EXPECT_EQ(window->formModified, 0);
    // A print whose dialog changes the setup marks it again.
    DevMode portrait = landscapePdf();
    portrait.dmOrientation = DMORIENT_PORTRAIT;
    dialogs.confirmPrint(pdfNames(), portrait);
    window->command(kCmdPrint);
    EXPECT_EQ(window->formModified, 1);
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(PrintCommand, TheStartAsksTheDefaultPrinterNothingAndTheFirstPrintAsksOnce) {
    int asked = 0;
    const auto before = DefaultPrinterSetup::replaceSource([&] {
        ++asked;
        return DefaultPrinter{kPdfDevice, landscapePdf()};
    });
    start({}).show();
    QApplication::processEvents();
    EXPECT_EQ(asked, 0);
    dialogs.confirmPrint(pdfNames(), landscapePdf());
    dialogs.confirmPrint(pdfNames(), landscapePdf());
    window->command(kCmdPrint);
    window->command(kCmdPrint);
    EXPECT_EQ(asked, 1);
    // The default printer's setup: the form keeps none and stays unmarked.
    EXPECT_EQ(theForm.flags, Formular::noPrinterSetup);
    EXPECT_EQ(window->formModified, 0);
    DefaultPrinterSetup::replaceSource(before);
}

TEST_F(PrintCommand, AClosingWindowCancelsTheJobAndClosesWhenItHasEnded) {
    for (int page = 0; page < 3; ++page)
        for (std::int16_t top = 1440; top < 8000; top += 1440)
            addField(page, fieldRectAt(1440, top), "eins\r\nzwei\r\ndrei");
    dialogs.confirmPrint(pdfNames(), landscapePdf());

    // The window system's close, as the job's event pump delivers it while
    // the first page's fields are being drawn.
    int pumped = 0;
    bool closedWhilePrinting = false;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (printCancelBox() && ++pumped == 3) {
            closer.stop();
            closedWhilePrinting = printJobRunning();
            window->close();
        }
    });
    closer.start(0);
    window->command(kCmdPrint);

    EXPECT_TRUE(closedWhilePrinting);
    EXPECT_EQ(printJobState().printAbort, 1);
    EXPECT_FALSE(printJobRunning());
    EXPECT_EQ(printCancelBox(), nullptr);
    // The cancelled page is dropped and no other begun.
    EXPECT_TRUE(pdfFiles().isEmpty());
    // The window closed after the job: its fields are gone.
    EXPECT_FALSE(window->isVisible());
    for (int page = 0; page < 3; ++page)
        EXPECT_EQ(countField(theForm.store(page)), 0);
    EXPECT_TRUE(boxes.shown().empty());
}
