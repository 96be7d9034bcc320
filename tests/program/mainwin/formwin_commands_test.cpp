// The menu commands on the real main window: the save prompts before a form
// or its data are replaced, the marks, saving under a name, items grayed
// when a popup opens and accelerators of grayed items, the focus after a
// dialog, the help context of the menu, and closing.
#include <QClipboard>
#include <QFontDialog>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTimer>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "file_access.h"
#include "german_locale.h"
#include "help.h"
#include "help_pages.h"
#include "help_viewer.h"
#include "main_window_fixture.h"
#include "menu_commands.h"
#include "qt_dialog_seam.h"
#include "read_file.h"
#include "settings.h"

using namespace zorvan;

using platform::DialogKind;

namespace {

class MenuCommands : public MainWindowFixture {
protected:
    // An untitled form with one field made by a double click, saved as
    // forms/steuer.fsa: the form is unmarked, the field is being edited.
    void savedFormWithOneField() {
        doubleClick({100, 100});
        dialogs.choosePath(forms + "/steuer", 1);
        window->command(kCmdFormSaveAs);
        ASSERT_EQ(theForm.getName(), forms + "/steuer.fsa");
        ASSERT_EQ(window->formModified, 0);
        ASSERT_EQ(window->dataModified, 0);
        dialogs.clear();
    }
};

} // namespace

TEST_F(MenuCommands, TypedDataAloneOfferOnlyTheDataSaveDialogBeforeOpening) {
    savedFormWithOneField();
    type("Meier");
    EXPECT_EQ(window->dataModified, 1);
    dialogs.cancelFile();                         // the data save dialog
    dialogs.choosePath(forms + "/steuer.fsa", 1); // the form open dialog
    window->command(kCmdFormOpen);

    ASSERT_EQ(dialogs.shown().size(), 2u);
    EXPECT_EQ(dialogs.shown()[0].kind, DialogKind::Save);
    EXPECT_EQ(dialogs.shown()[0].file.title, "Daten speichern");
    EXPECT_EQ(dialogs.shown()[1].kind, DialogKind::Open);
    EXPECT_EQ(dialogs.shown()[1].file.title, "Formular \xf6"
                                             "ffnen");
    EXPECT_EQ(dialogs.shown()[1].file.initialDir, forms);
    EXPECT_EQ(dialogs.shown()[1].file.filterIndex, 1u);
    // The form came back from its file; what was typed is nowhere.
    const std::vector<Field*> fields = fieldsOf(0);
    ASSERT_EQ(fields.size(), 1u);
    EXPECT_EQ(asTextField(fields[0])->text, nullptr);
    EXPECT_TRUE(std::filesystem::is_empty(data));
    EXPECT_EQ(window->formModified, 0);
    EXPECT_EQ(window->dataModified, 0);
    EXPECT_EQ(theFormEnv.field, nullptr);
    EXPECT_EQ(theFormEnv.edit, nullptr);
    EXPECT_FALSE(editWindow()->isVisible());
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(MenuCommands, ChangesDroppedForAnOpenThatIsCancelledStayMarked) {
    savedFormWithOneField();
    type("Meier");
    dialogs.cancelFile(); // the data save dialog
    dialogs.cancelFile(); // the data open dialog: nothing is replaced
    window->command(kCmdDataOpen);
    EXPECT_EQ(dialogs.shown().size(), 2u);
    EXPECT_EQ(window->dataModified, 1);
    EXPECT_EQ(control()->toPlainText(), "Meier");
    // Closing still offers to save them.
    dialogs.clear();
    closeWindow();
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.last().file.title, "Daten speichern");
}

