// The print dialog of the form: through the scripted seam, the record it
// fills and what it does with each answer; as Qt's own dialog, found as
// the owner's child and answered through its controls, printing into a PDF
// file, with its help buttons and the printer-setup dialog's help context.
#include <gtest/gtest.h>

#include <QTextBrowser>
#include <QWidget>

#include "devnames.h"
#include "formdia.h"
#include "formdia_print.h"
#include "formdia_print_rules.h"
#include "formular.h"
#include "help.h"
#include "help_pages.h"
#include "help_viewer.h"
#include "print_dialog_support.h"
#include "qt_dialog_seam.h"
#include "scripted_dialogs.h"
#include "scripted_messages.h"
#include "settings.h"
#include "temp_dir.h"

using namespace zorvan;

using namespace platform;

namespace {

// A setup as a printer gives it: portrait A4, one copy.
DevMode printerSetup(const char* device, std::int16_t orientation = DMORIENT_PORTRAIT,
                     std::int16_t paper = DMPAPER_A4) {
    DevMode setup;
    setup.setDeviceName(device);
    // dmFields tells a reader of the setup which members count, so it names exactly the six filled
    // in below. A member set without its bit would be ignored.
    setup.dmFields =
        DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES | DM_PRINTQUALITY | DM_COLOR | DM_DUPLEX;
    setup.dmOrientation = orientation;
    setup.dmPaperSize = paper;
    setup.dmCopies = 1;
    setup.dmPrintQuality = 1200;
    setup.dmColor = DMCOLOR_COLOR;
    setup.dmDuplex = DMDUP_SIMPLEX;
    return setup;
}

// A block without a readable device gives "?", which equals no printer name used here, so the
// comparison fails with a visible value instead of reading an empty optional.
std::string deviceOf(const std::vector<std::uint8_t>& names) {
    return devNamesString(names, DevNamesField::Device).value_or("?");
}

class PrintDialog : public ::testing::Test {
protected:
    // The form, the dialog state and the help context outlive a single test, so each test begins
    // by putting them back. With noPrinterSetup the form counts as having no setup, and the dialog
    // works from the default printer, "Laser" in portrait.
    void SetUp() override {
        theForm.flags = Formular::noPrinterSetup;
        theForm.devMode = DevMode{};
        dialogState().defaultDevMode = printerSetup("Laser");
        helpEnterMenu(kContextPrintDialog); // the print command's
    }
    // gtest calls this after a failed ASSERT too, so the help context entered in SetUp does not
    // reach the next test.
    void TearDown() override { helpQuit(); }

    // The form with a setup of its own.
    static void giveSetup(const DevMode& setup) {
        // Flags of 0 also take noPrinterSetup away. With that flag left on, the setup stored here
        // would not be handed to the dialog.
        theForm.devMode = setup;
        theForm.flags = 0;
    }
    // Gives 1 when the choice was taken, 0 for a cancelled or failed dialog, and 2 when the chosen
    // printer gave no setup. The outputs are members, so a second run in the same test starts with
    // what the first one left.
    int run() { return printDialog(theForm, &owner, names, copies, from, to); }
    // The outputs were not touched.
    void expectNoOutputs() const {
        // These are the starting values of the members below; change both together.
        EXPECT_EQ(names, std::vector<std::uint8_t>{0xEE});
        EXPECT_EQ(copies, -1);
        EXPECT_EQ(from, -1);
        EXPECT_EQ(to, -1);
    }

    TempDir dir;
    QWidget owner;
    ScriptedMessages boxes;
    // Starting values that none of the scripted answers gives: a single byte 0xEE is no names
    // block, and -1 is neither a page nor a number of copies. A write to any of the four therefore
    // shows.
    std::vector<std::uint8_t> names{0xEE};
    int copies = -1;
    int from = -1;
    int to = -1;
};

} // namespace

