// Laying out fields on the real main window: a double click makes a field,
// the right button drags it, the edit window's frame resizes it, Ctrl+arrow
// keys jump, Ctrl+Delete deletes, the font command restyles; field
// rectangles are checked in twips at 96 dpi (15 twips a pixel).
#include <QScrollBar>
#include <cstring>

#include "main_window_fixture.h"
#include "menu_commands.h"
#include "qt_font.h"

using namespace zorvan;

namespace {

// The expected rectangles are pixel counts times 15, which holds only at 96 dpi, where 1440 twips
// an inch / 96 = 15.
class FieldEditing : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so another resolution is
        // reported here once instead of as a row of wrong twip numbers.
        ASSERT_EQ(page()->logicalDpiX(), 96);
    }

    static Rect rectOf(Field* field) { return fieldGetRect(field); }
    // findChildren searches the whole tree below the parent and also returns hidden widgets, so a
    // field window that was only hidden and not destroyed still counts.
    static int textFieldWindows(QWidget* parent) {
        return static_cast<int>(parent->findChildren<TextFieldWindow*>().size());
    }
};

} // namespace

TEST_F(FieldEditing, ADoubleClickOnAnEmptyFormMakesALineOfTenCharacters) {
    doubleClick({100, 100});
    const std::vector<Field*> fields = fieldsOf(0);
    ASSERT_EQ(fields.size(), 1u);
    Field* field = fields[0];
    // The default font, Arial of 12 points, is 16 pixels on this screen.
    platform::LogFont arial;
    // A negative lfHeight gives the character height in pixels, here 12 points * 96 / 72 = 16.
    arial.lfHeight = -16;
    arial.lfWeight = 400;
    arial.setFaceName("Arial");
    const QFontMetrics metrics(platform::qFontOf(arial));
    const Rect r = rectOf(field);
    EXPECT_EQ(r.left, 1500);
    EXPECT_EQ(r.top, 1500);
    // The expected size comes from the metrics of the font Qt really picked, since the height and
    // average width depend on the fonts installed. The 270 +/- 30 below bounds it independently:
    // 16 to 20 pixels.
    EXPECT_EQ(r.bottom - r.top, platform::textMetricHeight(metrics) * 15);
    EXPECT_EQ(r.right - r.left, 10 * metrics.averageCharWidth() * 15);
    EXPECT_NEAR(r.bottom - r.top, 270, 30);
    // The field keeps its font height in points, so 12 points are -12 here, while the LogFont
    // above needs -16 pixels for the same font.
    EXPECT_EQ(asTextField(field)->logFont.lfHeight, -12);
    EXPECT_EQ(asTextField(field)->text, nullptr);
    // It is in editing at once, and current.
    EXPECT_NE(field->flags & CoreField::editing, 0);
    EXPECT_TRUE(editWindow()->isVisible());
    EXPECT_TRUE(hasFocusWithin(editWindow()));
    EXPECT_EQ(theFormEnv.edit, editWindow());
    EXPECT_EQ(theFormEnv.field, field);
    // The frame lies outside the field's rectangle: the window starts one frame width left of and
    // one frame height above pixel (100, 100), so that its inside begins on the field's corner.
    EXPECT_EQ(editWindow()->geometry().topLeft(),
              QPoint(100 - frameSizes().theWidthOfFrame, 100 - frameSizes().theHeightOfFrame));
    // Making a field changes the form, not the data; the two flags are kept apart.
    EXPECT_EQ(window->formModified, 1);
    EXPECT_EQ(window->dataModified, 0);
}

