// A user's first road: start with no form, double-click three fields onto
// the empty page, type into them, save the form as .fsa and the data,
// close, and start again with both files.
#include <QScrollBar>

#include "main_window_fixture.h"
#include "menu_commands.h"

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
