// Qt's own file dialog as the seam shows it, driven from a timer while it
// runs its own loop: the dialog found must carry the record's title,
// filters, directory and name, honour "must exist", "confirm overwrite" and
// the help button, and give back the path and the filter chosen.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "dialog_seam.h"
#include "qt_dialog_seam.h"
#include "qt_file_dialog.h"
#include "temp_dir.h"

using namespace platform;

namespace {

// The texts are single-byte, as the program has them: \xe4 is "ä". The dialog must show them
// converted, which the expected UTF-8 strings check.
const FileFilters kFormFilters = {{"systemabh\xe4ngig (*.fsa)", "*.fsa"},
                                  {"portable (*.fpo)", "*.fpo"}};

// Runs `drive` on the dialog the seam shows next.
void onNextDialog(std::function<void(QFileDialog&)> drive) {
    // The timer waits for the dialog's own event loop, so this has to be called before the seam,
    // which blocks until the dialog closes. It serves one dialog only; a second one needs another
    // call.
    QTimer::singleShot(0, [drive] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        drive(*dialog);
    });
}

// Answers the next message box with `press`; its text goes to `text`.
void answerNextBox(QString& text, QMessageBox::StandardButton press) {
    // `text` is held by reference and has to outlive the box, while `press` is copied because the
    // parameter is gone when the timer fires. Queue this before the key press that opens the box,
    // since that press does not return until the box is answered.
    QTimer::singleShot(0, [&text, press] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        text = box->text();
        // `press` must be a button the box really has, because button() gives null for others. The
        // text is read first, as the click ends the box.
        box->button(press)->click();
    });
}

// The names are those Qt gives the children of its own widget dialog, so the lookups work only
// when no native dialog is used.
template <class T> T* part(QFileDialog& dialog, const char* name) {
    auto* widget = dialog.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

QPushButton* acceptButton(QFileDialog& dialog) {
    auto* box = part<QDialogButtonBox>(dialog, "buttonBox");
    // The box holds one of the two depending on the accept mode, and button() returns null for the
    // one it lacks.
    QPushButton* open = box->button(QDialogButtonBox::Open);
    return open ? open : box->button(QDialogButtonBox::Save);
}

// Types `name` into the name field, as a user does: with the focus there.
void typeName(QFileDialog& dialog, const QString& name) {
    QLineEdit* edit = part<QLineEdit>(dialog, "fileNameEdit");
    // Setting the focus takes effect only in the active window, so the activation comes first.
    QApplication::setActiveWindow(&dialog);
    edit->setFocus();
    // Typing then replaces the name already in the field instead of adding to it.
    edit->selectAll();
    QTest::keyClicks(edit, name);
}

QStringList comboTexts(QComboBox* combo) {
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

// The files the dialog lists, once its directory has been read: the
// directory "sub" of the fixture, always listed, shows that it has.
QStringList listedFiles(QFileDialog& dialog) {
    QListView* view = part<QListView>(dialog, "listView");
    QStringList names;
    // Qt reads the directory in the background, so the view is polled for at most 100 x 20 ms, two
    // seconds. qWait keeps events running, without which the list would never fill.
    for (int wait = 0; wait < 100 && !names.contains("sub"); ++wait) {
        QTest::qWait(20);
        // Every pass reads the whole list again; without clearing, names from an earlier pass
        // would appear twice.
        names.clear();
        const QModelIndex root = view->rootIndex();
        for (int row = 0; row < view->model()->rowCount(root); ++row)
            names << view->model()->index(row, 0, root).data().toString();
    }
    // "sub" only signals that reading is done, so it is taken out and callers compare files alone.
    // If it never appeared, the failure prints what was listed.
    EXPECT_TRUE(names.removeOne("sub")) << names.join(",").toStdString();
    // The sort is case-sensitive and puts capitals first: "NEU.fsa" comes before "a.fsa".
    names.sort();
    return names;
}

class QtFileDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        // Two files fit the first filter, one fits the second in capitals only, and "x.txt" fits
        // neither, so it must never be listed.
        for (const char* name : {"a.fsa", "STEUER.FPO", "x.txt", "NEU.fsa"})
            dir.writeText(name, "x");
        std::filesystem::create_directory(dir.path() / "sub");
        previousHelp =
            installDialogHelpHandler([this](QWidget* owner) { helpFor.push_back(owner); });
    }
    // The installed handler captures this fixture and must not stay behind after the test.
    void TearDown() override { installDialogHelpHandler(previousHelp); }

    OpenFileName formRecord(std::uint32_t flags) {
        OpenFileName record;
        record.owner = &owner;
        record.filters = kFormFilters;
        record.initialDir = dir.path().string();
        // The literal is split because "f" is a hex digit: unsplit, the escape would swallow the
        // letters after \xf6.
        record.title = "Formular \xf6"
                       "ffnen";
        record.flags = flags;
        return record;
    }

    TempDir dir;
    QWidget owner;
    QtDialogSeam seam;
    std::vector<QWidget*> helpFor;
    DialogHelpHandler previousHelp;
};

} // namespace