TEST_F(PrintDialog, StartsFromTheDefaultPrinterOrFromTheFormsOwnSetup) {
    // No answer is queued and the result of run() is not looked at; only the record handed to the
    // dialog matters here.
    ScriptedDialogs dialogs;
    run();
    const PrintDlg& record = dialogs.lastPrint();
    EXPECT_EQ(record.owner, &owner);
    EXPECT_FALSE(record.devMode); // the default printer's
    // Compared as one number, so an additional bit fails just as a missing one does.
    EXPECT_EQ(record.flags, 0x00102804u);
    EXPECT_EQ(record.fromPage, 1);
    EXPECT_EQ(record.toPage, 10);
    EXPECT_EQ(record.minPage, 1);
    EXPECT_EQ(record.maxPage, 10);
    EXPECT_EQ(record.copies, 1);
    EXPECT_EQ(record.setupHook, &PRNDLGFUNC);
    EXPECT_TRUE(record.help);

    // Landscape sets it apart from the portrait default of the same printer, so the equality below
    // can only come from the form's setup.
    const DevMode own = printerSetup("Laser", DMORIENT_LANDSCAPE);
    giveSetup(own);
    theForm.pageCount = 2; // the limits stay those of any form
    run();
    ASSERT_TRUE(dialogs.lastPrint().devMode);
    EXPECT_EQ(*dialogs.lastPrint().devMode, own);
    EXPECT_EQ(dialogs.lastPrint().toPage, 10);
    // SetUp does not reset the page count, and the form is shared with the tests that follow.
    theForm.pageCount = 10;
}

TEST_F(PrintDialog, TheDefaultPrinterIsAskedForWhenTheDialogFirstNeedsIt) {
    int asked = 0;
    const DevMode laser = printerSetup("Laser");
    // The source put in here refers to local variables of this test, so the previous one is kept
    // and put back at the end. Left in place, it would be called with dangling references.
    const auto before = DefaultPrinterSetup::replaceSource([&] {
        ++asked;
        return DefaultPrinter{"Laser", laser};
    });
    // The start of the program asks nothing.
    initDialog(&owner);
    EXPECT_EQ(asked, 0);
    ScriptedDialogs dialogs;
    // One answer for each of the two runs below; both name the default printer with its setup
    // unchanged.
    for (int i = 0; i < 2; ++i)
        dialogs.confirmPrint(makeDevNames("CUPS", "Laser", ""), laser);
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(asked, 1);
    // The default printer's setup as it is: the form keeps none.
    EXPECT_EQ(theForm.flags, Formular::noPrinterSetup);
    EXPECT_EQ(run(), 1);
    // The second run uses what the first one fetched, so the count stays at 1. Only another
    // initDialog makes the next run ask again, which takes it to 2 further down.
    EXPECT_EQ(asked, 1);
    // A printer that gives no setup is named (message 42).
    initDialog(&owner);
    // The returned source is dropped on purpose: it is the one this test put in, while `before`
    // still holds the one from ahead of the test.
    DefaultPrinterSetup::replaceSource([&] {
        ++asked;
        return DefaultPrinter{"Alt", std::nullopt};
    });
    // Even though the dialog is cancelled, the message about "Alt" appears, since it belongs to
    // fetching the default setup and not to the user's choice.
    dialogs.cancelPrint();
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(asked, 2);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_NE(boxes.last().text.find("Alt"), std::string::npos);
    DefaultPrinterSetup::replaceSource(before);
}

