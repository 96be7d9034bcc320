// Qt's print dialog against a real printing service: tools/cups_print_test.sh
// starts a private CUPS scheduler with two queues whose defaults differ and
// runs these tests with ZV_CUPS_QUEUE (the default printer, A4),
// ZV_CUPS_QUEUE2 (Letter) and ZV_CUPS_DIR (the scheduler's directory: out/
// and out2/ with the queues' PDFs, log/page_log). Without them the tests
// are skipped.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QPrinterInfo>
#include <QThread>
#include <fstream>
#include <iterator>

#include "default_printer.h"
#include "formdia.h"
#include "formdia_print.h"
#include "formdia_print_rules.h"
#include "formular_print.h"
#include "formular_windows.h"
#include "formwin.h"
#include "menu_commands.h"
#include "print_dialog_support.h"
#include "print_support.h"
#include "printer_defaults.h"
#include "qt_dialog_seam.h"
#include "qt_text.h"
#include "read_file.h"

using namespace zorvan;

using namespace platform;

namespace {

// Each test runs the dialog through run() and reads its outcome from names, copies, from and to as
// well as from theForm. The scheduler, its log and its output folders are shared by all the tests,
// while these members are new for each.
class PrintDialogCups : public ::testing::Test {
protected:
    void SetUp() override {
        // The skip leaves SetUp at once and the test body is not run, so the printers are not
        // touched without the script.
        if (queue.isEmpty() || queue2.isEmpty() || qEnvironmentVariableIsEmpty("ZV_CUPS_DIR"))
            GTEST_SKIP() << "runs under tools/cups_print_test.sh";
        // The dialog compares its result with this setup to decide whether the form needs one of
        // its own, so it has to be in place before run().
        takeDefaultPrinterSetup(defaultPrinter());
        ASSERT_EQ(toQString(dialogState().defaultDevMode.get().deviceName()), queue);
    }

    // Returns 1 when the choice was taken and 2 when the chosen printer could give no setup. The
    // last four arguments are filled in by the dialog.
    int run() { return printDialog(theForm, &owner, names, copies, from, to); }
    // A printer that gives no setup yields an empty DevMode, which a test then sees as a
    // difference and not as a crash.
    static DevMode defaultsOf(const QString& printer) {
        return printerDefaultSetup(QPrinterInfo::printerInfo(printer)).value_or(DevMode{});
    }
    // Clearing the flags also removes noPrinterSetup, so the dialog starts from this setup and not
    // from the default printer's.
    static void giveSetup(const DevMode& setup) {
        theForm.devMode = setup;
        theForm.flags = 0;
    }

    // Empty when the variable is not set, which is what SetUp tests for.
    const QString queue = qEnvironmentVariable("ZV_CUPS_QUEUE");
    const QString queue2 = qEnvironmentVariable("ZV_CUPS_QUEUE2");
    const QDir cups{qEnvironmentVariable("ZV_CUPS_DIR")};
    PrintForm form;
    QWidget owner;
    InstalledQtDialogs seam;
    std::vector<std::uint8_t> names;
    int copies = 0;
    int from = 0;
    int to = 0;
};

// The jobs of the private scheduler once `count` have finished (or after
// two minutes).
std::vector<Job> waitForJobs(const QDir& cups, std::size_t count) {
    std::vector<Job> jobs;
    QElapsedTimer waited;
    waited.start();
    // The log is read anew in each round and the count is tested before the time. After the time
    // limit the list may be shorter than asked for, so the caller has to check its size before
    // indexing.
    while ((jobs = finishedJobs(cups.filePath("log/page_log"))).size() < count &&
           waited.elapsed() < 120000)
        QThread::msleep(200);
    return jobs;
}

} // namespace

