// The form and data file dialogs, the selection helpers and the font dialog
// as their callers see them: what each dialog is asked to show (through the
// scripted dialog seam) and what the form holds after it was answered.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <functional>

#include "dialog_seam.h"
#include "form_fixture.h"
#include "formdia.h"
#include "formdia_files.h"
#include "formdia_font.h"
#include "qt_dialog_seam.h"
#include "scripted_dialogs.h"
#include "settings.h"
#include "string_ids.h"
#include "twips_painter.h"

using namespace zorvan;

using namespace platform;

namespace {

// The order matters: filter indexes count from 1, so 1 is *.fsa, 2 is *.fpo and 3 is *.fpz. The
// texts are single-byte strings, with \xe4 for ä.
const FileFilters kFormFilters = {{"systemabh\xe4ngig (*.fsa)", "*.fsa"},
                                  {"portable (*.fpo)", "*.fpo"},
                                  {"komprimiert (*.fpz)", "*.fpz"}};
const FileFilters kDataFilters = {{"Daten (*.dat)", "*.dat"}, {"Alle (*.*)", "*.*"}};
// Opening demands an existing file, whereas saving asks before it overwrites one; the other two
// flags are common to both.
constexpr std::uint32_t kOpen = OFN_FILEMUSTEXIST | OFN_SHOWHELP | OFN_HIDEREADONLY;
constexpr std::uint32_t kSave = OFN_SHOWHELP | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;

class FormDialogs : public FormFixture {
protected:
    void SetUp() override {
        FormFixture::SetUp();
        // Settings and dialog state outlive a single test, so they are reset here. Without this
        // the filter index or default extension left by one test would show up in the next.
        settings() = RunSettings{};
        settings().theOption = "/x/forms";
        settings().theDataDir = "/x/data";
        dialogState() = DialogState{};
        theForm.fname.clear();
        theForm.dname.clear();
    }

    // One of the four dialogs of the form: how to call it and what it shows.
    struct NameDialog {
        const char* what;
        std::function<int()> run;
        DialogKind kind;
        const char* title;
        const FileFilters& filters;
        // A reference into theForm, so reading it after run() gives what the form holds then, not
        // what it held when the list was built.
        std::string& name;
        const char* directory;
        std::uint32_t flags;
    };
    // The tests rely on this order: 0 opens and 1 saves the form, 2 opens and 3 saves the data.
    // The lambdas capture the fixture, so the list must not outlive the test.
    std::vector<NameDialog> nameDialogs() {
        return {
            {"open form", [this] { return openDialog(theForm, &pageArea); }, DialogKind::Open,
             "Formular \xf6"
             "ffnen",
             kFormFilters, theForm.fname, "/x/forms", kOpen},
            {"save form", [this] { return saveDialog(theForm, &pageArea); }, DialogKind::Save,
             "Formular speichern", kFormFilters, theForm.fname, "/x/forms", kSave},
            {"open data", [this] { return openDDialog(theForm, &pageArea); }, DialogKind::Open,
             "Daten einlesen", kDataFilters, theForm.dname, "/x/data", kOpen},
            {"save data", [this] { return saveDDialog(theForm, &pageArea); }, DialogKind::Save,
             "Daten speichern", kDataFilters, theForm.dname, "/x/data", kSave},
        };
    }

    // Records each request and plays back the queued answers. A dialog for which nothing was
    // queued ends as cancelled, which is why many tests expect 0 without calling cancelFile().
    ScriptedDialogs dialogs;
};

} // namespace