TEST_F(MenuCommands, QuittingAfterTheFormSaveIsCancelledStillOffersTheData) {
    doubleClick({100, 100});
    type("Meier");
    EXPECT_EQ(window->formModified, 1);
    EXPECT_EQ(window->dataModified, 1);
    // "Beenden": "Abbrechen" in the form's save dialog, then the data are
    // saved all the same.
    dialogs.cancelFile();
    dialogs.choosePath(data + "/meier", 1);
    window->command(kCmdExit);
    QApplication::processEvents();
    EXPECT_FALSE(window->isVisible());
    ASSERT_EQ(dialogs.shown().size(), 2u);
    EXPECT_EQ(dialogs.shown()[0].kind, DialogKind::Save);
    EXPECT_EQ(dialogs.shown()[0].file.title, "Formular speichern");
    // An untitled form's dialog starts in the forms directory, filter 1.
    EXPECT_EQ(dialogs.shown()[0].file.initialDir, forms);
    EXPECT_EQ(dialogs.shown()[0].file.filterIndex, 1u);
    EXPECT_EQ(dialogs.shown()[1].kind, DialogKind::Save);
    EXPECT_EQ(dialogs.shown()[1].file.title, "Daten speichern");
    EXPECT_EQ(readFile(data + "/meier.dat"), std::string("Meier\0", 6));
    EXPECT_TRUE(std::filesystem::is_empty(forms));
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(MenuCommands, ClosingStoresTheTextBeingTypedBeforeTheDataAreSaved) {
    savedFormWithOneField();
    type("Otto");
    dialogs.choosePath(data + "/otto", 1);
    closeWindow();
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(readFile(data + "/otto.dat"), std::string("Otto\0", 5));
}

TEST_F(MenuCommands, DataNeverSavedAreAskedANameFor) {
    doubleClick({100, 100});
    type("Hans");
    dialogs.choosePath(data + "/meier", 1);
    window->command(kCmdDataSave);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.last().kind, DialogKind::Save);
    EXPECT_EQ(dialogs.last().file.title, "Daten speichern");
    EXPECT_EQ(dialogs.last().file.initialDir, data);
    EXPECT_EQ(readFile(data + "/meier.dat"), std::string("Hans\0", 5));
    EXPECT_EQ(window->dataModified, 0);
    EXPECT_EQ(window->formModified, 1); // the field itself is not saved
    // The field goes on being edited; the next save needs no dialog.
    EXPECT_TRUE(control()->hasFocus());
    type(" Otto");
    window->command(kCmdDataSave);
    EXPECT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(readFile(data + "/meier.dat"), std::string("Hans Otto\0", 10));
}

TEST_F(MenuCommands, AFailedSaveKeepsItsMark) {
    doubleClick({100, 100});
    type("x");
    const std::string nowhere = dir.file("fehlt") + "/x";
    theForm.setFname(nowhere + ".fsa");
    theForm.setDname(nowhere + ".dat");
    window->command(kCmdFormSave);
    window->command(kCmdDataSave);
    dialogs.choosePath(nowhere + "2", 1);
    window->command(kCmdFormSaveAs);
    dialogs.choosePath(nowhere + "2", 1);
    window->command(kCmdDataSaveAs);
    ASSERT_EQ(boxes.shown().size(), 4u);
    for (const auto& box : boxes.shown())
        EXPECT_EQ(box.text.rfind("Kann Datei '" + nowhere, 0), 0u) << box.text;
    EXPECT_EQ(window->formModified, 1);
    EXPECT_EQ(window->dataModified, 1);

    // Closing: a form save that fails again keeps the window and both
    // marks; no data dialog follows. The next close saves both.
    dialogs.clear();
    dialogs.choosePath(nowhere + "3", 1);
    window->close();
    QApplication::processEvents();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(window->formModified, 1);
    EXPECT_EQ(window->dataModified, 1);
    EXPECT_EQ(fieldsOf(0).size(), 1u);
    dialogs.choosePath(forms + "/gerettet", 1);
    dialogs.choosePath(data + "/gerettet", 1);
    closeWindow();
    EXPECT_EQ(dialogs.shown().size(), 3u);
    EXPECT_TRUE(std::filesystem::exists(forms + "/gerettet.fsa"));
    EXPECT_EQ(readFile(data + "/gerettet.dat"), std::string("x\0", 2));
}