TEST_F(PrintDialogCups, TheDefaultPrinterAsItIsKeepsTheFormWithoutASetup) {
    // The answer is prepared before run(), since the dialog holds up the test until someone
    // presses its button.
    auto answer = answerPrintDialog(&owner, [&](QPrintDialog& dialog) {
        EXPECT_EQ(printerList(dialog)->currentText(), queue);
        pressPrint(dialog);
    });
    ASSERT_EQ(run(), 1);
    EXPECT_EQ(theForm.flags, Formular::noPrinterSetup);
    EXPECT_EQ(devModeDiffers(theForm.devMode, dialogState().defaultDevMode), 0);
    EXPECT_EQ(devNamesString(names, DevNamesField::Driver), "CUPS");
    EXPECT_EQ(toQString(*devNamesString(names, DevNamesField::Device)), queue);
    // Byte 6 is the low byte of the block's fourth 16-bit word, the default flag, after the three
    // offsets to driver, device and output.
    EXPECT_EQ(names[6], 1); // the default printer
    EXPECT_TRUE(form.boxes.shown().empty());
}

TEST_F(PrintDialogCups, PrintingOnTheDefaultQueueAsItIsLeavesTheWindowsFormUnmarked) {
    // The main window asks for the default printer only as it prints.
    theForm.flags = Formular::noPrinterSetup;
    FormWindow window({}, "/opt/zorvan/zorvan");
    window.show();
    // Lets the window finish showing before the command opens a dialog on top of it.
    QApplication::processEvents();
    auto answer = answerPrintDialog(&window, [&](QPrintDialog& dialog) {
        EXPECT_EQ(printerList(dialog)->currentText(), queue);
        pressPrint(dialog);
    });
    // No fields were added, so this print sends no job to the first queue, whose output folder
    // another test expects to be empty.
    window.command(kCmdPrint);
    EXPECT_TRUE(answer.answered());
    EXPECT_EQ(theForm.flags, Formular::noPrinterSetup);
    EXPECT_EQ(window.formModified, 0);
    EXPECT_TRUE(form.boxes.shown().empty());
    window.close();
}

// The range 2 to 4 covers the page indexes 1, 2 and 3. Index 2 has no field and index 0 lies
// outside, which leaves two jobs, "Zwei" and "Vier".
TEST_F(PrintDialogCups, TheSecondQueueGetsTheJobsOfTheRangeWithItsOwnSetup) {
    PrintForm::addField(0, 1440, 1440, "Eins");
    PrintForm::addField(1, 1440, 1440, "Zwei");
    PrintForm::addField(3, 1440, 2880, "Vier");
    auto answer = answerPrintDialog(&owner, [&](QPrintDialog& dialog) {
        choosePrinter(dialog, queue2);
        chooseRange(dialog, 2, 4);
        pressPrint(dialog);
    });
    ASSERT_EQ(run(), 1);
    EXPECT_EQ(toQString(*devNamesString(names, DevNamesField::Device)), queue2);
    // The default flag is clear, because the chosen queue is not the default printer.
    EXPECT_EQ(names[6], 0);
    EXPECT_EQ(from, 2);
    EXPECT_EQ(to, 4);
    EXPECT_EQ(copies, 1);
    // The queue's setup, Letter paper, becomes the form's own.
    EXPECT_EQ(toQString(theForm.devMode.deviceName()), queue2);
    EXPECT_EQ(theForm.devMode.dmPaperSize, DMPAPER_LETTER);
    EXPECT_EQ(devModeDiffers(theForm.devMode, defaultsOf(queue2)), 0);
    EXPECT_EQ(theForm.flags, Formular::printerSetupChanged);

    print(theForm, &owner, names, copies, from, to);
    // Pages 2 and 4; page 3 has no fields.
    const std::vector<Job> jobs = waitForJobs(cups, 2);
    ASSERT_EQ(jobs.size(), 2u);
    // The titles go by page index, so printed pages 2 and 4 are asked for as 1 and 3.
    EXPECT_EQ(jobs[0].name, toQString(theForm.getTitle(1, 0)));
    EXPECT_EQ(jobs[1].name, toQString(theForm.getTitle(3, 0)));
    // Nothing may have gone to the default queue. The folder is shared, so a test that prints
    // fields on that queue would break this line.
    EXPECT_TRUE(QDir(cups.filePath("out")).entryList({"*.pdf"}).isEmpty());
    const QStringList made =
        QDir(cups.filePath("out2")).entryList({"*.pdf"}, QDir::Files, QDir::Name);
    ASSERT_EQ(made.size(), 2);
    for (const Job& job : jobs) {
        // The hyphen after the number keeps job 1 from also matching the file of job 12.
        const QStringList mine =
            QDir(cups.filePath("out2")).entryList({QString("job_%1-*.pdf").arg(job.id)});
        ASSERT_EQ(mine.size(), 1);
        const QString pdf = cups.filePath("out2/" + mine.front());
        EXPECT_TRUE(pdfInfo(pdf, "Page size").contains("letter"))
            << pdfInfo(pdf, "Page size").toStdString();
        const auto words = pdfWords(pdf);
        EXPECT_TRUE(findWord(words, job.name == jobs[0].name ? "Zwei" : "Vier"));
        EXPECT_FALSE(findWord(words, "Eins"));
    }
    EXPECT_TRUE(form.boxes.shown().empty());
}

