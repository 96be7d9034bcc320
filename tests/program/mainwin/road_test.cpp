// A user's first road: start with no form, double-click three fields onto
// the empty page, type into them, save the form as .fsa and the data,
// close, and start again with both files.
#include <QScrollBar>

#include "main_window_fixture.h"
#include "menu_commands.h"

using namespace zorvan;

TEST_F(MainWindowFixture, TheFirstRoadFromNothingToSavedFormAndData) {
    const QPoint places[] = {{60, 80}, {60, 140}, {300, 80}};
    // "Straße 1" in Windows-1252; the escape ends before the "e".
    const char* const street = "Stra\xdf"
                               "e 1";
    const char* texts[] = {"Meier", street, "Hans"};
    for (int i = 0; i < 3; ++i) {
        doubleClick(places[i]);
        QTest::keyClicks(control(), QString::fromLatin1(texts[i]));
    }
    QApplication::processEvents();
    std::vector<Rect> rects;
    for (Field* field : fieldsOf(0))
        rects.push_back(fieldGetRect(field));
    ASSERT_EQ(rects.size(), 3u);
    EXPECT_EQ(window->formModified, 1);
    EXPECT_EQ(window->dataModified, 1);

    dialogs.choosePath(forms + "/anmeldung", 1); // "systemabhängig (*.fsa)"
    window->command(kCmdFormSaveAs);
    dialogs.choosePath(data + "/meier", 1);
    window->command(kCmdDataSaveAs);
    EXPECT_EQ(window->formModified, 0);
    EXPECT_EQ(window->dataModified, 0);
    EXPECT_TRUE(window->windowTitle().contains("anmeldung.fsa meier.dat"));
    closeWindow(); // nothing left to save: no dialog
    EXPECT_EQ(dialogs.shown().size(), 2u);
    EXPECT_TRUE(boxes.shown().empty());

    open({"anmeldung.fsa", "meier.dat"});
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(theForm.getName(), forms + "/anmeldung.fsa");
    const std::vector<Field*> fields = fieldsOf(0);
    ASSERT_EQ(fields.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(fieldGetRect(fields[static_cast<std::size_t>(i)]),
                  rects[static_cast<std::size_t>(i)]);
        EXPECT_STREQ(asTextField(fields[static_cast<std::size_t>(i)])->text, texts[i]);
    }
    EXPECT_EQ(window->formModified, 0);
    EXPECT_EQ(window->dataModified, 0);
}

// From a shell in another directory: "zorvan work/steuer.fsa work/meier.dat"
// opens the files that the shell's directory names, not names below the
// forms and data directories.
TEST_F(MainWindowFixture, AFormAndDataNamedFromAShellInAnotherDirectory) {
    doubleClick({60, 80});
    QTest::keyClicks(control(), "Meier");
    QApplication::processEvents();
    const std::string work = dir.file("work");
    std::filesystem::create_directory(work);
    dialogs.choosePath(work + "/steuer", 1);
    window->command(kCmdFormSaveAs);
    dialogs.choosePath(work + "/meier", 1);
    window->command(kCmdDataSaveAs);
    ASSERT_TRUE(std::filesystem::exists(work + "/steuer.fsa"));
    ASSERT_TRUE(std::filesystem::exists(work + "/meier.dat"));
    closeWindow();

    const CurrentDirectory shell(dir.path());
    open({"work/steuer.fsa", "work/meier.dat"});
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(theForm.getName(), work + "/steuer.fsa");
    EXPECT_EQ(theForm.getDName(), work + "/meier.dat");
    const std::vector<Field*> fields = fieldsOf(0);
    ASSERT_EQ(fields.size(), 1u);
    EXPECT_STREQ(asTextField(fields[0])->text, "Meier");
    EXPECT_TRUE(window->windowTitle().contains("steuer.fsa meier.dat"));
}