TEST_F(PrintDialog, CancelReturnsZeroAndChangesNothing) {
    const DevMode own = printerSetup("Laser", DMORIENT_LANDSCAPE);
    // With a setup of its own and flags of 0, the form has something that a wrong write would
    // visibly change.
    giveSetup(own);
    ScriptedDialogs dialogs;
    dialogs.cancelPrint();
    dialogs.cancelPrint(CDERR_DIALOGFAILURE); // a dialog that failed: the same
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(run(), 0);
        expectNoOutputs();
        EXPECT_EQ(theForm.flags, 0);
        EXPECT_EQ(theForm.devMode, own);
    }
    // The failed dialog stays silent as well. An error code leads to a message only when the
    // dialog was confirmed, as a later test shows.
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(PrintDialog, TheChoiceIsTakenWithTheSetupAsTheFormsOwn) {
    ScriptedDialogs dialogs;
    const DevMode landscape = printerSetup("Laser", DMORIENT_LANDSCAPE);
    // After the setup come copies, first page and last page: 3 copies of pages 2 to 4.
    dialogs.confirmPrint(makeDevNames("CUPS", "Laser", ""), landscape, 3, 2, 4);
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(deviceOf(names), "Laser");
    EXPECT_EQ(copies, 3);
    EXPECT_EQ(from, 2);
    EXPECT_EQ(to, 4);
    EXPECT_EQ(theForm.devMode, landscape);
    // The whole value is compared, so noPrinterSetup must be gone as well: the landscape setup
    // differs from the portrait default and now belongs to the form.
    EXPECT_EQ(theForm.flags, Formular::printerSetupChanged);
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(PrintDialog, AnErrorAfterAConfirmedDialogIsReportedAndTheChoiceTaken) {
    ScriptedDialogs dialogs;
    // The leading true marks the answer as confirmed, and the last member carries the error beside
    // it. Both count: the error brings up the box, the confirmation still yields 1 and fills the
    // outputs.
    dialogs.answerPrint({true, makeDevNames("CUPS", "Laser", ""), printerSetup("Laser"), 1, 1, 10,
                         PDERR_PRINTERNOTFOUND});
    EXPECT_EQ(run(), 1);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.last().text, "interner Fehler in Modul FORMDIA an Zeile 52");
    EXPECT_EQ(boxes.last().icon, BoxIcon::Stop);
    EXPECT_EQ(deviceOf(names), "Laser");
    EXPECT_EQ(to, 10);
    // The default printer as it is: no setup of its own.
    EXPECT_EQ(theForm.flags, Formular::noPrinterSetup);
}

TEST_F(PrintDialog, APrinterThatGivesNoSetupIsNamedInMessage42) {
    const DevMode own = printerSetup("Laser", DMORIENT_LANDSCAPE);
    giveSetup(own);
    ScriptedDialogs dialogs;
    // The names are valid but no setup comes with them. The result is 2, so a caller can tell this
    // from a cancel, although outputs and form stay untouched in both cases.
    dialogs.confirmPrint(makeDevNames("CUPS", "Alt", ""), std::nullopt);
    EXPECT_EQ(run(), 2);
    ASSERT_EQ(boxes.shown().size(), 1u);
    // The umlauts are single Latin-1 bytes. Each escape ends at the following t, which is no
    // hexadecimal digit.
    EXPECT_EQ(boxes.last().text, "Der Ger\xe4tetreiber von Alt unterst\xfctzt Windows 3.0 nicht");
    expectNoOutputs();
    EXPECT_EQ(theForm.flags, 0);
    EXPECT_EQ(theForm.devMode, own);
}

TEST_F(PrintDialog, ThePrinterSetupsHookSetsTheHelpContext) {
    EXPECT_EQ(PRNDLGFUNC(nullptr, WM_INITDIALOG, 0, nullptr), 1);
    EXPECT_EQ(helpState().helpContext, kContextPrinterSetup);
    // A message other than the two the hook handles gives 0 and leaves the context alone, so the
    // setup's topic holds for as long as its dialog is open.
    EXPECT_EQ(PRNDLGFUNC(nullptr, 0x0111 /* WM_COMMAND */, 1, nullptr), 0);
    EXPECT_EQ(helpState().helpContext, kContextPrinterSetup);
    // Closing the setup leads back to the context SetUp entered, that of the print dialog behind
    // it.
    EXPECT_EQ(PRNDLGFUNC(nullptr, WM_DESTROY, 0, nullptr), 0);
    EXPECT_EQ(helpState().helpContext, kContextPrintDialog);
}

// Qt's own dialog. Printing into a PDF file needs no printer, so these hold
// on every machine.
class QtPrintDialog : public PrintDialog {
protected:
    InstalledQtDialogs seam;
    // Built from `dir` of the base class, which is constructed before any member of this class.
    const QString pdf = QString::fromStdString(dir.file("form.pdf"));
};