// "Speichern unter" into a place the system refuses: the box names the file
// and the system's reason under the program's caption, and the form and its
// data keep the names they had, in the title too. (Tests may run as the
// superuser, who writes read-only directories; a directory that is a file or
// is missing is refused to everyone.)
TEST_F(MenuCommands, ASaveAsTheSystemRefusesSaysWhyAndKeepsTheNames) {
    savedFormWithOneField();
    type("Meier");
    dialogs.choosePath(data + "/meier", 1);
    window->command(kCmdDataSaveAs);
    ASSERT_EQ(theForm.getDName(), data + "/meier.dat");
    const QString title = window->windowTitle();
    ASSERT_TRUE(title.contains("steuer.fsa meier.dat")) << title.toStdString();
    type(" Otto");

    struct Case {
        int command;
        std::string chosen, file;
        int error;
    };
    const Case cases[] = {
        {kCmdFormSaveAs, forms + "/steuer.fsa/neu", forms + "/steuer.fsa/neu.fsa", ENOTDIR},
        {kCmdFormSaveAs, dir.file("fehlt/neu"), dir.file("fehlt/neu.fsa"), ENOENT},
        {kCmdDataSaveAs, forms + "/steuer.fsa/neu", forms + "/steuer.fsa/neu.dat", ENOTDIR},
        {kCmdDataSaveAs, dir.file("fehlt/neu"), dir.file("fehlt/neu.dat"), ENOENT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        boxes.clear();
        dialogs.choosePath(c.chosen, 1);
        window->command(c.command);
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.last().text, "Kann Datei '" + c.file + "' nicht \xf6" + "ffnen:\n" +
                                         platform::systemErrorText(c.error));
        EXPECT_EQ(boxes.last().caption, "Zorvan");
        EXPECT_EQ(boxes.last().icon, platform::BoxIcon::Exclamation);
        EXPECT_EQ(theForm.getName(), forms + "/steuer.fsa");
        EXPECT_EQ(theForm.getDName(), data + "/meier.dat");
        EXPECT_EQ(window->windowTitle(), title);
        EXPECT_FALSE(std::filesystem::exists(c.file));
    }
    // "Speichern" goes on to write the files the form and data have.
    EXPECT_EQ(window->dataModified, 1);
    window->command(kCmdDataSave);
    EXPECT_EQ(readFile(data + "/meier.dat"), std::string("Meier Otto\0", 11));

    // On a German desktop the system gives its reason in German.
    GermanLocale german;
    ZV_EXPECT_GERMAN_LOCALE(german);
    EXPECT_EQ(platform::systemErrorText(ENOENT), "Datei oder Verzeichnis nicht gefunden");
    EXPECT_EQ(platform::systemErrorText(ENOTDIR), "Ist kein Verzeichnis");
}

