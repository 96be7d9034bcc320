// The directories dialog as the user meets it: typed into, searched, help
// asked for, confirmed and cancelled, run modally as menu command 10 runs
// it. The choosers are answered through the scripted dialog seam, the
// messages read through the scripted message seam.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "dialog_builder.h"
#include "dialog_seam.h"
#include "dirdlg.h"
#include "dirdlg_check.h"
#include "formdia.h"
#include "formular.h"
#include "formwin.h"
#include "help_topics.h"
#include "menu_commands.h"
#include "read_file.h"
#include "scripted_dialogs.h"
#include "scripted_messages.h"
#include "settings.h"
#include "temp_dir.h"

using namespace zorvan;

namespace fs = std::filesystem;
using namespace platform;

namespace {

// kOk and kCancel are both the ids of the buttons and the results that dirDialog() returns, so the
// tests click and compare with the same constants.
constexpr int kOk = 1;
constexpr int kCancel = 2;
constexpr int kHelp = 400;
constexpr int kSearch = 401;

// Waits, handling events, until `done` holds or two seconds have passed.
bool waitFor(const std::function<bool()>& done) {
    // 200 rounds of 10 ms make the two seconds. The condition is tested before each wait, so one
    // that already holds costs no time.
    for (int i = 0; i < 200 && !done(); ++i)
        QTest::qWait(10);
    // Asked once more, so that a condition that came true during the last wait still counts.
    return done();
}

class DirectoriesDialog : public ::testing::Test {
protected:
    void SetUp() override {
        // Puts the settings file into the temporary directory, so that tests which write settings
        // leave the user's own alone.
        dir.useAsConfigHome();
        fs::create_directory(dir.path() / "zorvan");
        dir.writeText("AUTOEXEC.BAT", "@echo off\n");
        settings() = RunSettings{};
        settings().theOption = dir.file("zorvan");
        settings().theImageDir = dir.file("zorvan");
        settings().theDataDir = dir.file("zorvan");
        settings().theMeasuresFile = dir.writeText("zorvan/form.par", "DINA4 210 297 cm\n");
        // Filled by position, in the order forms, images, data, measures. It is the yardstick for
        // expectOldSettings() and for the texts the fields first show.
        old = {settings().theOption, settings().theImageDir, settings().theDataDir,
               settings().theMeasuresFile};
        // The dialog remembers the last field in this shared state, so a value left by an earlier
        // test could steer a search to the wrong field.
        dialogState() = DialogState{};
        helpState().helpContext =
            kCmdDirectories; // the main window records its command before running it
        // The context is copied at the moment help is asked for. The dialog sets it back after a
        // search, so reading it later would only ever give 10.
        previousHelp = installDialogHelpHandler([this](QWidget* asking) {
            helps.push_back({asking, helpState().helpContext});
        });
    }
    // The installed handler holds a pointer to this fixture and must be gone before the fixture is
    // destroyed.
    void TearDown() override { installDialogHelpHandler(previousHelp); }

    // Runs the dialog as menu command 10 does; `script` drives it while it
    // is open and must end it.
    int run(const std::function<void(QDialog&)>& script, QWidget* owner = nullptr) {
        // dirDialog() returns only when the dialog is closed, so the script is queued first and
        // runs from the dialog's own event loop.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr) {
                ADD_FAILURE() << "no dialog open";
                return;
            }
            // Focus and access keys depend on the window being active, so the script starts only
            // once that is so.
            QApplication::setActiveWindow(dialog);
            EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
            shown = dialog;
            script(*dialog);
            // An ASSERT in a script returns from the script alone and would leave the dialog open,
            // with dirDialog() waiting for ever. Closing it here turns that into an ordinary
            // failure.
            if (dialog->isVisible()) {
                ADD_FAILURE() << "the script left the dialog open";
                dialog->done(kCancel);
            }
        });
        return dirDialog(owner ? owner : &mainWindow);
    }

    // Finds a control by its numeric id through the DialogControls object among the dialog's
    // children; button() does the same for push buttons.
    static QLineEdit* field(QDialog& dialog, int id) {
        return dialog.findChild<DialogControls*>()->control<QLineEdit>(id);
    }
    static QPushButton* button(QDialog& dialog, int id) {
        return dialog.findChild<DialogControls*>()->control<QPushButton>(id);
    }
    // Clicks into field `id` and types `text` over what it holds.
    static void type(QDialog& dialog, int id, const std::string& text) {
        QLineEdit* edit = field(dialog, id);
        // The click moves the focus as a user would, which matters because a search goes by the
        // field last used. Selecting all makes the typed text replace the old instead of adding to
        // it.
        QTest::mouseClick(edit, Qt::LeftButton);
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromStdString(text));
    }
    static void click(QDialog& dialog, int id) {
        QTest::mouseClick(button(dialog, id), Qt::LeftButton);
    }
    // A key with Alt, as the user presses an access key.
    static void alt(QDialog& dialog, Qt::Key key) {
        // Sent to whatever has the focus, and leaves the focus there. A mouse click would not do
        // for the tests that ask which control a search is for.
        QTest::keyClick(dialog.focusWidget(), key, Qt::AltModifier);
    }

    void expectOldSettings() const {
        EXPECT_EQ(settings().theOption, old.forms);
        EXPECT_EQ(settings().theImageDir, old.images);
        EXPECT_EQ(settings().theDataDir, old.data);
        EXPECT_EQ(settings().theMeasuresFile, old.measures);
    }

    // One request for help: the window it came from and the context then in force. The comparison
    // lets a whole list of requests be checked at once.
    struct HelpAsked {
        QWidget* owner;
        unsigned short context;
        bool operator==(const HelpAsked&) const = default;
    };

    TempDir dir;
    ScriptedMessages boxes;
    ScriptedDialogs dialogs;
    QWidget mainWindow;
    QDialog* shown = nullptr;
    DirEntries old;
    std::vector<HelpAsked> helps;
    DialogHelpHandler previousHelp;
};

} // namespace