TEST_F(FieldEditing, ANewFieldTakesTheSizeAndFontOfTheFieldLastWorkedOn) {
    // 3 cm wide (1701 twips, 113.4 pixels), in Times New Roman of 14
    // points in dark red.
    QWidget* old = addField({1000, 1000, 2701, 1300}, "alt",
                            {"Times New Roman", 14, platform::rgb(128, 0, 0)});
    // The click makes the old field current and loads its font and color into theFormEnv, from
    // where the new field takes them. Without it the double click would have no field to follow.
    click(old);
    EXPECT_EQ(window->formModified, 0); // clicking marks nothing
    EXPECT_EQ(theFormEnv.color, platform::rgb(128, 0, 0));
    EXPECT_EQ(theFormEnv.logFont.lfHeight, -14);
    doubleClick({300, 300});
    const std::vector<Field*> fields = fieldsOf(0);
    ASSERT_EQ(fields.size(), 2u);
    const Rect made = rectOf(fields[1]);
    EXPECT_EQ(made.left, 4500);
    EXPECT_EQ(made.top, 4500);
    // The width goes through whole pixels: 1701 / 15 = 113.4 becomes 113, so the new field is 1695
    // twips wide, 6 less than its model. The height of 300 twips is exactly 20 pixels and stays.
    EXPECT_EQ(made.right - made.left, 113 * 15);
    EXPECT_EQ(made.bottom - made.top, 20 * 15);
    const TextField* text = asTextField(fields[1]);
    EXPECT_STREQ(text->logFont.lfFaceName, "Times New Roman");
    EXPECT_EQ(text->logFont.lfHeight, -14);
    EXPECT_EQ(text->color, platform::rgb(128, 0, 0));
    EXPECT_STREQ(asTextField(fields[0])->text, "alt"); // stored when editing moved on
}

TEST_F(FieldEditing, ADoubleClickOnAScrolledPageCountsFromThePagesCorner) {
    window->verticalBar()->setValue(2000);
    QApplication::processEvents();
    doubleClick({20, 20}); // window point (300, 300) twips
    const std::vector<Field*> fields = fieldsOf(0);
    ASSERT_EQ(fields.size(), 1u);
    EXPECT_EQ(rectOf(fields[0]).left, 300);
    // The scroll position is added in twips: 20 * 15 + 2000 = 2300. The page isn't scrolled
    // sideways, so the left edge stays at 300. The edit window is placed in view pixels and
    // therefore still sits at 20.
    EXPECT_EQ(rectOf(fields[0]).top, 2300);
    EXPECT_EQ(editWindow()->geometry().topLeft(),
              QPoint(20 - frameSizes().theWidthOfFrame, 20 - frameSizes().theHeightOfFrame));
}