TEST_F(MenuCommands, TheEditMenuGraysWithoutACurrentFieldAndItsKeysDoNothing) {
    open({}, QSize(500, 600));
    QWidget* near = addField(fieldRectAt(1500, 1500), "abc");
    addField(fieldRectAt(9000, 1500), "fern"); // right of the view
    QMenu* edit = popup(kCmdUndo);
    ASSERT_NE(edit, nullptr);
    for (int command : {kCmdUndo, kCmdCut, kCmdCopy, kCmdPaste, kCmdDelete, kCmdDeleteField})
        EXPECT_FALSE(enabledWhenOpened(edit, command)) << command;
    for (int command : {kCmdFont, kCmdNextPage, kCmdPreviousPage})
        EXPECT_TRUE(enabledWhenOpened(edit, command)) << command;

    // A current field with an empty selection; text on the clipboard.
    click(near);
    QApplication::clipboard()->setText("Einfügen");
    EXPECT_FALSE(enabledWhenOpened(edit, kCmdCut));
    EXPECT_FALSE(enabledWhenOpened(edit, kCmdCopy));
    EXPECT_FALSE(enabledWhenOpened(edit, kCmdUndo));
    EXPECT_TRUE(enabledWhenOpened(edit, kCmdPaste));
    EXPECT_TRUE(enabledWhenOpened(edit, kCmdDelete));
    EXPECT_TRUE(enabledWhenOpened(edit, kCmdDeleteField));
    control()->selectAll();
    EXPECT_TRUE(enabledWhenOpened(edit, kCmdCopy));

    // Jumping to the field outside the view leaves no current field; the
    // edit window keeps the keyboard, but Delete and Ctrl+Z do nothing.
    control()->moveCursor(QTextCursor::Start);
    press(Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(theFormEnv.edit, nullptr);
    EXPECT_FALSE(enabledWhenOpened(edit, kCmdDelete));
    ASSERT_EQ(QApplication::focusWidget(), control());
    press(Qt::Key_Delete);
    press(Qt::Key_Z, Qt::ControlModifier);
    press(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(control()->toPlainText(), "abc");
    EXPECT_EQ(fieldsOf(0).size(), 2u);
}

TEST_F(MenuCommands, UsingTheMenuByKeyboardLeavesTheFieldInEditing) {
    QWidget* field = addField(fieldRectAt(1500, 1500), "abc");
    click(field);
    // Alt alone gives the menu bar the keyboard; Alt+B opens "&Bearbeiten".
    QTest::keyClick(control(), Qt::Key_Alt);
    QApplication::processEvents();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QApplication::processEvents();
    QTest::keyClick(control(), Qt::Key_B, Qt::AltModifier);
    QApplication::processEvents();
    if (QWidget* open = QApplication::activePopupWidget())
        QTest::keyClick(open, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_NE(fieldOf(field)->flags & CoreField::editing, 0);
    EXPECT_TRUE(editWindow()->isVisible());
    EXPECT_EQ(theFormEnv.edit, editWindow());
}

TEST_F(MenuCommands, FormItemsWaitForAFileNameAndGridItemsForTheGrid) {
    QMenu* formsMenu = popup(kCmdFormNew);
    ASSERT_NE(formsMenu, nullptr);
    EXPECT_FALSE(enabledWhenOpened(formsMenu, kCmdFormChange));
    EXPECT_FALSE(enabledWhenOpened(formsMenu, kCmdFormSave));
    EXPECT_TRUE(enabledWhenOpened(formsMenu, kCmdFormSaveAs));
    savedFormWithOneField();
    EXPECT_TRUE(enabledWhenOpened(formsMenu, kCmdFormChange));
    EXPECT_TRUE(enabledWhenOpened(formsMenu, kCmdFormSave));

    QMenu* grid = popup(kCmdGridOn);
    ASSERT_NE(grid, nullptr);
    EXPECT_TRUE(enabledWhenOpened(grid, kCmdGridOn));
    EXPECT_FALSE(enabledWhenOpened(grid, kCmdGridOff));
    window->command(kCmdGridOn);
    EXPECT_FALSE(enabledWhenOpened(grid, kCmdGridOn));
    EXPECT_TRUE(enabledWhenOpened(grid, kCmdGridOff));
}

TEST_F(MenuCommands, NewDataEmptyEveryFieldAndOpenDataFillThem) {
    QWidget* first = addField(fieldRectAt(1500, 1500), "alt");
    QWidget* second = addField(fieldRectAt(1500, 3000), "auch alt");
    click(first);
    type(" neu");
    dialogs.cancelFile(); // the data save dialog: the typing is dropped
    window->command(kCmdDataNew);
    EXPECT_STREQ(asTextField(fieldOf(first))->text, "");
    EXPECT_STREQ(asTextField(fieldOf(second))->text, "");
    EXPECT_EQ(control()->toPlainText(), "");
    EXPECT_EQ(window->dataModified, 0);
    EXPECT_TRUE(control()->hasFocus());

    const std::string saved = dir.write("meier.dat", {'A', 0, 'B', 0});
    dialogs.choosePath(saved, 1);
    window->command(kCmdDataOpen);
    EXPECT_STREQ(asTextField(fieldOf(first))->text, "A");
    EXPECT_STREQ(asTextField(fieldOf(second))->text, "B");
    EXPECT_EQ(theForm.getDName(), saved);
    EXPECT_EQ(window->dataModified, 0);
}

// A data file of another form declined: the fields keep what was typed,
// the data keep their file name and their mark, and closing still offers
// to save them.
TEST_F(MenuCommands, DataOfAnotherFormDeclinedLeaveTheTypedDataAsTheyWere) {
    QWidget* first = addField(fieldRectAt(1500, 1500));
    QWidget* second = addField(fieldRectAt(1500, 3000));
    const std::string own = dir.write("eigen.dat", {'A', 0, 'B', 0});
    dialogs.choosePath(own, 1);
    window->command(kCmdDataOpen);
    ASSERT_EQ(theForm.getDName(), own);
    click(second);
    type("neu");
    ASSERT_EQ(window->dataModified, 1);
    const QString typed = control()->toPlainText();
    const QString title = window->windowTitle();

    const std::string other = dir.write("andere.dat", {'X', 0, 'Y', 0, 'Z', 0, 'W', 0});
    dialogs.cancelFile();         // the data save dialog: the typing is not saved
    dialogs.choosePath(other, 1); // the data open dialog
    boxes.answer(platform::IDNO); // the other form's data: not taken
    window->command(kCmdDataOpen);
    ASSERT_FALSE(boxes.shown().empty());
    EXPECT_EQ(boxes.last().text, "Die Datei andere.dat enth\xe4lt 4 Werte, das Formular hat 2 "
                                 "Felder:\ndie letzten 2 Werte w\xfcrden nicht \xfc"
                                 "bernommen.\nTrotzdem \xfc"
                                 "bernehmen?");
    EXPECT_STREQ(asTextField(fieldOf(first))->text, "A");
    EXPECT_EQ(control()->toPlainText(), typed);
    EXPECT_EQ(theForm.getDName(), own);
    EXPECT_EQ(window->dataModified, 1);
    EXPECT_EQ(window->windowTitle(), title);

    // Taken when the user agrees: the first two values, unmarked.
    dialogs.cancelFile(); // the data save dialog
    dialogs.choosePath(other, 1);
    boxes.answer(platform::IDYES); // the other form's data: taken
    window->command(kCmdDataOpen);
    EXPECT_STREQ(asTextField(fieldOf(first))->text, "X");
    EXPECT_STREQ(asTextField(fieldOf(second))->text, "Y");
    EXPECT_EQ(theForm.getDName(), other);
    EXPECT_EQ(window->dataModified, 0);
}

TEST_F(MenuCommands, ADialogCommandGivesTheEditedFieldItsFocusBack) {
    // The real font dialog takes the focus; cancelling it gives it back.
    platform::QtDialogSeam realDialogs;
    platform::DialogSeam* scripted = platform::installDialogSeam(&realDialogs);
    QWidget* field = addField(fieldRectAt(1500, 1500), "Meier");
    click(field);
    bool dialogShown = false;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            dialogShown = true;
            QApplication::processEvents(); // the edit window saw its focus go
            static_cast<QDialog*>(dialog)->reject();
        }
    });
    closer.start(10);
    window->command(kCmdFont);
    closer.stop();
    platform::installDialogSeam(scripted);
    EXPECT_TRUE(QTest::qWaitFor([] { return hasFocusWithin(editWindow()); }, 2000));

    EXPECT_TRUE(dialogShown);
    EXPECT_NE(fieldOf(field)->flags & CoreField::editing, 0);
    EXPECT_TRUE(editWindow()->isVisible());
    EXPECT_TRUE(hasFocusWithin(editWindow()));
    EXPECT_EQ(theFormEnv.edit, editWindow());
    EXPECT_EQ(control()->toPlainText(), "Meier");
}