TEST_F(QtFileDialogs, OpenShowsTheRecordAndTakesOnlyExistingFiles) {
    OpenFileName record = formRecord(OFN_FILEMUSTEXIST | OFN_SHOWHELP | OFN_HIDEREADONLY);
    record.file = "STEUER.FPO";
    // The record counts filters from 1 and the combo box from 0, so 2 here is index 1 below.
    record.filterIndex = 2;
    onNextDialog([&](QFileDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("Formular öffnen"));
        EXPECT_TRUE(dialog.testOption(QFileDialog::DontUseNativeDialog));
        EXPECT_EQ(dialog.directory().absolutePath(), QString::fromStdString(dir.path().string()));
        EXPECT_EQ(part<QLineEdit>(dialog, "fileNameEdit")->text(), "STEUER.FPO");
        QComboBox* types = part<QComboBox>(dialog, "fileTypeCombo");
        EXPECT_EQ(comboTexts(types),
                  (QStringList{QString::fromUtf8("systemabhängig (*.fsa)"), "portable (*.fpo)"}));
        EXPECT_EQ(types->currentIndex(), 1);
        // The portable filter shows the portable forms, whatever their case.
        EXPECT_EQ(listedFiles(dialog), QStringList{"STEUER.FPO"});
        // The access key marker is removed, so only the wording is compared.
        EXPECT_EQ(part<QDialogButtonBox>(dialog, "buttonBox")
                      ->button(QDialogButtonBox::Cancel)
                      ->text()
                      .remove('&'),
                  "Abbrechen");

        auto* help = part<QPushButton>(dialog, "helpButton");
        EXPECT_EQ(help->text(), "&Hilfe");
        help->click();
        EXPECT_EQ(helpFor, std::vector<QWidget*>{&owner});

        // The user looks at the other filter and comes back.
        QTest::keyClick(types, Qt::Key_Up);
        // The directory is listed under either filter, so waiting for "sub" works after the switch
        // too.
        EXPECT_EQ(listedFiles(dialog), (QStringList{"NEU.fsa", "a.fsa"}));
        QTest::keyClick(types, Qt::Key_Down);

        typeName(dialog, "nichtda.fpo");
        EXPECT_FALSE(acceptButton(dialog)->isEnabled()); // the file must exist
        // "a.fsa" does not fit the portable filter that is selected again. The filter limits what
        // is listed, not what may be typed, and the record still reports filter 2.
        typeName(dialog, "a.fsa");
        EXPECT_TRUE(acceptButton(dialog)->isEnabled());
        QTest::keyClick(part<QLineEdit>(dialog, "fileNameEdit"), Qt::Key_Return);
    });
    EXPECT_EQ(seam.getOpenFileName(record), 1);
    EXPECT_EQ(record.file, dir.file("a.fsa"));
    EXPECT_EQ(record.filterIndex, 2u);
}

TEST_F(QtFileDialogs, WithoutATitleTheDialogHasItsOwnGermanOne) {
    OpenFileName record = formRecord(0);
    record.title.clear();
    QString title;
    // Rejecting closes the dialog at once, which is why both calls return 0. The title is copied
    // out first.
    const auto takeTitle = [&](QFileDialog& dialog) {
        title = dialog.windowTitle();
        dialog.reject();
    };
    onNextDialog(takeTitle);
    EXPECT_EQ(seam.getOpenFileName(record), 0);
    EXPECT_EQ(title, QString::fromUtf8("Öffnen"));
    // The first timer is spent, so the save dialog needs its own.
    onNextDialog(takeTitle);
    EXPECT_EQ(seam.getSaveFileName(record), 0);
    EXPECT_EQ(title, QString::fromUtf8("Speichern unter"));
}

