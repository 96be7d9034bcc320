// "Felder &erkennen" on the real main window, and the compose dialog's
// "&Felder erkennen": the fields found on a generated scan become fields of
// the page, never twice, within the page's 132, the form marked changed,
// and a box says how many of which kind.
#include <QApplication>
#include <QCheckBox>
#include <algorithm>
#include <filesystem>
#include <sstream>

#include "batch_run.h"
#include "compose_support.h"
#include "main_window_fixture.h"
#include "menu_commands.h"
#include "scanned_form.h"
#include "string_ids.h"
#include "stringtable.h"

using namespace zorvan;

namespace {

constexpr int kMarginFields = 120; // fields that leave the page room for 12 more

class DetectFields : public MainWindowFixture {
protected:
    DetectFields() { openInSetUp = false; }

    void SetUp() override {
        MainWindowFixture::SetUp();
        scans = dir.file("scans");
        std::filesystem::create_directory(scans);
        formgen::Recipe recipe;
        recipe.dpi = 200;
        recipe.maxTurnDegrees = 0.5;
        truth = formgen::makeScannedForm(recipe, scans + "/seite1.png").truth;
        ASSERT_GT(truth.size(), 12u); // more than the room the test of the limit leaves
    }
    void TearDown() override {
        MainWindowFixture::TearDown();
        paperFormats() = PaperFormats{};
    }

    // The scan composed into the form `name` without a window.
    std::string composed(const char* name) const {
        const std::string form = dir.file(name);
        std::ostringstream out, err;
        BatchOptions options;
        options.mode = BatchMode::Compose;
        options.form = form;
        options.dataFiles = {scans + "/seite1.png"};
        EXPECT_EQ(runBatch(options, out, err), kExitDone) << err.str();
        return form;
    }

    // The boxes shown since the last look, their texts.
    std::vector<std::string> takeBoxes() {
        std::vector<std::string> texts;
        for (const auto& box : boxes.shown())
            texts.push_back(box.text);
        boxes.clear();
        return texts;
    }

    std::string scans;
    std::vector<formgen::TruthField> truth;
};

bool startsWith(const std::string& text, const std::string& start) {
    return text.compare(0, start.size(), start) == 0;
}

} // namespace

TEST_F(DetectFields, TheCommandAddsTheFieldsFoundOnceAndMarksTheForm) {
    open({composed("antrag.fpo")});
    ASSERT_NE(theForm.page(0)(), nullptr);
    EXPECT_TRUE(enabledWhenOpened(popup(kCmdUndo), kCmdDetectFields));
    EXPECT_EQ(window->formModified, 0);

    window->command(kCmdDetectFields);
    const std::vector<Field*> fields = fieldsOf(0);
    // The generator's truth is what the page holds; the detector's own
    // tests measure how much of it is found.
    EXPECT_GE(fields.size(), truth.size() * 9 / 10);
    EXPECT_LE(fields.size(), truth.size() * 11 / 10);
    EXPECT_EQ(window->formModified, 1);
    std::vector<std::string> texts = takeBoxes();
    ASSERT_EQ(texts.size(), 1u);
    const std::string count = std::to_string(fields.size());
    EXPECT_TRUE(startsWith(texts[0], "Felder erkannt: " + count + " gefunden, " + count +
                                         " neu angelegt (K\xE4stchen: "))
        << texts[0];
    EXPECT_EQ(boxes.shown().empty(), true);
    // The fields are ordinary fields, shown on the page, in the user's
    // default font (Arial of 12 points) or smaller where the room is small.
    for (Field* field : fields) {
        const TextField* text = asTextField(field);
        ASSERT_NE(text, nullptr);
        EXPECT_STREQ(text->logFont.lfFaceName, "Arial");
        EXPECT_LT(text->logFont.lfHeight, 0);
        EXPECT_GE(text->logFont.lfHeight, -12);
    }
    EXPECT_EQ(static_cast<int>(page()->findChildren<TextFieldWindow*>().size()),
              static_cast<int>(fields.size()));

    // Found again, each lies on its own field: nothing is added.
    window->formModified = 0;
    window->command(kCmdDetectFields);
    EXPECT_EQ(fieldsOf(0).size(), fields.size());
    EXPECT_EQ(window->formModified, 0);
    texts = takeBoxes();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], "Felder erkannt: " + count +
                            " gefunden; alle liegen schon auf Feldern der Seite, kein Feld kam "
                            "hinzu.");
}

