// The rules of working on a form, without windows: menu items enabled by
// state, the modified marks and the save prompt, the geometry of new and
// dragged fields, and the search for the nearest field in a direction.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "document_marks.h"
#include "field_geometry.h"
#include "field_search.h"
#include "menu_commands.h"
#include "menu_state.h"
#include "scripted_messages.h"
#include "text_fields.h"

using namespace zorvan;

using platform::DevicePoint;
using platform::DeviceRect;
using platform::Rect;

TEST(MenuRules, ItemsFollowTheState) {
    const MenuState none;
    MenuState editing;
    editing.currentWindow = true;
    MenuState busy = editing;
    busy.canUndo = busy.selection = busy.clipboardText = true;
    MenuState clipboardOnly; // text on the clipboard but no current field
    clipboardOnly.clipboardText = true;
    MenuState named;
    named.formNamed = true;
    MenuState grid;
    grid.grid = true;

    struct Case {
        int command;
        const MenuState& state;
        bool enabled;
    };
    const Case cases[] = {
        // The upper part of "&Bearbeiten" without a current field.
        {kCmdUndo, none, false},
        {kCmdCut, none, false},
        {kCmdCopy, none, false},
        {kCmdPaste, clipboardOnly, false},
        {kCmdDelete, none, false},
        {kCmdDeleteField, none, false},
        // With one, an empty selection and nothing to undo.
        {kCmdUndo, editing, false},
        {kCmdCut, editing, false},
        {kCmdCopy, editing, false},
        {kCmdPaste, editing, false},
        {kCmdDelete, editing, true},
        {kCmdDeleteField, editing, true},
        {kCmdUndo, busy, true},
        {kCmdCut, busy, true},
        {kCmdCopy, busy, true},
        {kCmdPaste, busy, true},
        // Never grayed.
        {kCmdFont, none, true},
        {kCmdNextPage, none, true},
        {kCmdPreviousPage, none, true},
        {kCmdFormSaveAs, none, true},
        {kCmdFieldBelow, none, true},
        // Until the form has a file name.
        {kCmdFormChange, none, false},
        {kCmdFormSave, none, false},
        {kCmdFormChange, named, true},
        {kCmdFormSave, named, true},
        // The grid's own state.
        {kCmdGridOn, none, true},
        {kCmdGridOff, none, false},
        {kCmdGridOn, grid, false},
        {kCmdGridOff, grid, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(menuItemEnabled(c.command, c.state), c.enabled) << c.command;
}

TEST(Marks, EachEventSetsOrClearsItsMark) {
    struct Case {
        MarkEvent event;
        short form; // after the event, from both marks set and from both clear
        short data;
    };
    const Case cases[] = {
        {MarkEvent::FormMade, 1, -1},     {MarkEvent::PrinterSetupChanged, 1, -1},
        {MarkEvent::FieldChanged, 1, -1}, {MarkEvent::FormChosen, 0, -1},
        {MarkEvent::FormWritten, 0, -1},  {MarkEvent::TextChanged, -1, 1},
        {MarkEvent::DataEmptied, -1, 0},  {MarkEvent::DataChosen, -1, 0},
        {MarkEvent::DataWritten, -1, 0},
    };
    for (const Case& c : cases) {
        for (short before : {0, 1}) {
            DocumentMarks marks{before, before};
            noteMark(marks, c.event);
            // -1: the event leaves that mark alone.
            EXPECT_EQ(marks.formModified, c.form < 0 ? before : c.form);
            EXPECT_EQ(marks.dataModified, c.data < 0 ? before : c.data);
        }
    }
}

namespace {

// Save steps that answer from a script and note what was done.
class ScriptedSteps final : public SaveSteps {
public:
    std::deque<int> formDialogs, dataDialogs; // 1 confirms; none left cancels
    std::deque<int> formWrites, dataWrites;   // 0 succeeds; none left succeeds
    std::vector<std::string> done;

    int saveFormDialog() override { return next(formDialogs, "form dialog", 0); }
    int writeForm() override { return next(formWrites, "write form", 0); }
    int saveDataDialog() override { return next(dataDialogs, "data dialog", 0); }
    int writeData() override { return next(dataWrites, "write data", 0); }
    void setTitle() override { done.push_back("title"); }

private:
    int next(std::deque<int>& answers, const char* what, int otherwise) {
        done.push_back(what);
        if (answers.empty())
            return otherwise;
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

using Steps = std::vector<std::string>;

} // namespace

TEST(SavePrompt, OnlyTheChangedPartsAreOffered) {
    ScriptedSteps steps;
    DocumentMarks clean;
    askSave(clean, steps);
    EXPECT_TRUE(steps.done.empty());

    DocumentMarks data{0, 1};
    steps.dataDialogs = {1};
    const SaveOutcome outcome = askSave(data, steps);
    EXPECT_EQ(steps.done, (Steps{"data dialog", "write data", "title"}));
    EXPECT_EQ(data.dataModified, 0);
    EXPECT_TRUE(outcome.goOn);
    EXPECT_EQ(outcome.dropped.dataModified, 0);
}

TEST(SavePrompt, CancellingTheFormStillOffersTheData) {
    // The data are offered and saved; or cancelled too, and both dropped.
    struct Case {
        std::deque<int> dataDialogs;
        Steps done;
        short dataDropped;
    };
    const Case cases[] = {
        {{1}, {"form dialog", "data dialog", "write data", "title"}, 0},
        {{}, {"form dialog", "data dialog"}, 1},
    };
    for (const Case& c : cases) {
        ScriptedSteps steps;
        steps.dataDialogs = c.dataDialogs;
        DocumentMarks both{1, 1};
        const SaveOutcome outcome = askSave(both, steps);
        EXPECT_EQ(steps.done, c.done);
        EXPECT_EQ(both.formModified, 0);
        EXPECT_EQ(both.dataModified, 0);
        EXPECT_TRUE(outcome.goOn);
        EXPECT_EQ(outcome.dropped.formModified, 1);
        EXPECT_EQ(outcome.dropped.dataModified, c.dataDropped);
    }
}

TEST(SavePrompt, ASavedFormStillOffersTheData) {
    ScriptedSteps steps;
    steps.formDialogs = {1};
    DocumentMarks both{1, 1};
    const SaveOutcome outcome = askSave(both, steps);
    EXPECT_EQ(steps.done, (Steps{"form dialog", "write form", "title", "data dialog"}));
    EXPECT_EQ(both.dataModified, 0);
    EXPECT_TRUE(outcome.goOn);
    EXPECT_EQ(outcome.dropped.formModified, 0);
    EXPECT_EQ(outcome.dropped.dataModified, 1);
}

TEST(SavePrompt, AFailedWriteKeepsItsMarkAndStopsTheCaller) {
    struct Case {
        std::deque<int> formWrites, dataWrites;
        Steps done;
        DocumentMarks after;
    };
    const Case cases[] = {
        // The form cannot be written: the data are not even offered.
        {{-1}, {}, {"form dialog", "write form", "title"}, {1, 1}},
        // The form was written, the data cannot be.
        {{0},
         {-1},
         {"form dialog", "write form", "title", "data dialog", "write data", "title"},
         {0, 1}},
    };
    for (const Case& c : cases) {
        ScriptedSteps steps;
        steps.formDialogs = {1};
        steps.dataDialogs = {1};
        steps.formWrites = c.formWrites;
        steps.dataWrites = c.dataWrites;
        DocumentMarks both{1, 1};
        const SaveOutcome outcome = askSave(both, steps);
        EXPECT_FALSE(outcome.goOn);
        EXPECT_EQ(steps.done, c.done);
        EXPECT_EQ(both.formModified, c.after.formModified);
        EXPECT_EQ(both.dataModified, c.after.dataModified);
    }
}

TEST(FieldGeometry, SizesInWholePixels) {
    const platform::TwipsMapping screen{96, 96};
    // 3 cm = 1701 twips = 113.4 pixels: 113 pixels, 1695 twips.
    EXPECT_EQ(wholePixelSize({1000, 1000, 2701, 1300}, screen), (FieldSize{1695, 300}));
    // Ten average characters of 7 pixels, a line of 18 pixels.
    EXPECT_EQ(fieldSizeFromMetrics(18, 7, screen), (FieldSize{1050, 270}));
    EXPECT_EQ(fieldSizeFromMetrics(18, 7, {120, 144}), (FieldSize{840, 180}));
}

TEST(FieldGeometry, ANewFieldStartsAtTheClick) {
    EXPECT_EQ(newFieldRect({300, 300}, {1050, 270}), (Rect{300, 300, 1350, 570}));
    // An extent that a field rectangle cannot hold comes out negative.
    EXPECT_FALSE(newFieldRect({30000, 300}, {3000, 270}).has_value());
    EXPECT_FALSE(newFieldRect({300, 300}, {-1, 270}).has_value());
    EXPECT_EQ(offsetRect({300, 300, 1350, 570}, {0, 2000}), (Rect{300, 2300, 1350, 2570}));
}

TEST(FieldGeometry, ADragMovesTheFrameByTheMouseAndTheFieldWithIt) {
    const platform::TwipsMapping screen{96, 96};
    const FrameSize frame{4, 4};
    // A field at pixels (100, 40)-(200, 60) of a page scrolled by 150 twips.
    const Rect field{1500, 750, 3000, 1050};
    const DragStep step = dragStep(field, {0, 150}, {7, -3}, screen, frame);
    EXPECT_EQ(step.from, (DeviceRect{96, 36, 204, 64}));
    EXPECT_EQ(step.to, (DeviceRect{103, 33, 211, 61}));
    EXPECT_EQ(step.field, (Rect{1605, 705, 3105, 1005}));
    // Read back from the frame, the field is where it was.
    EXPECT_EQ(fieldRectFromFrame(step.from, {0, 150}, screen, frame), field);
    // Near the client area's edge the frame grows to the right and down
    // instead; reading it back moves the field by the frame.
    const DragStep edge = dragStep({0, 0, 1500, 300}, {0, 0}, {0, 0}, screen, frame);
    EXPECT_EQ(edge.from, (DeviceRect{0, 0, 108, 28}));
    EXPECT_EQ(edge.field, (Rect{60, 60, 1560, 360}));
}

namespace {

class NearestField : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(fieldInitMem(), 0); }
    void TearDown() override { fieldDeleteMem(); }

    // Looks at `candidates` in their order from the field at `start`; the
    // index of the one found, or -1.
    int search(unsigned direction, Rect start, const std::vector<Rect>& candidates) {
        TextField* from = makeTextField(start, nullptr);
        std::vector<Field*> fields;
        for (const Rect& r : candidates)
            fields.push_back(makeTextField(r, nullptr));
        DirPar par(direction, from);
        // The traversal visits the starting field too, in its place.
        nearestInDirection(from, nullptr, &par);
        for (Field* f : fields)
            EXPECT_EQ(nearestInDirection(f, reinterpret_cast<QWidget*>(f), &par), 0);
        int found = -1;
        for (std::size_t i = 0; i < fields.size(); ++i)
            if (par.found == fields[i]) {
                found = static_cast<int>(i);
                EXPECT_EQ(par.window, reinterpret_cast<QWidget*>(fields[i]));
            }
        fieldDestroy(from);
        for (Field* f : fields)
            fieldDestroy(f);
        return found;
    }
    platform::ScriptedMessages boxes;
};

} // namespace

TEST_F(NearestField, TheNearestTopLeftCornerInTheDirectionWins) {
    const Rect start = fieldRectAt(1000, 1000);
    const std::vector<Rect> others{fieldRectAt(1000, 3000), fieldRectAt(5000, 2000)};
    EXPECT_EQ(search(kCmdFieldBelow, start, others), 0); // 2000 against about 4123
    EXPECT_EQ(search(kCmdFieldAbove, start, others), -1);
    EXPECT_EQ(search(kCmdFieldRight, start, others), 1);
    EXPECT_EQ(search(kCmdFieldLeft, start, others), -1);
    // A field far to the side but one twip higher lies above.
    EXPECT_EQ(search(kCmdFieldAbove, start, {fieldRectAt(9000, 999)}), 0);
    // The same corner on the direction's axis is in no direction.
    EXPECT_EQ(search(kCmdFieldBelow, start, {fieldRectAt(3000, 1000)}), -1);
}

TEST_F(NearestField, OnEqualDistancesTheEarlierFieldStays) {
    const Rect start = fieldRectAt(3000, 3000);
    // Both 2000 twips away below: straight down, and 1200 across and 1600 down.
    const Rect straight = fieldRectAt(3000, 5000);
    const Rect aside = fieldRectAt(4200, 4600);
    EXPECT_EQ(search(kCmdFieldBelow, start, {straight, aside}), 0);
    EXPECT_EQ(search(kCmdFieldBelow, start, {aside, straight}), 0);
    // Distances are cut to whole twips before they are compared.
    EXPECT_EQ(directionDistance(kCmdFieldBelow, 1, -1), 1);
    EXPECT_EQ(directionDistance(kCmdFieldRight, -3, 4), 5);
    EXPECT_FALSE(directionDistance(999, -3, 4).has_value());
}