TEST_F(FormDialogs, UntitledStartsInItsDirectoryWithTheFirstFilter) {
    for (const NameDialog& d : nameDialogs()) {
        SCOPED_TRACE(d.what);
        // Forgets the previous dialog's request, so that the count of one below belongs to this
        // dialog alone.
        dialogs.clear();
        dialogs.cancelFile();
        EXPECT_EQ(d.run(), 0);
        ASSERT_EQ(dialogs.shown().size(), 1u);
        const DialogRequest& shown = dialogs.last();
        EXPECT_EQ(shown.kind, d.kind);
        EXPECT_EQ(shown.file.owner, &pageArea);
        EXPECT_EQ(shown.file.title, d.title);
        EXPECT_EQ(shown.file.filters, d.filters);
        // With no name there is no extension to match, and the index falls back to the first
        // filter, counted from 1.
        EXPECT_EQ(shown.file.filterIndex, 1u);
        EXPECT_EQ(shown.file.initialDir, d.directory);
        EXPECT_EQ(shown.file.file, "");
        EXPECT_EQ(shown.file.defaultExtension, "");
        EXPECT_EQ(shown.file.flags, d.flags);
        EXPECT_EQ(d.name, ""); // cancelled: nothing changes
    }
}

TEST_F(FormDialogs, ANamedFileStartsInItsDirectoryWithItsFilter) {
    theForm.fname = "/y/forms/STEUER.FPO";
    theForm.dname = "MAI.DAT"; // no directory: the data directory
    // Directory and filter index for each dialog, in the order of nameDialogs(). The extension
    // .FPO selects filter 2 despite its capitals, and .DAT selects the first data filter.
    const std::pair<const char*, unsigned> expected[] = {
        {"/y/forms", 2}, {"/y/forms", 2}, {"/x/data", 1}, {"/x/data", 1}};
    const auto all = nameDialogs();
    for (std::size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(all[i].what);
        EXPECT_EQ(all[i].run(), 0);
        EXPECT_EQ(dialogs.last().file.initialDir, expected[i].first);
        EXPECT_EQ(dialogs.last().file.filterIndex, expected[i].second);
        // The path is split for display: the directory goes to initialDir and the bare name to the
        // edit.
        EXPECT_EQ(dialogs.last().file.file, i < 2 ? "STEUER.FPO" : "MAI.DAT");
    }
    EXPECT_EQ(theForm.fname, "/y/forms/STEUER.FPO");
    EXPECT_EQ(theForm.dname, "MAI.DAT");
}

TEST_F(FormDialogs, ConfirmedDialogsSetTheNameWithTheSelectedExtension) {
    // Each case picks a dialog by its index in nameDialogs(), then the path and filter the user
    // leaves it with. For example, saving /x/forms/NEU under filter 2 gives NEU.fpo, but saving
    // /x/data/MAI under data filter 2, *.*, adds nothing because that pattern holds no extension.
    struct Case {
        std::size_t dialog;
        std::string chosen;
        unsigned filter;
        std::string name;
    } cases[] = {
        {0, "/z/Steuer 2024.fpo", 2, "/z/Steuer 2024.fpo"},
        {1, "/x/forms/NEU", 1, "/x/forms/NEU.fsa"},
        {1, "/x/forms/NEU", 2, "/x/forms/NEU.fpo"},
        {1, "/x/forms/Neu.Fsa", 2, "/x/forms/Neu.Fsa"}, // case kept, no second extension
        {2, "/x/data/mai.dat", 1, "/x/data/mai.dat"},
        {3, "/x/data/MAI", 1, "/x/data/MAI.dat"},
        {3, "/x/data/MAI", 2, "/x/data/MAI"},
    };
    auto all = nameDialogs();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(all[c.dialog].what) + " " + c.chosen);
        dialogs.choosePath(c.chosen, c.filter);
        EXPECT_EQ(all[c.dialog].run(), 1);
        // The name is a reference into the form, so this checks the form itself.
        EXPECT_EQ(all[c.dialog].name, c.name);
    }
}