TEST_F(MenuCommands, AnEditWindowScrolledOutOfViewIsForgotten) {
    click(addField(fieldRectAt(1500, 1500), "x"));
    ASSERT_EQ(theFormEnv.edit, editWindow());
    window->verticalBar()->setValue(3000);
    QApplication::processEvents();
    EXPECT_FALSE(editWindow()->isVisible());
    // The notice is posted while the page is painted.
    EXPECT_TRUE(QTest::qWaitFor([] { return theFormEnv.edit == nullptr; }, 1000));
    EXPECT_FALSE(window->commandEnabled(kCmdDeleteField));
}

namespace {

QUrl shownHelp() {
    return helpViewer() ? helpViewer()->browser()->source() : QUrl();
}

} // namespace

TEST_F(MenuCommands, F1OnAnEntryReachedWithTheKeyboardShowsItsTopic) {
    // The example: its pages have pictures, so the proof print is enabled.
    open({std::string(ZV_SOURCE_DIR) + "/examples/antrag.fpo"});
    settings().theHelpFile = ZV_HELP_COLLECTION;
    // Keys pressed where the keyboard is: the open menu once there is one.
    const auto press = [this](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* target = QApplication::activePopupWidget();
        if (!target)
            target = window.get();
        QTest::keyClick(target, key, modifiers);
        QApplication::processEvents();
    };
    // Down until the open menu looks at the entry of `command`.
    const auto downTo = [&](int command) {
        for (int i = 0; i < 20; ++i) {
            const auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return false;
            if (const QAction* at = menu->activeAction(); at && at->data().toInt() == command)
                return true;
            press(Qt::Key_Down);
        }
        return false;
    };
    struct Case {
        Qt::Key menuKey;  // with Alt
        Qt::Key firstKey; // then this one, before going down
        int command;
        std::uint32_t topic;
    };
    const Case cases[] = {
        {Qt::Key_D, Qt::Key_Down, kCmdPrint, 26},
        {Qt::Key_D, Qt::Key_Right, kCmdFormNew, 7},
        {Qt::Key_D, Qt::Key_Down, kCmdProofPrint, 61},
        {Qt::Key_B, Qt::Key_Down, kCmdFont, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.topic);
        helpQuit();
        QApplication::setActiveWindow(window.get());
        press(c.menuKey, Qt::AltModifier);
        ASSERT_NE(QApplication::activePopupWidget(), nullptr);
        press(c.firstKey);
        ASSERT_TRUE(downTo(c.command));
        press(Qt::Key_F1);
        EXPECT_EQ(shownHelp(), helpPageOf(c.topic));
        EXPECT_TRUE(boxes.shown().empty()) << boxes.last().text;
        boxes.clear();
        while (QWidget* open = QApplication::activePopupWidget())
            open->close();
        QApplication::processEvents();
    }
}