TEST_F(PrintDialogCups, LandscapeIsSavedWithTheFormAndTheDialogStartsFromIt) {
    auto answer = answerPrintDialog(&owner, [&](QPrintDialog& dialog) {
        // The printer setup is a second dialog on top of the first. Its button takes over the
        // orientation, and the outer button then takes the whole choice.
        openPrinterSetup(dialog, [](QDialog& setup) {
            chooseOrientation(setup, true);
            pressPrint(setup);
        });
        pressPrint(dialog);
    });
    ASSERT_EQ(run(), 1);
    EXPECT_EQ(theForm.flags, Formular::printerSetupChanged);
    EXPECT_EQ(theForm.devMode.dmOrientation, DMORIENT_LANDSCAPE);
    const DevMode chosen = theForm.devMode;

    // The form file holds it after its two header lines.
    theForm.setFname(form.file("form.fpo"));
    ASSERT_EQ(write(theForm), 0);
    const std::string bytes = readFile(theForm.getName());
    ASSERT_GE(bytes.size(), 164u);
    // The inner search finds the end of the first line and the outer one starts just behind it, so
    // second points at the end of the second line and the setup's bytes begin one further on.
    const auto second =
        std::find(std::find(bytes.begin(), bytes.end(), '\n') + 1, bytes.end(), '\n');
    std::array<std::uint8_t, kDevModeSize> block{};
    std::copy_n(second + 1, kDevModeSize, block.begin());
    EXPECT_EQ(DevMode::fromBytes(block), chosen);

    // Read back in a new run, the form has the setup and the dialog starts
    // from it; leaving it as it is changes nothing.
    theForm.flags = Formular::noPrinterSetup;
    // The setup is emptied so that what is compared after reading can have come only from the
    // file.
    theForm.devMode = DevMode{};
    ASSERT_EQ(read(theForm, &owner), 0);
    // Reading clears noPrinterSetup, as the file holds a setup, and does not report a change.
    EXPECT_EQ(theForm.flags, 0);
    EXPECT_EQ(theForm.devMode, chosen);
    auto again = answerPrintDialog(&owner, [&](QPrintDialog& dialog) {
        EXPECT_EQ(printerList(dialog)->currentText(), queue);
        openPrinterSetup(dialog, [](QDialog& setup) {
            EXPECT_TRUE(dialogControl<QRadioButton>(&setup, "landscape")->isChecked());
            // The setup dialog is opened just to look at it; rejecting it must leave the landscape
            // setting as it was.
            setup.reject();
        });
        pressPrint(dialog);
    });
    ASSERT_EQ(run(), 1);
    EXPECT_EQ(theForm.flags, 0);
    EXPECT_EQ(devModeDiffers(theForm.devMode, chosen), 0);
}