TEST_F(FormDialogs, TheRecordKeepsWhatTheLastDialogLeft) {
    theForm.fname = "/y/forms/STEUER.FPO";
    dialogs.choosePath("/y/forms/A.FPO", 2);
    ASSERT_EQ(openDialog(theForm, &pageArea), 1);
    // The record is shared by the dialogs and survives the call; the steps below depend on what
    // each earlier one left in it, so their order must be kept.
    EXPECT_EQ(dialogState().fileDialogRecord.filterIndex, 2u);
    EXPECT_EQ(dialogState().fileDialogRecord.initialDir, "/y/forms");

    // The measures file chooser sets no filter index: it starts with the
    // one the form dialog left.
    std::string measures = "/z/conf/form.par";
    EXPECT_EQ(fileSelect(&pageArea, measures,
                         "Datei mit Standardma\xdf"
                         "en bestimmen",
                         mkFilter(kMsgMeasuresFilter)),
              0);
    EXPECT_EQ(dialogs.last().file.filterIndex, 2u);
    EXPECT_EQ(dialogs.last().file.initialDir, "/z/conf");

    // A save that appended an extension has used the index up.
    dialogs.choosePath("/x/data/MAI", 1);
    // MAI has no extension, so .dat is appended and the index drops from 1 to 0. The directory
    // chooser below then shows that 0, since it sets no index of its own.
    ASSERT_EQ(saveDDialog(theForm, &pageArea), 1);
    EXPECT_EQ(dialogState().fileDialogRecord.filterIndex, 0u);
    EXPECT_EQ(dialogState().fileDialogRecord.initialDir, "/x/data");
    std::string directory = "/z/bilder";
    EXPECT_EQ(dirSelect(&pageArea, directory, "Bilderverzeichnis ausw\xe4hlen"), 0);
    EXPECT_EQ(dialogs.last().file.filterIndex, 0u);
    // The measures chooser further up had set a default extension; the save dialog in between
    // cleared it.
    EXPECT_EQ(dialogs.last().file.defaultExtension, "");

    // After the measures file chooser its default extension stays until a
    // form or data dialog clears it.
    EXPECT_EQ(fileSelect(&pageArea, measures, "x", mkFilter(kMsgMeasuresFilter)), 0);
    // The directory chooser neither sets nor clears the default extension, so the one from the
    // file chooser is still there afterwards.
    EXPECT_EQ(dirSelect(&pageArea, directory, "x"), 0);
    EXPECT_EQ(dialogs.last().file.defaultExtension, "par");
    EXPECT_EQ(openDDialog(theForm, &pageArea), 0);
    EXPECT_EQ(dialogs.last().file.defaultExtension, "");
}

TEST_F(FormDialogs, AFormWithPagesLackingTheirBitmapIsSavedSystemDependentOnly) {
    struct Case {
        const char* name;
        // True gives page 7 an image object that holds no DIB, false a bitmap loaded from a file.
        bool imageWithoutDib;
        // How many filters the save dialog is expected to offer: one is the *.fsa kind alone,
        // three is the full list.
        std::size_t pairs;
    } cases[] = {
        {"/x/forms/a.fpo", true, 1},
        {"/x/forms/a.fsa", true, 1},
        {"", true, 3}, // an untitled form is offered every kind
        {"/x/forms/a.fpo", false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.imageWithoutDib ? " without DIB" : ""));
        // Removes the image of the previous case, which would otherwise decide the filters of this
        // one.
        theForm.clear();
        if (c.imageWithoutDib)
            theForm.page(7).setImage(new BMImage); // holds no DIB
        else
            addImage(7, "im8.bmp");
        theForm.fname = c.name;
        EXPECT_EQ(saveDialog(theForm, &pageArea), 0);
        const OpenFileName& shown = dialogs.last().file;
        ASSERT_EQ(shown.filters.size(), c.pairs);
        EXPECT_EQ(shown.filters[0], kFormFilters[0]);
        // The index has to fit the shortened list: a.fpo would select filter 2, but with one pair
        // left it must be 1. With three pairs a.fpo gives 2 and the untitled form 1.
        EXPECT_EQ(shown.filterIndex, c.pairs == 1 ? 1u : (c.name[0] ? 2u : 1u));
    }
    // The open dialog offers every kind all the same.
    EXPECT_EQ(openDialog(theForm, &pageArea), 0);
    EXPECT_EQ(dialogs.last().file.filters, kFormFilters);
}