TEST_F(DetectFields, APageWithLittleRoomTakesWhatFitsAndSaysWhatWasLeftOut) {
    open({composed("antrag.fpo")});
    // Small fields in the left margin, where the scan has nothing.
    for (int i = 0; i < kMarginFields; ++i)
        addField({0, static_cast<std::int16_t>(100 + 130 * i), 100,
                  static_cast<std::int16_t>(200 + 130 * i)});
    window->command(kCmdDetectFields);
    EXPECT_EQ(fieldsOf(0).size(), fieldStoreSlots);
    EXPECT_EQ(window->formModified, 1);
    const std::vector<std::string> texts = takeBoxes();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_TRUE(startsWith(texts[0], "Felder erkannt: ")) << texts[0];
    EXPECT_NE(texts[0].find(" gefunden, 12 neu angelegt ("), std::string::npos) << texts[0];
    const int leftOut = std::stoi(texts[0].substr(16)) - 12;
    EXPECT_EQ(texts[1], std::to_string(leftOut) +
                            " gefundene Felder wurden weggelassen: eine Seite hat h\xF6"
                            "chstens 132 Felder.");
    EXPECT_EQ(boxes.shown().size(), 0u);
}

TEST_F(DetectFields, PagesWithoutAScanToLookAtSaySo) {
    // A system-dependent form keeps only the screen's bitmap of its pages.
    open({composed("antrag.fsa")});
    ASSERT_NE(theForm.page(0)(), nullptr);
    ASSERT_TRUE(theForm.page(0)()->ddbOnly());
    window->command(kCmdDetectFields);
    EXPECT_TRUE(fieldsOf(0).empty());
    EXPECT_EQ(window->formModified, 0);
    EXPECT_EQ(boxes.last().text, loadString(kMsgDetectScreenOnly));
    EXPECT_EQ(boxes.last().icon, platform::BoxIcon::Exclamation);
    // The second page has no picture: the item is grayed.
    window->command(kCmdNextPage);
    EXPECT_FALSE(enabledWhenOpened(popup(kCmdUndo), kCmdDetectFields));
}

TEST_F(DetectFields, TheComposeDialogFindsTheFieldsOfTheNewPicturesWhenAsked) {
    platform::QtDialogSeam seam;
    platform::DialogSeam* previous = platform::installDialogSeam(&seam);
    std::filesystem::copy_file(scans + "/seite1.png", scans + "/seite2.png");
    open({});
    settings().theImageDir = scans;

    // Off by default: the new form's page gets its picture and no fields.
    whenShown([](ComposeDriver& ui) {
        EXPECT_FALSE(ui.control<QCheckBox>(kDetectFields)->isChecked());
        ui.pickFile("seite1.png");
        ui.click(kInsertImage);
        ui.click(platform::filepart::ok);
    });
    window->command(kCmdFormNew);
    QApplication::setActiveWindow(window.get());
    QApplication::processEvents();
    ASSERT_NE(theForm.page(0)(), nullptr);
    EXPECT_TRUE(fieldsOf(0).empty());
    EXPECT_TRUE(takeBoxes().empty());

    // Checked, for the changed form: only the page that received a new
    // picture gets fields.
    theForm.setFname(dir.file("antrag.fpo"));
    window->formModified = 0;
    whenShown([](ComposeDriver& ui) {
        ui.pickPage(1);
        ui.pickFile("seite2.png");
        ui.click(kInsertImage);
        ui.click(kDetectFields);
        EXPECT_TRUE(ui.control<QCheckBox>(kDetectFields)->isChecked());
        ui.click(platform::filepart::ok);
    });
    window->command(kCmdFormChange);
    QApplication::setActiveWindow(window.get());
    QApplication::processEvents();
    ASSERT_NE(theForm.page(1)(), nullptr);
    EXPECT_TRUE(fieldsOf(0).empty());
    const std::size_t found = fieldsOf(1).size();
    EXPECT_GE(found, truth.size() * 9 / 10);
    EXPECT_EQ(window->formModified, 1);
    const std::vector<std::string> texts = takeBoxes();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_TRUE(startsWith(texts[0], "Felder erkannt: " + std::to_string(found) + " gefunden, "))
        << texts[0];

    // A new form: its fields go with the dialog, those found on its new
    // pictures come after them.
    window->formModified = 0;
    window->dataModified = 0;
    whenShown([](ComposeDriver& ui) {
        ui.pickFile("seite1.png");
        ui.click(kInsertImage);
        ui.click(kDetectFields);
        ui.click(platform::filepart::ok);
    });
    window->command(kCmdFormNew);
    QApplication::setActiveWindow(window.get());
    QApplication::processEvents();
    EXPECT_EQ(fieldsOf(0).size(), found);
    EXPECT_TRUE(fieldsOf(1).empty());
    EXPECT_EQ(window->formModified, 1);
    EXPECT_EQ(takeBoxes().size(), 1u);

    // The next opening starts unchecked again.
    whenShown([](ComposeDriver& ui) {
        EXPECT_FALSE(ui.control<QCheckBox>(kDetectFields)->isChecked());
        ui.click(platform::filepart::cancel);
    });
    window->command(kCmdFormChange);
    QApplication::processEvents();
    platform::installDialogSeam(previous);
}