TEST_F(QtFileDialogs, SaveConfirmsTheFileTheProgramWillWrite) {
    // "NEU" with the first filter becomes NEU.fsa, which exists.
    OpenFileName record = formRecord(OFN_SHOWHELP | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT);
    record.title = "Formular speichern";
    QString first, second;
    bool stayedOpen = false;
    onNextDialog([&](QFileDialog& dialog) {
        EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
        typeName(dialog, "NEU");
        // The answer is queued before Return is pressed: the press opens the box and comes back
        // only once the box is closed.
        answerNextBox(first, QMessageBox::No);
        QTest::keyClick(part<QLineEdit>(dialog, "fileNameEdit"), Qt::Key_Return);
        // Answering No must return to the open dialog, so this is read between the two attempts.
        stayedOpen = dialog.isVisible();
        answerNextBox(second, QMessageBox::Yes);
        QTest::keyClick(part<QLineEdit>(dialog, "fileNameEdit"), Qt::Key_Return);
    });
    EXPECT_EQ(seam.getSaveFileName(record), 1);
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(first.contains("NEU.fsa")) << first.toStdString();
    EXPECT_TRUE(first.contains(QString::fromUtf8("existiert bereits"))) << first.toStdString();
    EXPECT_EQ(second, first);
    EXPECT_EQ(record.file, dir.file("NEU")); // the program adds the extension
    EXPECT_EQ(record.filterIndex, 1u);

    // Without the flag nothing is asked.
    record.flags = OFN_HIDEREADONLY;
    bool asked = false;
    onNextDialog([&](QFileDialog& dialog) {
        typeName(dialog, "NEU.fsa");
        // answerNextBox would fail here because no box is expected. This timer accepts that there
        // is none, yet answers one if it appears, so the test fails on `asked` instead of hanging.
        QTimer::singleShot(0, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                asked = true;
                box->button(QMessageBox::Yes)->click();
            }
        });
        QTest::keyClick(part<QLineEdit>(dialog, "fileNameEdit"), Qt::Key_Return);
    });
    EXPECT_EQ(seam.getSaveFileName(record), 1);
    EXPECT_FALSE(asked);
    EXPECT_EQ(record.file, dir.file("NEU.fsa"));
}

TEST_F(QtFileDialogs, DirectoryChooserGivesTheDirectory) {
    OpenFileName record;
    record.owner = &owner;
    record.file = dir.path().string();
    record.initialDir = record.file;
    record.title = "Bilderverzeichnis ausw\xe4hlen";
    record.flags = OFN_SHOWHELP;
    onNextDialog([&](QFileDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("Bilderverzeichnis auswählen"));
        EXPECT_EQ(dialog.fileMode(), QFileDialog::Directory);
        EXPECT_EQ(dialog.directory().absolutePath(), QString::fromStdString(dir.path().string()));
        EXPECT_NE(dialog.findChild<QPushButton*>("helpButton"), nullptr);
        // The bare name is resolved against the directory shown, so the record receives the path
        // of "sub" inside it.
        typeName(dialog, "sub");
        acceptButton(dialog)->click();
    });
    EXPECT_EQ(seam.chooseDirectory(record), 1);
    EXPECT_EQ(record.file, dir.file("sub"));
}

TEST_F(QtFileDialogs, CancelLeavesTheRecordAsItWas) {
    OpenFileName record = formRecord(OFN_FILEMUSTEXIST);
    record.file = "STEUER.FPO";
    record.filterIndex = 2;
    const OpenFileName before = record;
    onNextDialog([&](QFileDialog& dialog) {
        // findChild is called directly because part() would record the expected null as a failure.
        EXPECT_EQ(dialog.findChild<QPushButton*>("helpButton"), nullptr); // not asked for
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    EXPECT_EQ(seam.getOpenFileName(record), 0);
    EXPECT_EQ(record.file, before.file);
    EXPECT_EQ(record.filterIndex, before.filterIndex);
}

TEST(QtNameFilters, DescriptionsShowAsTheyAreAndAllFilesMeansAll) {
    EXPECT_EQ(qtNameFilter({"Daten (*.dat)", "*.dat"}), "Daten (*.dat) (*.dat)");
    // To Qt, "*.*" would demand a dot in the name, so files without an extension would be missing;
    // "*" matches them as well.
    EXPECT_EQ(qtNameFilter({"Alle (*.*)", "*.*"}), "Alle (*.*) (*)");
    // The record separates patterns with semicolons, Qt with spaces.
    EXPECT_EQ(qtNameFilter({"Bilder", "*.bmp;*.dib"}), "Bilder (*.bmp *.dib)");
}