TEST_F(FormDialogs, FileSelectAsksForAFileThatNeedNotExist) {
    // The path is both input and output: it fills the dialog and is replaced when the choice is
    // confirmed.
    std::string path = "/z/conf/form.par";
    dialogs.choosePath("/z/Conf/Neue Ma\xdf"
                       "e.par");
    EXPECT_EQ(fileSelect(&pageArea, path,
                         "Datei mit Standardma\xdf"
                         "en bestimmen",
                         mkFilter(kMsgMeasuresFilter)),
              1);
    EXPECT_EQ(path, "/z/Conf/Neue Ma\xdf"
                    "e.par"); // the case is kept
    const OpenFileName& shown = dialogs.last().file;
    EXPECT_EQ(dialogs.last().kind, DialogKind::Open);
    // Unlike the form and data dialogs, this one puts the whole path into the edit, not just the
    // name part.
    EXPECT_EQ(shown.file, "/z/conf/form.par");
    EXPECT_EQ(shown.initialDir, "/z/conf");
    // The extra parentheses keep the commas inside the braces from being read as separators of
    // macro arguments.
    EXPECT_EQ(shown.filters, (FileFilters{{"Ma\xdf"
                                           "dateien (*.par)",
                                           "*.par"}}));
    EXPECT_EQ(shown.defaultExtension, "par");
    EXPECT_EQ(shown.title, "Datei mit Standardma\xdf"
                           "en bestimmen");
    // OFN_FILEMUSTEXIST is absent, so that a file yet to be created can be named.
    EXPECT_EQ(shown.flags, OFN_SHOWHELP | OFN_HIDEREADONLY);

    // A path no file can have is not shown; cancelling keeps the path.
    std::string invalid = "/z/" + std::string(300, 'n') + ".par";
    EXPECT_EQ(fileSelect(&pageArea, invalid, "x", mkFilter(kMsgMeasuresFilter)), 0);
    EXPECT_EQ(dialogs.last().file.file, "");
    EXPECT_EQ(dialogs.last().file.initialDir, "");
    std::string bare = "form.par";
    EXPECT_EQ(fileSelect(&pageArea, bare, "x", mkFilter(kMsgMeasuresFilter)), 0);
    EXPECT_EQ(dialogs.last().file.initialDir, "form.par");
    EXPECT_EQ(bare, "form.par");
}

TEST_F(FormDialogs, DirSelectAsksForADirectory) {
    std::string path = "/z/Bilder";
    dialogs.choosePath("/z/Neue Bilder");
    EXPECT_EQ(dirSelect(&pageArea, path, "Bilderverzeichnis ausw\xe4hlen"), 1);
    EXPECT_EQ(path, "/z/Neue Bilder");
    const DialogRequest& shown = dialogs.last();
    EXPECT_EQ(shown.kind, DialogKind::Directory);
    // The directory is given whole in both places; no name part is split off, and there are no
    // filters to choose from.
    EXPECT_EQ(shown.file.file, "/z/Bilder");
    EXPECT_EQ(shown.file.initialDir, "/z/Bilder");
    EXPECT_TRUE(shown.file.filters.empty());
    EXPECT_EQ(shown.file.title, "Bilderverzeichnis ausw\xe4hlen");
    EXPECT_EQ(shown.file.flags, OFN_SHOWHELP);

    dialogs.cancelFile();
    EXPECT_EQ(dirSelect(&pageArea, path, "x"), 0);
    // Still the directory confirmed above: cancelling leaves the caller's string alone.
    EXPECT_EQ(path, "/z/Neue Bilder");
}

TEST_F(FormDialogs, HelpButtonsReachTheHelpHandlerWithTheOwner) {
    std::vector<QWidget*> asked;
    // The handler is global and is handed the widget that owns the dialog, which the test collects
    // here. The previous handler is kept so it can be put back.
    const DialogHelpHandler previous =
        installDialogHelpHandler([&](QWidget* owner) { asked.push_back(owner); });
    // The counter runs on across tests, so the test compares the difference and not the total.
    const int before = dialogHelpRequests();
    // Queued for one dialog, which asks for help and then ends without a choice; hence it is
    // called again before the font dialog.
    dialogs.pressHelp();
    EXPECT_EQ(openDialog(theForm, &pageArea), 0);
    dialogs.pressHelp();
    LogFont font;
    ColorRef color = 0;
    EXPECT_EQ(fontDialog(&pageArea, &font, color), 0);
    EXPECT_EQ(asked, (std::vector<QWidget*>{&pageArea, &pageArea}));
    EXPECT_EQ(dialogHelpRequests(), before + 2);
    // The installed lambda refers to a local vector, so it has to be replaced before the test
    // returns.
    installDialogHelpHandler(previous);
}