TEST_F(QtPrintDialog, OffersTheFormsTenPagesAndPrintsIntoAPdfFile) {
    // Set inside the answer. Without it, a dialog that never opened would skip the expectations in
    // there without a failure.
    bool checked = false;
    // The answer has to be arranged before run(), which does not return until the modal dialog is
    // closed.
    auto answer = answerPrintDialog(&owner, [&](QPrintDialog& dialog) {
        EXPECT_TRUE(dialog.isModal());
        EXPECT_EQ(dialog.minPage(), 1);
        EXPECT_EQ(dialog.maxPage(), 10);
        EXPECT_EQ(dialogControl<QSpinBox>(&dialog, "from")->value(), 1);
        EXPECT_EQ(dialogControl<QSpinBox>(&dialog, "to")->value(), 10);
        EXPECT_EQ(dialogControl<QSpinBox>(&dialog, "to")->maximum(), 10);
        EXPECT_TRUE(dialogControl<QRadioButton>(&dialog, "printAll")->isChecked());
        EXPECT_EQ(dialogControl<QSpinBox>(&dialog, "copies")->value(), 1);
        // No "selection", and nothing the print job would not follow.
        EXPECT_FALSE(dialog.testOption(QAbstractPrintDialog::PrintSelection));
        // isVisibleTo asks whether the control would show if the dialog did, so it finds controls
        // hidden on purpose whether or not the window is on screen yet.
        for (const char* unused :
             {"printSelection", "pagesRadioButton", "pageSetCombo", "reverse", "collate"})
            EXPECT_FALSE(dialogControl<QWidget>(&dialog, unused)->isVisibleTo(&dialog)) << unused;
        EXPECT_NE(helpButton(dialog), nullptr);
        // Printing into a PDF file is there on any machine.
        EXPECT_EQ(printerList(dialog)->itemText(printerList(dialog)->count() - 1),
                  QPrintDialog::tr("Print to File (PDF)"));
        checked = true;
        choosePdfFile(dialog, pdf);
        chooseRange(dialog, 2, 3);
        chooseCopies(dialog, 2);
        pressPrint(dialog);
    });
    ASSERT_EQ(run(), 1);
    EXPECT_TRUE(checked);
    EXPECT_EQ(devNamesString(names, DevNamesField::Driver), "PDF");
    EXPECT_EQ(deviceOf(names), kPdfDevice);
    // The port carries the path of the file, so the names block alone tells the print job where to
    // write.
    EXPECT_EQ(devNamesString(names, DevNamesField::Port), pdf.toStdString());
    EXPECT_EQ(copies, 2);
    EXPECT_EQ(from, 2);
    EXPECT_EQ(to, 3);
    // The job makes the copies; the setup names one.
    EXPECT_EQ(theForm.devMode.deviceName(), kPdfDevice);
    // Two copies were chosen and reach the caller through `copies`. If the setup named 2 as well,
    // a printer obeying both would turn out 4.
    EXPECT_EQ(theForm.devMode.dmCopies, 1);
    EXPECT_EQ(theForm.devMode.dmOrientation, DMORIENT_PORTRAIT);
    // Only printer, file, range and copies were chosen, yet the setup is now the PDF device's and
    // not the "Laser" default, which is enough to make it the form's own.
    EXPECT_EQ(theForm.flags, Formular::printerSetupChanged);
}

TEST_F(QtPrintDialog, AllPagesGiveOneToTen) {
    auto answer = answerPrintDialog(&owner, [&](QPrintDialog& dialog) {
        choosePdfFile(dialog, pdf);
        pressPrint(dialog);
    });
    ASSERT_EQ(run(), 1);
    // "All" comes back as the explicit range 1 to 10, so the caller needs no special case for it.
    EXPECT_EQ(from, 1);
    EXPECT_EQ(to, 10);
    EXPECT_EQ(copies, 1);
}

TEST_F(QtPrintDialog, CancelReturnsZero) {
    auto answer = answerPrintDialog(&owner, [](QPrintDialog& dialog) { dialog.reject(); });
    EXPECT_EQ(run(), 0);
    expectNoOutputs();
    EXPECT_EQ(theForm.flags, Formular::noPrinterSetup);
}