// The form starts with the default setup turned to landscape, and the dialog turns it back to
// portrait. The result equals the default, so the form needs no setup of its own, yet it differs
// from what the form had, so the change is flagged too.
TEST_F(PrintDialogCups, GoingBackToTheDefaultsSettingsSetsBothFlags) {
    DevMode landscape = dialogState().defaultDevMode;
    landscape.dmOrientation = DMORIENT_LANDSCAPE;
    giveSetup(landscape);
    auto answer = answerPrintDialog(&owner, [&](QPrintDialog& dialog) {
        openPrinterSetup(dialog, [](QDialog& setup) {
            chooseOrientation(setup, false);
            pressPrint(setup);
        });
        pressPrint(dialog);
    });
    ASSERT_EQ(run(), 1);
    EXPECT_EQ(theForm.flags, Formular::noPrinterSetup | Formular::printerSetupChanged);
    EXPECT_EQ(devModeDiffers(theForm.devMode, dialogState().defaultDevMode), 0);
}

TEST_F(PrintDialogCups, PaperTheQueueDoesNotStartWithIsKeptWhenNothingChanges) {
    // Letter on the A4 queue, and the Letter queue's own defaults.
    DevMode letter = dialogState().defaultDevMode;
    // Only the paper differs from the default setup. The device name is still the first queue's,
    // so the dialog has to open on that queue and yet keep Letter.
    letter.dmPaperSize = DMPAPER_LETTER;
    const DevMode letterQueue = defaultsOf(queue2);
    ASSERT_EQ(letterQueue.dmPaperSize, DMPAPER_LETTER);
    // Two setups, each with and without a visit to the printer setup dialog, make four rounds.
    // Opening that dialog and confirming it untouched must not swap the paper for the queue's own.
    for (const DevMode& own : {letter, letterQueue}) {
        for (const bool openSetup : {false, true}) {
            SCOPED_TRACE(own.deviceName() + (openSetup ? " with" : " without") +
                         " the printer setup");
            giveSetup(own);
            auto answer = answerPrintDialog(&owner, [&](QPrintDialog& dialog) {
                EXPECT_EQ(printerList(dialog)->currentText(), toQString(own.deviceName()));
                if (openSetup)
                    openPrinterSetup(dialog, [](QDialog& setup) { pressPrint(setup); });
                pressPrint(dialog);
            });
            ASSERT_EQ(run(), 1);
            EXPECT_EQ(theForm.flags, 0);
            // Compared with the setup given at the start of the round, so a paper size reset to
            // the queue's default would show here even with the flags at 0.
            EXPECT_EQ(devModeDiffers(theForm.devMode, own), 0);
        }
    }
}

TEST_F(PrintDialogCups, AQueueGoneBeforeTheChoiceIsTakenGivesNoSetup) {
    const QString gone = queue + "-c";
    // Adds a third queue for this test alone; -E after the name enables it and lets it accept
    // jobs.
    runTool("lpadmin", {"-p", gone, "-v", "cups-pdf:/" + gone, "-P",
                        "/usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd", "-E"});
    // Qt has to know the new queue already, or the dialog would have no such entry to choose.
    ASSERT_FALSE(QPrinterInfo::printerInfo(gone).isNull());
    auto answer = answerPrintDialog(&owner, [&](QPrintDialog& dialog) {
        choosePrinter(dialog, gone);
        // The queue is removed between the choice and the button, so the dialog still names it
        // when its setup is asked for and can no longer be had.
        runTool("lpadmin", {"-x", gone});
        pressPrint(dialog);
    });
    EXPECT_EQ(run(), 2);
    ASSERT_EQ(form.boxes.shown().size(), 1u);
    EXPECT_EQ(toQString(form.boxes.last().text),
              "Der Ger\u00e4tetreiber von " + gone + " unterst\u00fctzt Windows 3.0 nicht");
    // A failed choice leaves the form as it was, without a setup and without the mark of a change.
    EXPECT_EQ(theForm.flags, Formular::noPrinterSetup);
}
