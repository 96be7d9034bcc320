// Host file names are UTF-8 bytes; the main window's title and the boxes
// about a file show them as the desktop does, whether the file came from
// the command line or from the open commands.
#include "main_window_fixture.h"

#include <QMessageBox>
#include <QTimer>
#include <fstream>

#include "ansi_text.h"
#include "host_names.h"
#include "menu_commands.h"
#include "qt_message_box.h"

using namespace zorvan;

namespace {

// Each test runs once for every entry of kHostNames: `stem` holds the bytes the file is made with,
// `shown` the text that titles and boxes must give for it.
class HostNames : public MainWindowFixture {
protected:
    QString title() const { return window->windowTitle(); }
    // The text of the last box, as the user reads it.
    std::string lastBox() const { return platform::ansiToUtf8(boxes.last().text); }
};

} // namespace

TEST_F(HostNames, TitleAfterSavingOpeningAndStartingWithTheFiles) {
    for (const HostName& name : kHostNames) {
        SCOPED_TRACE(name.stem);
        const std::string form = forms + "/" + name.stem + ".fpo";
        const std::string dataFile = data + "/" + name.stem + ".dat";
        const QString both =
            QString::fromUtf8(name.shown) + ".fpo " + QString::fromUtf8(name.shown) + ".dat";
        // Every round starts from a new window without files, so a title left by the name before
        // cannot pass for this one.
        open({});
        addField({1440, 1440, 3440, 1840}, "Anna");
        dialogs.choosePath(form, 2);
        window->command(kCmdFormSaveAs);
        dialogs.choosePath(dataFile);
        window->command(kCmdDataSaveAs);
        // The path is built from `stem`: a file written under the shown name instead would not be
        // found here.
        ASSERT_TRUE(std::filesystem::exists(form)); // under its host name
        ASSERT_TRUE(std::filesystem::exists(dataFile));
        EXPECT_TRUE(title().contains(both)) << title().toStdString();

        open({std::string(name.stem) + ".fpo", std::string(name.stem) + ".dat"});
        EXPECT_TRUE(title().contains(both)) << title().toStdString();

        open({});
        dialogs.choosePath(form, 2);
        window->command(kCmdFormOpen);
        dialogs.choosePath(dataFile);
        window->command(kCmdDataOpen);
        EXPECT_TRUE(title().contains(both)) << title().toStdString();
        EXPECT_TRUE(boxes.shown().empty());
    }
}

TEST_F(HostNames, BoxesAboutAMissingOrDamagedFile) {
    for (const HostName& name : kHostNames) {
        SCOPED_TRACE(name.stem);
        // Without this, the box of the round before would satisfy the check that one was shown.
        boxes.clear();
        const std::string damaged =
            dir.writeText(std::string(name.stem) + ".fpo", "Pages 1 Header\n");
        dialogs.choosePath(damaged, 2);
        window->command(kCmdFormOpen);
        ASSERT_FALSE(boxes.shown().empty());
        EXPECT_EQ(lastBox(), "Datei " + dir.file(name.shown) + ".fpo ist fehlerhaft");

        addField({1440, 1440, 3440, 1840});
        boxes.clear();
        // This test writes no .dat file, so opening it has to end in a box.
        dialogs.choosePath(data + "/" + name.stem + ".dat");
        window->command(kCmdDataOpen);
        ASSERT_FALSE(boxes.shown().empty());
        EXPECT_EQ(lastBox(), "Kann Datei '" + data + "/" + name.shown + ".dat' nicht \u00f6ffnen");
    }
}

TEST_F(HostNames, TheRealBoxShowsTheName) {
    const std::string damaged = dir.writeText("M\u00fcller Stra\u00dfe.fpo", "Pages 1 Header\n");
    platform::QtMessageSeam real;
    // The seam returned is the fixture's scripted one, kept to be put back below.
    platform::MessageSeam* scripted = platform::installMessageSeam(&real);
    // Each box runs its own loop; a timer reads and closes it.
    QStringList seen;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&seen] {
        // On a tick with no box open the cast gives null and nothing happens.
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            seen << box->text();
            box->accept();
        }
    });
    // Started before the command, which does not return until its box is closed.
    closer.start(10);
    dialogs.choosePath(damaged, 2);
    window->command(kCmdFormOpen);
    closer.stop();
    // Put back before the first ASSERT, which leaves the test on failure: `real` is a local and
    // must not stay installed after it is gone.
    platform::installMessageSeam(scripted);
    ASSERT_FALSE(seen.isEmpty());
    EXPECT_EQ(seen.front(), QString::fromUtf8("Datei " + damaged + " ist fehlerhaft"));
}