TEST_F(FormDialogs, FontDialogChoosesInPixelsOfTheOwnerAndGivesPoints) {
    const TwipsMapping device = twipsMappingOf(pageArea);
    LogFont font;
    font.setFaceName("Arial");
    // Negative heights give the character height; the caller's font is in points, so this is 12
    // points.
    font.lfHeight = -12;
    font.lfWeight = 400;
    ColorRef color = rgb(0, 0, 255);

    // Without a font to fill the call returns 2, distinct from cancelled (0) and confirmed (1),
    // and shows no dialog.
    EXPECT_EQ(fontDialog(&pageArea, nullptr, color), 2);
    EXPECT_TRUE(dialogs.shown().empty());

    // Cancelled: font and colour stay.
    const LogFont before = font;
    // Runs with nothing queued, so the request can be examined while font and colour must come
    // back unchanged.
    EXPECT_EQ(fontDialog(&pageArea, &font, color), 0);
    EXPECT_EQ(font, before);
    EXPECT_EQ(color, rgb(0, 0, 255));
    const ChooseFontRecord& shown = dialogs.last().font;
    EXPECT_EQ(dialogs.last().kind, DialogKind::Font);
    EXPECT_EQ(shown.owner, &pageArea);
    EXPECT_EQ(shown.device.logPixelsY, device.logPixelsY);
    LogFont pixels;
    // The expected request is built with the same conversion and device: the dialog works in
    // pixels of the owner, the caller in points.
    pointFont2pixFont(pixels, before, device);
    EXPECT_EQ(shown.logFont, pixels);
    EXPECT_EQ(shown.color, rgb(0, 0, 255));
    EXPECT_EQ(shown.flags,
              CF_SCREENFONTS | CF_SHOWHELP | CF_INITTOLOGFONTSTRUCT | CF_EFFECTS | CF_TTONLY);

    // Confirmed: the chosen pixel font comes back in points.
    LogFont chosen = pixels;
    chosen.setFaceName("Liberation Serif");
    // 14 points in pixels of the device, cut to a whole number. At 96 pixels per inch, 96 * 14 /
    // 72 gives 18; that is 13.5 points, so the way back has to round to reach the 14 expected
    // below.
    chosen.lfHeight = static_cast<std::int16_t>(-device.logPixelsY * 14 / 72);
    chosen.lfWeight = 700;
    dialogs.chooseFont(chosen, rgb(128, 0, 0));
    EXPECT_EQ(fontDialog(&pageArea, &font, color), 1);
    EXPECT_EQ(font.faceName(), "Liberation Serif");
    EXPECT_EQ(font.lfHeight, -14);
    EXPECT_EQ(font.lfWeight, 700);
    EXPECT_EQ(color, rgb(128, 0, 0));
}

TEST_F(FormDialogs, TheDefaultPrintersSetupIsTakenOrReported) {
    DevMode laser;
    laser.setDeviceName("Laser");
    // Marks which members of the record hold values; the paper size set next counts because its
    // bit is set here.
    laser.dmFields = DM_ORIENTATION | DM_PAPERSIZE;
    laser.dmPaperSize = DMPAPER_A4;
    // A record of zero bytes stands for no setup in the comparisons below.
    const std::array<std::uint8_t, kDevModeSize> zero{};

    takeDefaultPrinterSetup({"Laser", laser});
    EXPECT_EQ(dialogState().defaultDevMode, laser);
    EXPECT_TRUE(boxes.shown().empty());

    // A printer that gives no setup: kMsgOldPrinterDriver with its name, no setup.
    takeDefaultPrinterSetup({"Laser", std::nullopt});
    // The setup taken before was not zero, so this shows that a printer without one clears it
    // instead of leaving the old one in force.
    EXPECT_EQ(dialogState().defaultDevMode.get().toBytes(), zero);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.last().text, "Der Ger\xe4tetreiber von Laser unterst\xfctzt Windows 3.0 nicht");
    EXPECT_EQ(boxes.last().icon, BoxIcon::Exclamation);

    // No printer at all: no message.
    takeDefaultPrinterSetup({"", std::nullopt});
    EXPECT_EQ(dialogState().defaultDevMode.get().toBytes(), zero);
    // The count is still the one from the step before, so no second message was shown.
    EXPECT_EQ(boxes.shown().size(), 1u);
}