TEST_F(DirectoriesDialog, ANewFormsDirectoryIsCreatedAndTaken) {
    const std::string forms = dir.file("zorvan/neu/formulare");
    // The expectations in the script run while the dialog is open, and those after run() see what
    // it left behind.
    EXPECT_EQ(run([&](QDialog& d) {
                  EXPECT_EQ(d.windowTitle(), QString::fromUtf8("Verzeichnisse auswählen"));
                  EXPECT_EQ(field(d, kFormsField)->text(), QString::fromStdString(old.forms));
                  EXPECT_EQ(field(d, kImagesField)->text(), QString::fromStdString(old.images));
                  EXPECT_EQ(field(d, kDataField)->text(), QString::fromStdString(old.data));
                  EXPECT_EQ(field(d, kMeasuresField)->text(), QString::fromStdString(old.measures));
                  // The first field has the focus without a click, so the user can type at once.
                  EXPECT_EQ(d.focusWidget(), field(d, kFormsField));
                  type(d, kFormsField, forms);
                  QTest::keyClick(field(d, kFormsField), Qt::Key_Return); // the default button
              }),
              kOk);
    EXPECT_TRUE(fs::is_directory(forms));
    EXPECT_EQ(settings().theOption, forms);
    // Taking a new forms directory must not disturb a field that was left as it was.
    EXPECT_EQ(settings().theMeasuresFile, old.measures);
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(DirectoriesDialog, ADataDirectoryBelowAFileKeepsTheDialogAndUndoesTheFormsDirectory) {
    const std::string forms = dir.file("zorvan/neu");
    const std::string data = dir.file("AUTOEXEC.BAT/X");
    EXPECT_EQ(run([&](QDialog& d) {
                  type(d, kFormsField, forms);
                  type(d, kDataField, data);
                  // The forms entry passes and its directory is made before the data entry fails,
                  // so this one click covers both the message and the undo.
                  click(d, kOk);
                  ASSERT_EQ(boxes.shown().size(), 1u);
                  EXPECT_EQ(boxes.last().text,
                            "Verzeichnis " + data +
                                " kann nicht angelegt werden bzw. existiert nicht");
                  EXPECT_EQ(boxes.last().icon, BoxIcon::Exclamation);
                  // A refused OK leaves the dialog open with the focus on the bad field, so the
                  // user can correct that entry without typing the rest again.
                  EXPECT_TRUE(d.isVisible());
                  EXPECT_EQ(d.focusWidget(), field(d, kDataField));
                  EXPECT_FALSE(fs::exists(forms));
                  expectOldSettings();

                  // An empty field: no message, the focus goes to it.
                  type(d, kDataField, old.data);
                  // clear() does not move the focus, which is still in the data field after the
                  // typing. Finding it in the images field below therefore shows that the failed
                  // check moved it.
                  field(d, kImagesField)->clear();
                  click(d, kOk);
                  // Still the one box from the first attempt, as the empty field adds none.
                  EXPECT_EQ(boxes.shown().size(), 1u);
                  EXPECT_TRUE(d.isVisible());
                  EXPECT_EQ(d.focusWidget(), field(d, kImagesField));
                  // The forms field still names the new directory, so this second OK makes it
                  // again and has to undo it again.
                  EXPECT_FALSE(fs::exists(forms));
                  click(d, kCancel);
              }),
              kCancel);
    expectOldSettings();
    EXPECT_EQ(readFile(dir.file("AUTOEXEC.BAT")), "@echo off\n");
}

TEST_F(DirectoriesDialog, MeasuresFilesNewAndExisting) {
    // A path in an existing directory whose file is not there: accepted,
    // and the check leaves no file.
    const std::string fresh = dir.file("zorvan/neu.par");
    // The three runs build on each other: each dialog opens with the settings the one before it
    // left.
    EXPECT_EQ(run([&](QDialog& d) {
                  type(d, kMeasuresField, fresh);
                  click(d, kOk);
              }),
              kOk);
    EXPECT_EQ(settings().theMeasuresFile, fresh);
    EXPECT_FALSE(fs::exists(fresh));

    // An existing file: accepted, its contents as they were.
    EXPECT_EQ(run([&](QDialog& d) {
                  // The field now shows the path taken in the first run, so the existing file has
                  // to be typed in again.
                  type(d, kMeasuresField, old.measures);
                  click(d, kOk);
              }),
              kOk);
    EXPECT_EQ(settings().theMeasuresFile, old.measures);
    EXPECT_EQ(readFile(old.measures), "DINA4 210 297 cm\n");

    // A directory: kMsgCannotCreateFile, the focus on the field.
    EXPECT_EQ(run([&](QDialog& d) {
                  type(d, kMeasuresField, old.forms);
                  click(d, kOk);
                  // The two runs before were accepted without a message, so this is the first box
                  // of the test.
                  ASSERT_EQ(boxes.shown().size(), 1u);
                  EXPECT_EQ(boxes.last().text,
                            "Datei " + old.forms +
                                " kann nicht angelegt werden bzw. existiert nicht");
                  EXPECT_EQ(d.focusWidget(), field(d, kMeasuresField));
                  click(d, kCancel);
              }),
              kCancel);
    EXPECT_EQ(settings().theMeasuresFile, old.measures);
}

// Without settings, OK makes the user's directories below the home, where
// the installer puts them; nothing is made beside a program installed for
// every user, and the measures file stays the installation's.
TEST_F(DirectoriesDialog, OkOnTheDefaultsMakesTheUsersDirectoriesBelowTheHome) {
    // Laid out like an installation: the program in bin, its data in share/zorvan. The program
    // file itself is never made, as only its path is used.
    const fs::path prefix = dir.path() / "usr";
    const fs::path share = prefix / "share/zorvan";
    fs::create_directories(prefix / "bin");
    fs::create_directories(share);
    dir.writeText("usr/share/zorvan/zorvan.par", "DINA4 210 297 cm\n");
    // Copied into a string because the pointer from getenv need not survive the setenv that
    // follows.
    const std::string keptHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    ::setenv("HOME", dir.file("anna").c_str(), 1);
    FieldDefaults defaults;
    // The defaults are worked out here, while HOME points to anna. HOME can then be put back
    // before the dialog opens, because the paths already stand in the settings.
    readSettings((prefix / "bin/zorvan").string(), 0, defaults);
    ::setenv("HOME", keptHome.c_str(), 1);

    // Nothing is typed: OK on the untouched defaults has to create the three directories and the
    // missing levels above them.
    EXPECT_EQ(run([&](QDialog& d) { click(d, kOk); }), kOk);
    for (const char* made : {"anna/zorvan/forms", "anna/zorvan/daten", "anna/zorvan/bilder"})
        EXPECT_TRUE(fs::is_directory(dir.file(made))) << made;
    EXPECT_EQ(settings().theOption, dir.file("anna/zorvan/forms"));
    EXPECT_EQ(settings().theMeasuresFile, (share / "zorvan.par").string());
    // The installation is as it was.
    std::vector<std::string> installed;
    for (const auto& entry : fs::recursive_directory_iterator(prefix))
        installed.push_back(fs::relative(entry.path(), prefix).string());
    // The iterator gives entries in no fixed order, so they are sorted before being compared with
    // the list.
    std::sort(installed.begin(), installed.end());
    // The full list, not a search for single names, so anything extra made beside the program
    // would show. The same four entries as were set up must remain.
    EXPECT_EQ(installed, (std::vector<std::string>{"bin", "share", "share/zorvan",
                                                   "share/zorvan/zorvan.par"}));
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(DirectoriesDialog, CancelChangesNothing) {
    // The button, the Escape key and closing the window must all end the same way, with kCancel as
    // the result.
    const std::function<void(QDialog&)> cancels[] = {
        [](QDialog& d) { click(d, kCancel); },
        [](QDialog& d) { QTest::keyClick(d.focusWidget(), Qt::Key_Escape); },
        [](QDialog& d) { d.close(); },
    };
    for (const auto& cancel : cancels) {
        EXPECT_EQ(run([&](QDialog& d) {
                      // The typed paths are ones that OK would accept, so their absence afterwards
                      // shows that cancelling neither checks nor creates anything.
                      type(d, kFormsField, dir.file("a"));
                      type(d, kImagesField, dir.file("b"));
                      type(d, kDataField, dir.file("c"));
                      type(d, kMeasuresField, dir.file("d.par"));
                      cancel(d);
                  }),
                  kCancel);
        expectOldSettings();
        for (const char* name : {"a", "b", "c", "d.par"})
            EXPECT_FALSE(fs::exists(dir.file(name))) << name;
    }
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(DirectoriesDialog, SearchAfterClickingIntoAField) {
    // The titles are Latin-1 bytes, the chosen paths UTF-8. Some strings are split because a hex
    // escape takes in all hex digits that follow: "\xdf" run together with "en" would swallow the
    // "e".
    struct Case {
        int field;
        const char* title;
        DialogKind kind;
        const char* chosen;
    } cases[] = {
        {kFormsField, "Formularverzeichnis ausw\xe4hlen", DialogKind::Directory, "/srv/Formulare"},
        {kImagesField, "Bilderverzeichnis ausw\xe4hlen", DialogKind::Directory, "/srv/Bilder"},
        {kDataField, "Datenverzeichnis ausw\xe4hlen", DialogKind::Directory, "/srv/Daten"},
        {kMeasuresField,
         "Datei mit Standardma\xdf"
         "en bestimmen",
         DialogKind::Open,
         "/srv/Ma\xc3\x9f"
         "e.par"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        dialogs.clear();
        // The answers are used up in order: the first search gets a path, the second is cancelled.
        dialogs.choosePath(c.chosen);
        dialogs.cancelFile();
        EXPECT_EQ(run([&](QDialog& d) {
                      // Which chooser opens depends on this click alone, since the same search
                      // button serves all four fields.
                      QTest::mouseClick(field(d, c.field), Qt::LeftButton);
                      click(d, kSearch);
                      ASSERT_EQ(dialogs.shown().size(), 1u);
                      const DialogRequest& request = dialogs.last();
                      EXPECT_EQ(request.kind, c.kind);
                      EXPECT_EQ(request.file.title, c.title);
                      // The chooser belongs to the dialog, not to the main window, unlike its
                      // help, which goes to the main window.
                      EXPECT_EQ(request.file.owner, &d);
                      // The chooser starts from what the field holds. The three directory fields
                      // all begin with the same path, so old.forms stands for each of them.
                      EXPECT_EQ(request.file.file,
                                c.field == kMeasuresField ? old.measures : old.forms);
                      if (c.kind == DialogKind::Open) {
                          EXPECT_EQ(request.file.filters, (FileFilters{{"Ma\xdf"
                                                                        "dateien (*.par)",
                                                                        "*.par"}}));
                      }
                      EXPECT_EQ(field(d, c.field)->text(), QString::fromUtf8(c.chosen));
                      EXPECT_EQ(dialogState().lastDirField, c.field);

                      // A cancelled search leaves the field as it was.
                      click(d, kSearch);
                      EXPECT_EQ(dialogs.shown().size(), 2u);
                      EXPECT_EQ(field(d, c.field)->text(), QString::fromUtf8(c.chosen));
                      click(d, kCancel);
                  }),
                  kCancel);
    }
    // A chosen path reaches only the field, and the settings would change only with OK.
    expectOldSettings();
}

TEST_F(DirectoriesDialog, SearchByItsAccessKeyIsForTheFocusedControl) {
    EXPECT_EQ(run([&](QDialog& d) {
                  // The access key moves the focus without the mouse, so the search that follows
                  // has to go by the focused field.
                  alt(d, Qt::Key_D); // "&Daten"
                  EXPECT_EQ(d.focusWidget(), field(d, kDataField));
                  alt(d, Qt::Key_S); // "&Suchen"
                  // The waits let events run until the chooser, or the box further down, has
                  // appeared.
                  ASSERT_TRUE(waitFor([&] { return !dialogs.shown().empty(); }));
                  EXPECT_EQ(dialogs.last().file.title, "Datenverzeichnis ausw\xe4hlen");
                  EXPECT_EQ(dialogState().lastDirField, kDataField);

                  // A button that has no search: kMsgNoString with the
                  // string number it would have, and no chooser.
                  button(d, kHelp)->setFocus();
                  alt(d, Qt::Key_S);
                  ASSERT_TRUE(waitFor([&] { return !boxes.shown().empty(); }));
                  EXPECT_EQ(boxes.last().text, "Kein String unter 290");
                  // Still the single chooser from the data field.
                  EXPECT_EQ(dialogs.shown().size(), 1u);
                  EXPECT_EQ(helpState().helpContext, 10);
                  click(d, kCancel);
              }),
              kCancel);
}

TEST_F(DirectoriesDialog, HelpForTheDialogAndForItsSearches) {
    EXPECT_EQ(run([&](QDialog& d) {
                  // The button and the access key each have to send one request, and both are
                  // checked once the second has arrived.
                  click(d, kHelp);
                  alt(d, Qt::Key_H); // what F1 becomes in a dialog
                  ASSERT_TRUE(waitFor([&] { return helps.size() == 2; }));
                  // The request names the main window as its owner, although the dialog is the one
                  // in front.
                  EXPECT_EQ(helps[0], (HelpAsked{&mainWindow, 10}));
                  EXPECT_EQ(helps[1], (HelpAsked{&mainWindow, 10}));
                  helps.clear();

                  // The choosers' help goes to the main window too, in the
                  // context of the search; the dialog's comes back after.
                  for (const int f : {kFormsField, kImagesField, kDataField, kMeasuresField}) {
                      // Queues a press of the help button inside the next chooser, so each search
                      // records one request.
                      dialogs.pressHelp();
                      QTest::mouseClick(field(d, f), Qt::LeftButton);
                      click(d, kSearch);
                      // Checked after every search, so that a context left over from one cannot be
                      // hidden by the next.
                      EXPECT_EQ(helpState().helpContext, 10);
                  }
                  // In the order of the loop: forms 1010, images 1011, data 1012, measures 1014.
                  // The measures file does not simply take the next number, 1013.
                  EXPECT_EQ(helps, (std::vector<HelpAsked>{{&mainWindow, 1010},
                                                           {&mainWindow, 1011},
                                                           {&mainWindow, 1012},
                                                           {&mainWindow, 1014}}));
                  click(d, kCancel);
              }),
              kCancel);
    // The program's own handler is back.
    const std::size_t before = helps.size();
    requestDialogHelp(&mainWindow);
    EXPECT_EQ(helps.size(), before + 1);
}

TEST_F(DirectoriesDialog, MenuCommandTenWritesTheSettingsOnlyAfterOk) {
    const std::string ini = settingsFilePath();
    // Holds the same four paths as the settings in memory, so the forms line is the only one the
    // test expects to change.
    dir.writeText("Zorvan.ini", "[Zorvan]\nFormulare=" + old.forms + "\nDaten=" + old.data +
                                    "\nBilder=" + old.images +
                                    "\nMa\xdf"
                                    "e=" +
                                    old.measures + "\n");
    FormWindow window({}, "/opt/zorvan/zorvan");
    // Read after the window is built, so whatever its construction does to the file does not count
    // as a change by the command.
    const std::string before = readFile(ini);

    // run() cannot be used here, because the menu command opens the dialog itself. The timer must
    // be set before command(), which returns only when the dialog is closed.
    QTimer::singleShot(0, [&] {
        QDialog* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->parentWidget(), &window);
        type(*d, kFormsField, dir.file("formulare"));
        click(*d, kCancel);
    });
    window.command(kCmdDirectories);
    // The whole file is compared, so even a rewrite with other spacing or order after Cancel would
    // fail.
    EXPECT_EQ(readFile(ini), before);
    EXPECT_FALSE(fs::exists(dir.file("formulare")));

    // Each timer fires once, so the second opening needs a script of its own.
    QTimer::singleShot(0, [&] {
        QDialog* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        type(*d, kFormsField, dir.file("formulare"));
        click(*d, kOk);
    });
    window.command(kCmdDirectories);
    EXPECT_TRUE(fs::is_directory(dir.file("formulare")));
    const std::string written = readFile(ini);
    // The line break at the end makes this match the whole value and not just the start of a
    // longer path.
    EXPECT_NE(written.find("Formulare=" + dir.file("formulare") + "\n"), std::string::npos)
        << written;
    // A field that was not touched must come through the writing with its old value.
    EXPECT_NE(written.find("Daten=" + old.data + "\n"), std::string::npos) << written;
    EXPECT_TRUE(boxes.shown().empty());
}
