// The table command in the main window: a table's rows stepped into the
// fields with the bar at the window's foot, the data save prompt before a
// row replaces typed texts, the rows that do not fit reported, and each
// field's number as its tooltip.
#include "main_window_fixture.h"

#include <QLabel>
#include <QPushButton>
#include <fstream>
#include <iterator>

#include "ansi_text.h"
#include "host_names.h"
#include "menu_commands.h"
#include "read_file.h"
#include "table_bar.h"

using namespace zorvan;

namespace {

class TableCommand : public MainWindowFixture {
protected:
    // Two fields on page 1 and one on page 2, the second narrow.
    void threeFields() {
        theForm.setFname(dir.file("forms/f.fpo"));
        first = addField({1440, 1440, 3440, 2440}); // two lines high
        second = addField({1440, 2880, 1900, 3280});
        theForm.curPage = 1;
        third = addField(fieldRectAt(1440, 1440));
        theForm.curPage = 0;
    }
    std::string textOf(QWidget* fieldWindow) {
        const auto* text = asTextField(fieldOf(fieldWindow));
        return text && text->text ? text->text : "";
    }
    TableBar* bar() { return window->tableBar(); }

    QWidget* first = nullptr;
    QWidget* second = nullptr;
    QWidget* third = nullptr;
};

} // namespace

TEST_F(TableCommand, StepsThroughTheRowsThatFitAndReportsTheOthers) {
    threeFields();
    const std::string table = dir.writeText("liste.csv", "S1F1;S1F2;S2F1\n"
                                                         "Anna;ab;Berlin\n"
                                                         "Bert;viel zu lang;Bonn\n"
                                                         "\"Carl\nCarlsen\";;K\xC3\xB6ln\n");
    dialogs.choosePath(table);
    window->command(kCmdDataTable);

    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(platform::ansiToUtf8(boxes.last().text),
              "In der Tabelle liste.csv werden Zeilen übersprungen:\n"
              "Zeile 3, Spalte 2: der Wert ist zu lang für das Feld S1F2; die Zeile wird "
              "übersprungen.");
    ASSERT_TRUE(bar()->isVisible());
    EXPECT_EQ(bar()->label()->text().toStdString(), "liste.csv: Zeile 2 (Datensatz 1 von 2)");
    EXPECT_EQ(textOf(first), "Anna");
    EXPECT_EQ(textOf(second), "ab");
    EXPECT_EQ(textOf(third), "Berlin");
    EXPECT_FALSE(bar()->previousButton()->isEnabled());

    // The keyboard reaches the bar: "Weiter" has the focus, and Alt+W
    // presses it from anywhere in the window (the button shows its press
    // for a moment first).
    EXPECT_EQ(QApplication::focusWidget(), bar()->nextButton());
    click(first);
    QTest::keyClick(window->windowHandle(), Qt::Key_W, Qt::AltModifier);
    for (int waited = 0; bar()->current() == 0 && waited < 2000; waited += 20)
        QTest::qWait(20);
    QApplication::processEvents();
    EXPECT_EQ(bar()->label()->text().toStdString(), "liste.csv: Zeile 4 (Datensatz 2 von 2)");
    EXPECT_EQ(textOf(first), "Carl\r\nCarlsen");
    EXPECT_EQ(textOf(second), ""); // an empty cell empties the field
    EXPECT_EQ(textOf(third), "K\xF6ln");
    EXPECT_FALSE(bar()->nextButton()->isEnabled());
    EXPECT_TRUE(theForm.getDName().empty());

    QTest::mouseClick(bar()->closeButton(), Qt::LeftButton);
    EXPECT_FALSE(bar()->isVisible());
}