TEST_F(MenuCommands, TheMenuEntryLookedAtIsTheHelpContext) {
    settings().theHelpFile = ZV_HELP_COLLECTION;
    QMenu* file = popup(QStringLiteral("&Datei"));
    ASSERT_NE(file, nullptr);
    // The user opens "&Datei" and moves onto an entry.
    const auto lookAt = [file](QAction* entry) {
        if (!file->isVisible())
            file->popup(QPoint(20, 20));
        QApplication::processEvents();
        file->setActiveAction(entry);
    };
    lookAt(item(file, kCmdPrint));
    EXPECT_EQ(helpState().helpContext, kCmdPrint);
    QTest::keyClick(file, Qt::Key_F1);
    EXPECT_EQ(shownHelp(), helpPageOf(26));

    QMenu* dataMenu = popup(kCmdDataNew);
    ASSERT_NE(dataMenu, nullptr);
    lookAt(dataMenu->menuAction());
    EXPECT_EQ(helpState().helpContext, kContextDataPopup);
    QTest::keyClick(file, Qt::Key_F1);
    EXPECT_EQ(shownHelp(), helpPageOf(19));

    lookAt(item(file, kCmdExit));
    file->hide(); // the menu closes
    QApplication::processEvents();
    EXPECT_EQ(helpState().helpContext, 0);

    // F1 outside a menu is the command "&Inhalt".
    helpQuit();
    QApplication::setActiveWindow(window.get());
    QTest::keyClick(window.get(), Qt::Key_F1);
    EXPECT_EQ(helpState().helpContext, kCmdHelpContents);
    EXPECT_EQ(shownHelp(), helpPageOf(2));
    EXPECT_TRUE(boxes.shown().empty());
    // The viewer closes with the program.
    closeWindow();
    EXPECT_EQ(helpViewer(), nullptr);
}