TEST_F(QtPrintDialog, LandscapeInThePrinterSetupBecomesTheFormsSetup) {
    auto answer = answerPrintDialog(&owner, [&](QPrintDialog& dialog) {
        choosePdfFile(dialog, pdf);
        // The setup is a second modal dialog on top of the first. Its answer is handed over here
        // and confirmed before the print dialog itself is.
        openPrinterSetup(dialog, [](QDialog& setup) {
            chooseOrientation(setup, true);
            pressPrint(setup); // its OK
        });
        pressPrint(dialog);
    });
    ASSERT_EQ(run(), 1);
    EXPECT_EQ(theForm.devMode.dmOrientation, DMORIENT_LANDSCAPE);
    EXPECT_EQ(theForm.flags, Formular::printerSetupChanged);
}

TEST_F(QtPrintDialog, AFormsSetupIsShownAndKeptWhenNothingChanges) {
    // A PDF setup of Letter paper, landscape: not what Qt starts with.
    DevMode own = printerSetup(kPdfDevice, DMORIENT_LANDSCAPE, DMPAPER_LETTER);
    // Once without opening the printer setup and once confirming it unchanged: reading the setup
    // back from its controls must not alter it either.
    for (const bool openSetup : {false, true}) {
        SCOPED_TRACE(openSetup);
        giveSetup(own);
        auto answer = answerPrintDialog(&owner, [&](QPrintDialog& dialog) {
            // It starts on the PDF file.
            EXPECT_EQ(printerList(dialog)->currentIndex(), printerList(dialog)->count() - 1);
            // Only the file name is typed. The printer stays as the form's setup preselected it,
            // which is what is being checked.
            dialogControl<QLineEdit>(&dialog, "filename")->setText(pdf);
            if (openSetup)
                openPrinterSetup(dialog, [](QDialog& setup) {
                    EXPECT_TRUE(dialogControl<QRadioButton>(&setup, "landscape")->isChecked());
                    EXPECT_TRUE(dialogControl<QComboBox>(&setup, "pageSizeCombo")
                                    ->currentText()
                                    .contains(QStringLiteral("Letter")));
                    pressPrint(setup);
                });
            pressPrint(dialog);
        });
        ASSERT_EQ(run(), 1);
        EXPECT_EQ(devModeDiffers(theForm.devMode, own), 0);
        EXPECT_EQ(theForm.devMode.dmPaperSize, DMPAPER_LETTER);
        EXPECT_EQ(theForm.flags, 0); // no flag changed
    }
}

TEST_F(QtPrintDialog, HelpShowsThePrintDialogsTopicOrThePrinterSetupsWhileItIsOpen) {
    settings().theHelpFile = ZV_HELP_COLLECTION;
    giveSetup(printerSetup(kPdfDevice));
    // Without a viewer this gives an empty name, so a help button that opens nothing fails the
    // comparisons below instead of crashing.
    const auto shown = [] {
        return helpViewer() ? helpViewer()->browser()->source().fileName() : QString();
    };
    QString printTopic;
    QString setupTopic;
    unsigned short contextInSetup = 0;
    auto answer = answerPrintDialog(&owner, [&](QPrintDialog& dialog) {
        helpButton(dialog)->click();
        printTopic = shown();
        openPrinterSetup(dialog, [&](QDialog& setup) {
            // Read while the setup is open, because closing it puts the print dialog's context
            // back.
            contextInSetup = helpState().helpContext;
            ASSERT_NE(helpButton(setup), nullptr);
            helpButton(setup)->click();
            setupTopic = shown();
            setup.reject();
        });
        // The context must be back as soon as the setup closes, while the print dialog is still
        // open and its help button usable.
        EXPECT_EQ(helpState().helpContext, kContextPrintDialog);
        dialog.reject();
    });
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(contextInSetup, kContextPrinterSetup);
    EXPECT_EQ(helpState().helpContext, kContextPrintDialog);
    // Topics 50 and 51 of the dialog table.
    EXPECT_EQ(printTopic.toStdString(), helpPageOf(50).fileName().toStdString());
    EXPECT_EQ(setupTopic.toStdString(), helpPageOf(51).fileName().toStdString());
    EXPECT_NE(printTopic, setupTopic);
    EXPECT_TRUE(boxes.shown().empty());
}
