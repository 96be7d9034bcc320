// The form document without windows: no application, no widgets, no field
// windows. The example form and its data are read, and a system-dependent
// form file is bound to the display it was written under.
#include <gtest/gtest.h>

#include <string>

#include "device.h"
#include "fieldsto.h"
#include "formular.h"
#include "image.h"
#include "progress.h"
#include "scripted_messages.h"
#include "temp_dir.h"

using namespace zorvan;

namespace {

int firstFieldText(Field* field, QWidget* window, void* data) {
    EXPECT_EQ(window, nullptr);
    *static_cast<std::string*>(data) = asTextField(field)->text ? asTextField(field)->text : "";
    return 1; // the first one is enough
}

class DocumentWithoutWindows : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(fieldInitMem(), 0);
        ASSERT_EQ(textFieldInitMem(), 0);
    }
    void TearDown() override { theForm.clear(); }

    const std::string examples = std::string(ZV_SOURCE_DIR) + "/examples";
    platform::ScriptedMessages boxes;
    NoFieldWindows windows;
    SilentProgress quiet;
};

} // namespace

TEST_F(DocumentWithoutWindows, ReadsTheExampleFormAndItsData) {
    theForm.setFname(examples + "/antrag.fpo");
    ASSERT_EQ(theForm.read(windows, Device(), "any display", quiet), 0);
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_GT(countField(theForm.store(0)), 0);
    ASSERT_NE(theForm.page(0)(), nullptr); // the scan, fitted to the device given
    EXPECT_NE(theForm.page(0)()->getHdc(), nullptr);

    theForm.setDname(examples + "/antrag.dat");
    ASSERT_EQ(theForm.readData(), 0);
    std::string text;
    mapToAllField(theForm.store(0), nullptr, firstFieldText, nullptr, &text);
    EXPECT_EQ(text, "Meier");
}

TEST_F(DocumentWithoutWindows, ASystemDependentFileIsReadOnlyUnderItsDisplay) {
    theForm.setFname(examples + "/antrag.fpo");
    ASSERT_EQ(theForm.read(windows, Device(), "any display", quiet), 0);
    TempDir dir;
    theForm.setFname(dir.file("antrag.fsa"));
    ASSERT_EQ(theForm.write("Bildschirm A", quiet), 0);

    ASSERT_EQ(theForm.read(windows, Device(), "Bildschirm A", quiet), 0);
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_GT(countField(theForm.store(0)), 0);

    EXPECT_EQ(theForm.read(windows, Device(), "Bildschirm B", quiet), -1);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_NE(boxes.last().text.find("Bildschirm A"), std::string::npos);
    EXPECT_NE(boxes.last().text.find("Bildschirm B"), std::string::npos);
}