TEST_F(TableCommand, ChangedTextsAreOfferedForSavingBeforeTheNextRow) {
    threeFields();
    dialogs.choosePath(dir.writeText("t.csv", "1,3\nA,X\nB,Y\n"));
    window->command(kCmdDataTable);
    ASSERT_TRUE(bar()->active());

    click(first);
    type("neu");
    ASSERT_NE(window->dataModified, 0);
    // The data save dialog is cancelled: the typed text is dropped and
    // the next row shown.
    dialogs.cancelFile();
    QTest::mouseClick(bar()->nextButton(), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(dialogs.shown().size(), 2u);
    EXPECT_EQ(bar()->current(), 1);
    EXPECT_EQ(textOf(first), "B");

    // Typed again and saved under a name: the file holds the typed texts.
    click(first);
    type("!");
    dialogs.choosePath(dir.file("daten/b.dat"));
    bar()->step(-1);
    EXPECT_EQ(bar()->current(), 0);
    EXPECT_EQ(textOf(first), "A");
    const std::string bytes = readFile(dir.file("daten/b.dat"));
    EXPECT_TRUE(bytes == std::string("B!\0\0Y\0", 6) || bytes == std::string("!B\0\0Y\0", 6))
        << bytes;
}

TEST_F(TableCommand, AHeaderNamingNoFieldRefusesTheTable) {
    threeFields();
    dialogs.choosePath(dir.writeText("t.csv", "S1F1;S1F9\nA;B\n"));
    window->command(kCmdDataTable);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(platform::ansiToUtf8(boxes.last().text),
              "Tabelle t.csv: Zeile 1, Spalte 2: das Feld 'S1F9' gibt es im Formular nicht.");
    EXPECT_FALSE(bar()->active());
    EXPECT_EQ(textOf(first), "");
}

TEST_F(TableCommand, TheCommandWaitsForAFormAndEveryFieldTellsItsNumber) {
    QMenu* data = popup(kCmdDataNew);
    ASSERT_NE(data, nullptr);
    EXPECT_FALSE(enabledWhenOpened(data, kCmdDataTable));
    threeFields();
    EXPECT_TRUE(enabledWhenOpened(data, kCmdDataTable));
    EXPECT_EQ(item(data, kCmdDataTable)->text(), "Daten aus &Tabelle ...");

    EXPECT_EQ(static_cast<TextFieldWindow*>(first)->toolTipText(), "S1F1");
    EXPECT_EQ(static_cast<TextFieldWindow*>(second)->toolTipText(), "S1F2");
    EXPECT_EQ(static_cast<TextFieldWindow*>(third)->toolTipText(), "S2F1");
    // Deleting the first field renumbers the one after it.
    remWindow(theForm.store(0), first);
    EXPECT_EQ(static_cast<TextFieldWindow*>(second)->toolTipText(), "S1F1");
}

TEST_F(TableCommand, TheTableIsNamedAsTheDesktopSpellsIt) {
    threeFields();
    for (const HostName& name : kHostNames) {
        SCOPED_TRACE(name.stem);
        const std::string stem = name.stem;
        const std::string shown = name.shown;
        boxes.clear();
        dialogs.choosePath(dir.file(stem + " fehlt.csv"));
        window->command(kCmdDataTable);
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(platform::ansiToUtf8(boxes.last().text), "Die Tabelle '" +
                                                               dir.file(shown + " fehlt.csv") +
                                                               "' kann nicht gelesen werden.");

        dialogs.choosePath(dir.writeText(stem + ".csv", "S1F1;S1F9\nA;B\n"));
        window->command(kCmdDataTable);
        ASSERT_EQ(boxes.shown().size(), 2u);
        EXPECT_EQ(platform::ansiToUtf8(boxes.last().text),
                  "Tabelle " + shown +
                      ".csv: Zeile 1, Spalte 2: das Feld 'S1F9' gibt es im "
                      "Formular nicht.");

        dialogs.choosePath(dir.writeText(stem + ".csv", "S1F1\nA\n"));
        window->command(kCmdDataTable);
        EXPECT_EQ(bar()->label()->text().toStdString(),
                  shown + ".csv: Zeile 2 (Datensatz 1 von 1)");
        bar()->finish();
    }
}

TEST_F(TableCommand, TheDialogStartsWhereTheDataDialogsDo) {
    threeFields();
    const struct {
        std::string dataFile;
        std::string directory;
    } cases[] = {
        {"", data},                                         // no data file yet
        {dir.file("anderswo/a.dat"), dir.file("anderswo")}, // the data file's own
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dataFile);
        theForm.setDname(c.dataFile);
        dialogs.clear();
        window->command(kCmdDataTable); // cancelled
        window->command(kCmdDataOpen);
        ASSERT_EQ(dialogs.shown().size(), 2u);
        EXPECT_EQ(dialogs.shown()[0].file.initialDir, c.directory);
        EXPECT_EQ(dialogs.shown()[1].file.initialDir, c.directory);
        EXPECT_EQ(dialogs.shown()[0].file.file, "");
    }
}