TEST_F(FieldEditing, CtrlDownGoesToTheNearestFieldBelowAndCtrlUpFindsNone) {
    QWidget* start = addField(fieldRectAt(1000, 1000), "start");
    QWidget* below = addField(fieldRectAt(1000, 3000), "unten");
    // This field lies only 1000 twips lower than the start but 4000 to the side; the one straight
    // below, 2000 lower, must win. Comparing heights alone would pick the wrong field.
    addField(fieldRectAt(5000, 2000), "rechts");
    click(start);
    // With no field above, the jump changes nothing: the start field stays current and keeps the
    // focus.
    press(Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(theFormEnv.field, fieldOf(start));
    EXPECT_TRUE(hasFocusWithin(editWindow()));
    press(Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(theFormEnv.field, fieldOf(below));
    EXPECT_EQ(theFormEnv.edit, editWindow());
    EXPECT_NE(fieldOf(below)->flags & CoreField::editing, 0);
    EXPECT_EQ(control()->toPlainText(), "unten");
    EXPECT_TRUE(start->isVisible());
}

TEST_F(FieldEditing, AJumpToAFieldOutsideTheViewLeavesNoCurrentWindow) {
    // A window 500 pixels wide shows at most 7500 twips, so the field at 9000 is outside the view.
    open({}, QSize(500, 600));
    QWidget* start = addField(fieldRectAt(1000, 1000), "start");
    QWidget* far = addField(fieldRectAt(9000, 1000), "fern");
    ASSERT_FALSE(far->isVisible());
    click(start);
    press(Qt::Key_Right, Qt::ControlModifier);
    // The start field has left editing, but the target isn't in view to take it over, so there is
    // no edit window and the delete command is grayed.
    EXPECT_EQ(theFormEnv.edit, nullptr);
    EXPECT_EQ(fieldOf(far)->flags & CoreField::editing, 0);
    EXPECT_FALSE(far->isVisible());
    EXPECT_FALSE(window->commandEnabled(kCmdDeleteField));
    // The field worked on last stays the current field.
    EXPECT_EQ(theFormEnv.field, fieldOf(start));
}

TEST_F(FieldEditing, TheRightButtonDragsTheFieldPixelByPixel) {
    QWidget* field = addField({1500, 1500, 4500, 1800}, "x");
    click(field);
    const Rect before = rectOf(fieldOf(field));
    QWidget* viewport = control()->viewport();
    QTest::mousePress(viewport, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    // The press goes to the edit control, but from then on the page holds the mouse. The moves and
    // the release below are therefore sent to the page, with the pressed point mapped to its
    // coordinates.
    EXPECT_EQ(QWidget::mouseGrabber(), page());
    EXPECT_NE(fieldOf(field)->flags & CoreField::dragging, 0);
    const QPoint origin = viewport->mapTo(page(), QPoint(5, 5));
    const QRect frame = editWindow()->geometry();

    // 30 and 12 pixels are 450 and 180 twips; the field moves with its size unchanged, and the
    // edit window follows by the same pixels.
    QTest::mouseMove(page(), origin + QPoint(30, 12));
    const Rect moved = rectOf(fieldOf(field));
    EXPECT_EQ(moved.left, before.left + 450);
    EXPECT_EQ(moved.top, before.top + 180);
    EXPECT_EQ(moved.right - moved.left, before.right - before.left);
    EXPECT_EQ(editWindow()->geometry(), frame.translated(30, 12));
    EXPECT_EQ(window->formModified, 1);

    // Back where it started: the form stays marked.
    window->formModified = 0;
    // The flag was just cleared, so the 1 expected below comes from the way back itself. Marking
    // doesn't depend on the field ending up in a different place.
    QTest::mouseMove(page(), origin);
    QTest::mouseRelease(page(), Qt::RightButton, Qt::NoModifier, origin);
    QApplication::processEvents();
    EXPECT_EQ(rectOf(fieldOf(field)), before);
    EXPECT_EQ(window->formModified, 1);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    EXPECT_EQ(fieldOf(field)->flags & CoreField::dragging, 0);
    EXPECT_EQ(editWindow()->geometry(), frame);
}

TEST_F(FieldEditing, ResizingMarksTheFormButMovingToAnotherFieldDoesNot) {
    QWidget* first = addField({1500, 1500, 4500, 1800}, "eins");
    QWidget* second = addField({1500, 3007, 6000, 3600}, "zwei"); // not on whole pixels
    click(first);
    click(second);
    // Entering the second field trims its top from 3007 to 3000 twips (3007 / 15 = 200.5, cut to
    // 200 pixels). That adjustment must not count as a change by the user.
    EXPECT_EQ(window->formModified, 0);
    // The edit window took the second field's size in whole pixels.
    EXPECT_EQ(rectOf(fieldOf(second)), (Rect{1500, 3000, 6000, 3600}));

    // Dragging the frame's bottom-right corner by 20 x 10 pixels.
    QWidget* edit = editWindow();
    // Two pixels in from the outer corner is still on the frame, so the press starts a resize and
    // doesn't reach the text.
    const QPoint corner(edit->width() - 2, edit->height() - 2);
    QTest::mousePress(edit, Qt::LeftButton, Qt::NoModifier, corner);
    QTest::mouseMove(edit, corner + QPoint(20, 10));
    QTest::mouseRelease(edit, Qt::LeftButton, Qt::NoModifier, corner + QPoint(20, 10));
    QApplication::processEvents();
    // Only the right and bottom edges move: 6000 + 20 * 15 = 6300 and 3600 + 10 * 15 = 3750.
    EXPECT_EQ(rectOf(fieldOf(second)), (Rect{1500, 3000, 6300, 3750}));
    EXPECT_EQ(window->formModified, 1);
}

TEST_F(FieldEditing, ADeletedFieldLeavesNothingBehind) {
    doubleClick({100, 100});
    type("geheim");
    press(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_TRUE(fieldsOf(0).empty());
    EXPECT_EQ(textFieldWindows(page()), 0);
    EXPECT_EQ(theFormEnv.field, nullptr);
    EXPECT_EQ(theFormEnv.edit, nullptr);
    EXPECT_FALSE(editWindow()->isVisible());
    EXPECT_EQ(window->formModified, 1);

    // A new field in the same place must start without text, in the field as well as in the reused
    // edit control.
    doubleClick({100, 100});
    const std::vector<Field*> fields = fieldsOf(0);
    ASSERT_EQ(fields.size(), 1u);
    EXPECT_EQ(asTextField(fields[0])->text, nullptr);
    EXPECT_EQ(control()->toPlainText(), "");
    // The store is copied as a range of bytes, so zero bytes between texts don't end the search
    // early. The deleted text must be gone from the memory itself, not just unreachable.
    const std::string store(textStoreBegin(), textStoreTop());
    EXPECT_EQ(store.find("geheim"), std::string::npos);
}

TEST_F(FieldEditing, TheFontCommandWithoutACurrentFieldChangesOnlyNewFields) {
    QWidget* field = addField(fieldRectAt(1500, 1500), "x");
    platform::LogFont times; // as the dialog gives it: pixels of the screen
    times.lfHeight = -19;
    times.lfWeight = 700;
    times.setFaceName("Times New Roman");
    const platform::ColorRef red = platform::rgb(255, 0, 0);
    dialogs.chooseFont(times, red);
    window->command(kCmdFont);
    // 19 pixels * 72 / 96 = 14.25 points, kept as -14.
    EXPECT_EQ(theFormEnv.logFont.lfHeight, -14);
    EXPECT_STREQ(theFormEnv.logFont.lfFaceName, "Times New Roman");
    EXPECT_EQ(theFormEnv.color, red);
    EXPECT_EQ(asTextField(fieldOf(field))->logFont.lfHeight, -12);
    EXPECT_EQ(window->formModified, 0);

    // With a current field, the field and its edit window take it.
    click(field);
    times.lfHeight = -21; // 16 points
    dialogs.chooseFont(times, platform::rgb(0, 0, 255));
    window->command(kCmdFont);
    const TextField* text = asTextField(fieldOf(field));
    // 21 * 72 / 96 = 15.75 is rounded to 16; cutting it off would give 15. On the way back 16
    // points are 21.3 pixels, so the control below shows 21.
    EXPECT_EQ(text->logFont.lfHeight, -16);
    EXPECT_EQ(text->logFont.lfWeight, 700);
    EXPECT_EQ(text->color, platform::rgb(0, 0, 255));
    EXPECT_EQ(control()->font().family(), "Times New Roman");
    EXPECT_EQ(control()->font().pixelSize(), 21);
    EXPECT_EQ(control()->palette().color(QPalette::Text), QColor(0, 0, 255));
    EXPECT_EQ(window->formModified, 1);
    EXPECT_TRUE(hasFocusWithin(editWindow()));
}

TEST_F(FieldEditing, AFullPageOrAFullPoolMakesNoField) {
    // 132 fields on the first page, below the view.
    for (int i = 0; i < 132; ++i) {
        ::addField(theForm.curPage,
                   fieldRectAt(static_cast<std::int16_t>(100 * (i % 60)),
                               static_cast<std::int16_t>(15000 + 400 * (i / 60))),
                   nullptr, {}, page());
    }
    // The fields above start at 15000 twips, far below this point, so the double click lands on
    // empty form and only the page's limit can refuse it.
    doubleClick({100, 100});
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.last().text, "nicht mehr als 132 Felder auf einer Seite");
    EXPECT_EQ(fieldsOf(0).size(), 132u);
    // The refused field must not leave a window behind either.
    EXPECT_EQ(textFieldWindows(page()), 132);
    EXPECT_EQ(theFormEnv.edit, nullptr);
    EXPECT_EQ(window->formModified, 0);

    // 124 more on the second page fill the pool of 256.
    for (int i = 0; i < 124; ++i) {
        // 132 + 124 = 256. The second page stays below its own limit of 132, so the next refusal
        // can only come from the pool.
        ASSERT_NE(::addField(1, fieldRectAt(100, 15000), nullptr, {}, page()).field, nullptr);
    }
    window->command(kCmdNextPage);
    doubleClick({100, 100});
    // The boxes add up over the test; the first is still the one about the page.
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_EQ(boxes.last().text, "nicht mehr als 256 Felder");
    EXPECT_EQ(fieldsOf(1).size(), 124u);
    EXPECT_EQ(window->formModified, 0);
}