// The same dialogs on Qt's file dialog, found as the owner's child.
class FormFileDialogs : public FormFixture {
protected:
    void SetUp() override {
        FormFixture::SetUp();
        settings().theOption = dir.file("forms");
        std::filesystem::create_directory(settings().theOption);
        // Opening demands an existing file, so there must be one to choose. The temporary stream
        // is closed at the end of the statement, which writes the file out.
        std::ofstream(settings().theOption + "/STEUER.FPO") << "x";
        theForm.fname = settings().theOption + "/STEUER.FPO";
        // Replaces the seam in use with the one that opens real Qt dialogs, and keeps the former
        // for TearDown.
        previous = installDialogSeam(&seam);
    }
    void TearDown() override {
        // The former seam goes back first, because this fixture's own is destroyed with it; the
        // base class is torn down last, in reverse order of SetUp.
        installDialogSeam(previous);
        theForm.fname.clear();
        FormFixture::TearDown();
    }

    // Answers the next dialog by typing `name`; what it showed goes into
    // the strings.
    void answer(const char* name) {
        // Queued before the dialog is called and run by its event loop. The name is captured as a
        // pointer, so it must stay valid until then, as string literals do.
        QTimer::singleShot(0, [this, name] {
            auto* dialog = pageArea.findChild<QFileDialog*>();
            ASSERT_NE(dialog, nullptr);
            title = dialog->windowTitle();
            directory = dialog->directory().absolutePath();
            // The edit and the combo box are found by the object names that Qt's own file dialog
            // gives them; a native dialog would have no such widgets.
            auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            // What the dialog proposes is read here, before typing replaces it.
            shownName = edit->text();
            shownFilter =
                dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"))->currentText();
            // A widget gets the keyboard focus only in the active window, so the dialog is made
            // active first.
            QApplication::setActiveWindow(dialog);
            edit->setFocus();
            // With the proposed name selected, the first key replaces it; otherwise the typed text
            // would be added to it.
            edit->selectAll();
            QTest::keyClicks(edit, QString::fromLatin1(name));
            QTest::keyClick(edit, Qt::Key_Return);
        });
    }

    QtDialogSeam seam;
    DialogSeam* previous = nullptr;
    QString title, directory, shownName, shownFilter;
};

TEST_F(FormFileDialogs, OpenAndSaveAsTheUserSeesThem) {
    answer("STEUER.FPO");
    EXPECT_EQ(openDialog(theForm, &pageArea), 1);
    EXPECT_EQ(title, QString::fromUtf8("Formular öffnen"));
    EXPECT_EQ(directory, QString::fromStdString(settings().theOption));
    EXPECT_EQ(shownName, "STEUER.FPO");
    // Chosen through the extension of STEUER.FPO, without regard to case.
    EXPECT_EQ(shownFilter, "portable (*.fpo)");
    EXPECT_EQ(theForm.fname, settings().theOption + "/STEUER.FPO");

    // The form is still named STEUER.FPO, so the save dialog starts with the *.fpo filter, and
    // NEU, typed without an extension, becomes NEU.fpo.
    answer("NEU");
    EXPECT_EQ(saveDialog(theForm, &pageArea), 1);
    EXPECT_EQ(title, "Formular speichern");
    EXPECT_EQ(shownFilter, "portable (*.fpo)");
    EXPECT_EQ(theForm.fname, settings().theOption + "/NEU.fpo");
}
