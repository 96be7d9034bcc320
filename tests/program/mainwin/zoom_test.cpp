// The zoom of the main window, driven as the user does: "&Ansicht", its
// accelerators and Ctrl with the wheel; fields made, typed and printed at
// a zoom; the example form and its data saved after zooming; the zoom kept
// in Zorvan.ini. With ZV_SHOT_DIR set, the example is saved there as PNG
// pictures at 50, 100 and 200 %.
#include <QImage>
#include <QScreen>
#include <QScrollBar>
#include <QWheelEvent>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "field_print.h"
#include "main_window_fixture.h"
#include "menu_commands.h"
#include "page_picture.h"
#include "profile_file.h"
#include "settings.h"
#include "twips_painter.h"
#include "view_zoom.h"

using namespace zorvan;

namespace {

// The whole file, read in binary so that line ends count too. A file that cannot be opened gives
// an empty string, and two of those compare equal; the reference files are therefore checked for
// content before other files are compared with them.
std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The left- and rightmost dark pixels in rows `top` to `bottom`.
std::pair<int, int> darkSpan(const QImage& image, int top, int bottom) {
    // With no dark pixel found the result is {width, -1}, a span of negative length that no
    // expected measure can match.
    int left = image.width();
    int right = -1;
    // The band is cut to the image, so callers may ask for rows beyond its edges. A grey value
    // below 100 of 255 counts as dark.
    for (int y = std::max(top, 0); y <= std::min(bottom, image.height() - 1); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 100) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return {left, right};
}

// The tests set a zoom by its menu command, key or wheel and read it back as the resolution of the
// window's view mapping: 96 dpi is true size, so 150 % reads as 144.
class Zoom : public MainWindowFixture {
protected:
    // The example form with its data, from the examples, in a window of
    // `size`.
    void openExample(QSize size = QSize(900, 1000)) {
        const std::string examples = std::string(ZV_SOURCE_DIR) + "/examples";
        // Written before the window is opened, which finds the two bare file names through these
        // directories. The key's sharp s is one byte, and the literal is split after it because
        // the hex escape would otherwise take in the "e".
        dir.writeText("Zorvan.ini", "[Zorvan]\nFormulare=" + examples + "\nDaten=" + examples +
                                        "\nMa\xdf"
                                        "e=" +
                                        examples + "/beispiel.par\n");
        open({"antrag.fpo", "antrag.dat"}, size);
        ASSERT_TRUE(boxes.shown().empty()) << boxes.last().text;
    }
    int dpi() const { return window->viewMapping().logPixelsX; }
    void zoomTo(int command) {
        window->command(command);
        // Events still queued after the command, such as layout and painting, are handled before a
        // test measures anything.
        QApplication::processEvents();
    }
    // Does nothing unless ZV_SHOT_DIR is set, so a normal run writes no pictures.
    void shoot(const char* name) {
        const char* shots = std::getenv("ZV_SHOT_DIR");
        if (!shots)
            return;
        page()->repaint();
        window->grab().save(QString::fromLocal8Bit(shots) + "/" + name + ".png");
    }
};

} // namespace

TEST_F(Zoom, TheViewMenuComesAfterTheEditMenuWithItsLevels) {
    // The size is checked first because entries 1 and 2 are used without a further test.
    const QList<QAction*> bar = window->menuBar()->actions();
    ASSERT_GE(bar.size(), 3);
    EXPECT_EQ(bar[1]->text(), "&Bearbeiten");
    EXPECT_EQ(bar[2]->text(), "&Ansicht");
    QMenu* view = bar[2]->menu();
    ASSERT_NE(view, nullptr);
    // The texts are UTF-8, hence two escapes for each special letter and fromUtf8 in the
    // comparison.
    const struct {
        int command;
        const char* text;
    } items[] = {
        {kCmdZoom50, "50 %"},
        {kCmdZoom75, "75 %"},
        {kCmdZoom100, "&100 % (wahre Gr\xc3\xb6\xc3\x9f"
                      "e)"},
        {kCmdZoom150, "150 %"},
        {kCmdZoom200, "200 %"},
        {kCmdZoomWholePage, "Ganze &Seite"},
        {kCmdZoomPageWidth, "Seiten&breite"},
    };
    for (const auto& expected : items) {
        QAction* action = item(view, expected.command);
        ASSERT_NE(action, nullptr) << expected.text;
        EXPECT_EQ(action->text(), QString::fromUtf8(expected.text));
        EXPECT_TRUE(enabledWhenOpened(view, expected.command));
    }
    if (const char* shots = std::getenv("ZV_SHOT_DIR")) {
        view->popup(window->mapToGlobal(QPoint(120, 20)));
        QTest::qWait(200);
        // An open menu is a window of its own and would be missing from a grab of the main window;
        // so the screen is taken and cut to the window's frame.
        QGuiApplication::primaryScreen()
            ->grabWindow(0)
            .copy(window->frameGeometry())
            .save(QString::fromLocal8Bit(shots) + "/menu-ansicht.png");
        view->hide();
    }
}

TEST_F(Zoom, LevelsGiveTheirResolutionAndTheAcceleratorsStep) {
    // 100 % stands last on purpose: the accelerators below step on from 96 dpi.
    const struct {
        int command;
        int dpi;
    } levels[] = {{kCmdZoom50, 48},
                  {kCmdZoom75, 72},
                  {kCmdZoom150, 144},
                  {kCmdZoom200, 192},
                  {kCmdZoom100, 96}};
    for (const auto& level : levels) {
        zoomTo(level.command);
        EXPECT_EQ(dpi(), level.dpi) << level.command;
    }
    // Ctrl++ and Ctrl+- step through the levels wherever the focus is (the
    // edit window too), Ctrl+0 comes back to true size.
    doubleClick({100, 100});
    ASSERT_TRUE(control()->hasFocus());
    press(Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(dpi(), 144);
    // The first of these two presses reaches 192, the second finds no higher level and must leave
    // it there.
    press(Qt::Key_Plus, Qt::ControlModifier);
    press(Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(dpi(), 192);
    press(Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(dpi(), 144);
    press(Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(dpi(), 96);
    // From 96 the three presses give 72, 48 and again 48, the lowest level.
    press(Qt::Key_Minus, Qt::ControlModifier);
    press(Qt::Key_Minus, Qt::ControlModifier);
    press(Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(dpi(), 48);
}

TEST_F(Zoom, CtrlWithTheWheelZoomsAndTheWheelAloneDoesNot) {
    // A delta of 120 is one notch of the wheel, and one notch is one level.
    const auto wheel = [&](int delta, Qt::KeyboardModifiers modifiers) {
        QWheelEvent event(QPointF(50, 50), page()->mapToGlobal(QPointF(50, 50)), QPoint(),
                          QPoint(0, delta), Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(page(), &event);
        QApplication::processEvents();
    };
    wheel(120, Qt::ControlModifier);
    EXPECT_EQ(dpi(), 144);
    // Two notches in one event are two levels: 144 to 96 to 72.
    wheel(-240, Qt::ControlModifier);
    EXPECT_EQ(dpi(), 72);
    // A fine wheel: three eighths of a notch do nothing, the rest does.
    wheel(45, Qt::ControlModifier);
    EXPECT_EQ(dpi(), 72);
    // 75 alone is less than a notch. Only together with the 45 kept from the event before does it
    // make 120 and one level, 72 to 96.
    wheel(75, Qt::ControlModifier);
    EXPECT_EQ(dpi(), 96);
    wheel(120, Qt::NoModifier);
    EXPECT_EQ(dpi(), 96);
}

TEST_F(Zoom, FieldsMadeAtAnyLevelAreStoredAsAtTrueSize) {
    // The same places of the paper: pixel p at 100 % is 2p at 200 % and
    // p / 2 at 50 %.
    const QPoint places[] = {{100, 100}, {250, 204}, {36, 280}};
    std::vector<platform::Rect> atTrueSize;
    for (const QPoint& p : places) {
        doubleClick(p);
        // theFormEnv.field is the field the double-click has just made; its rectangle is in twips
        // and serves as the reference for the other zooms.
        atTrueSize.push_back(fieldGetRect(theFormEnv.field));
    }
    dialogs.choosePath(forms + "/wahr", 1);
    window->command(kCmdFormSaveAs);
    const std::string trueSizeForm = bytesOf(forms + "/wahr.fsa");
    ASSERT_FALSE(trueSizeForm.empty());

    for (const int command : {kCmdZoom200, kCmdZoom50}) {
        dialogs.clear();
        open({});
        // Set after opening, because a new window takes over the zoom kept in the settings file.
        zoomTo(command);
        const int factor = command == kCmdZoom200 ? 2 : 1;
        std::size_t i = 0;
        for (const QPoint& p : places) {
            // The point (250, 204) becomes (500, 408) at 200 % and (125, 102) at 50 %. All
            // coordinates in `places` are even, so halving loses nothing.
            const QPoint at = factor == 2 ? p * 2 : QPoint(p.x() / 2, p.y() / 2);
            doubleClick(at);
            EXPECT_EQ(fieldGetRect(theFormEnv.field), atTrueSize[i]) << command << " " << i;
            ++i;
        }
        const std::string name = forms + "/zoom" + std::to_string(command);
        dialogs.choosePath(name, 1);
        window->command(kCmdFormSaveAs);
        // Equal bytes of the whole file, not just equal rectangles: nothing of the zoom may get
        // into a saved form.
        EXPECT_EQ(bytesOf(name + ".fsa"), trueSizeForm) << command;

        // Read back at true size: the same twips, the same pixels.
        dialogs.clear();
        // Here the zoom comes before opening: the choice is kept in the settings, so the window
        // that reads the form starts at true size.
        zoomTo(kCmdZoom100);
        open({name + ".fsa"});
        const std::vector<Field*> fields = fieldsOf(0);
        ASSERT_EQ(fields.size(), atTrueSize.size());
        for (std::size_t k = 0; k < fields.size(); ++k)
            EXPECT_EQ(fieldGetRect(fields[k]), atTrueSize[k]);
    }
}

TEST_F(Zoom, AFieldMovedAtAZoomLandsOnTheGridOfTrueSize) {
    zoomTo(kCmdZoom200);
    doubleClick({200, 200});
    const platform::Rect made = fieldGetRect(theFormEnv.field);
    // Dragged 61 pixels right and 31 down at 200 %: 30.5 and 15.5 pixels at
    // 100 %.
    QWidget* edit = editWindow();
    // The right button drags the field. The press goes to the edit control, the move and the
    // release to the page, so the point is first mapped into the page's coordinates.
    QTest::mousePress(control()->viewport(), Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    QApplication::processEvents();
    const QPoint start = control()->viewport()->mapTo(page(), QPoint(5, 5));
    // A move names no button of its own and lists the right one as held; the release below names
    // it and lists none.
    QMouseEvent move(QEvent::MouseMove, QPointF(start + QPoint(61, 31)),
                     page()->mapToGlobal(QPointF(start + QPoint(61, 31))), Qt::NoButton,
                     Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(page(), &move);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(start + QPoint(61, 31)),
                        page()->mapToGlobal(QPointF(start + QPoint(61, 31))), Qt::RightButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(page(), &release);
    QApplication::processEvents();
    ASSERT_TRUE(edit);
    const platform::Rect moved = fieldGetRect(theFormEnv.field);
    // One pixel at 96 dpi is 1440 / 96 = 15 twips, so multiples of 15 lie on the grid of true
    // size.
    EXPECT_EQ(moved.left % 15, 0);
    EXPECT_EQ(moved.top % 15, 0);
    // At 192 dpi a pixel is 7.5 twips: 61 pixels are 457.5, which is no multiple of 15. Landing on
    // the grid may therefore differ from the drag by up to one step.
    EXPECT_LE(std::abs(moved.left - made.left - 61 * 15 / 2), 15);
    EXPECT_LE(std::abs(moved.top - made.top - 31 * 15 / 2), 15);
    // A move shifts all four edges alike; width and height must stay exact, without tolerance.
    EXPECT_EQ(moved.right - moved.left, made.right - made.left);
    EXPECT_EQ(moved.bottom - moved.top, made.bottom - made.top);
}

TEST_F(Zoom, AFieldResizedAt75PercentKeepsTheEdgesNotMoved) {
    zoomTo(kCmdZoom75);
    // 45 twips are 2.25 pixels at 75 %: clicking the field keeps them.
    QWidget* field = addField({1545, 3045, 6045, 3645}, "zwei");
    click(field);
    EXPECT_EQ(fieldGetRect(fieldOf(field)), (platform::Rect{1545, 3045, 6045, 3645}));
    EXPECT_EQ(window->formModified, 0);
    // The frame's bottom-right corner dragged by 20 x 10 pixels: 400 x 200
    // twips, on the grid of true size; the top-left corner stays.
    QWidget* edit = editWindow();
    // Two pixels inside the window's corner, where the press takes hold of the frame.
    const QPoint corner(edit->width() - 2, edit->height() - 2);
    QTest::mousePress(edit, Qt::LeftButton, Qt::NoModifier, corner);
    QTest::mouseMove(edit, corner + QPoint(20, 10));
    QTest::mouseRelease(edit, Qt::LeftButton, Qt::NoModifier, corner + QPoint(20, 10));
    QApplication::processEvents();
    const platform::Rect resized = fieldGetRect(fieldOf(field));
    // The edges not dragged are compared exactly: 1545 and 3045 must survive although neither is a
    // whole pixel at this zoom.
    EXPECT_EQ(resized.left, 1545);
    EXPECT_EQ(resized.top, 3045);
    EXPECT_EQ(resized.right % 15, 0);
    EXPECT_EQ(resized.bottom % 15, 0);
    EXPECT_LE(std::abs(resized.right - (6045 + 400)), 15);
    EXPECT_LE(std::abs(resized.bottom - (3645 + 200)), 15);
    EXPECT_EQ(window->formModified, 1);
}

TEST_F(Zoom, CtrlDownAt200PercentGoesToTheFieldBelowAsAtTrueSize) {
    zoomTo(kCmdZoom200);
    QWidget* start = addField({300, 300, 2000, 600}, "start");
    QWidget* below = addField({300, 1500, 2000, 1800}, "unten");
    // This field starts nearer to "start" in height, 900 against 1500, but shares no column with
    // it: its left edge at 2500 is beyond 2000. Ctrl+Down must pass it by.
    addField({2500, 900, 4000, 1200}, "rechts");
    click(start);
    // The field windows at 200 %: twice the pixels of true size.
    const auto at200 = [](int twips) { return platform::twipsToPixels(twips, 192); };
    // 300 twips are 40 pixels at 192 dpi and 1500 are 200. The field's window is larger than the
    // field by one border on each side, and the border itself does not grow with the zoom.
    EXPECT_EQ(below->geometry(),
              QRect(at200(300) - frameSizes().theWidthOfBorder,
                    at200(1500) - frameSizes().theHeightOfBorder,
                    at200(2000) - at200(300) + 2 * frameSizes().theWidthOfBorder,
                    at200(1800) - at200(1500) + 2 * frameSizes().theHeightOfBorder));
    press(Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(theFormEnv.field, fieldOf(below));
    EXPECT_EQ(control()->toPlainText(), "unten");
    // The edit window lies around the field at 200 %.
    EXPECT_EQ(editWindow()->geometry().topLeft(),
              QPoint(40 - frameSizes().theWidthOfFrame, 200 - frameSizes().theHeightOfFrame));
}

TEST_F(Zoom, TheViewScrollsInTwipsAsAtTrueSize) {
    zoomTo(kCmdZoom200);
    const int before = window->verticalBar()->value();
    // The scroll bar counts twips from the top of the page, where the view still stands. The step
    // is therefore the visible height, or the bar's maximum when less than that is left.
    window->command(kCmdScrollDown);
    QApplication::processEvents();
    // One page down is the visible height, in twips of the paper.
    EXPECT_EQ(window->verticalBar()->value() - before,
              std::min<int>(theFormEnv.view.visibleHeight, window->verticalBar()->maximum()));
    // The page area's height in pixels stands for half as much paper at 192 dpi as at 96: 7.5
    // twips a pixel.
    EXPECT_EQ(theFormEnv.view.visibleHeight, platform::pixelsToTwips(page()->height(), 192));
}

TEST_F(Zoom, ATabTypedAt75PercentPrintsAsTypedAtTrueSize) {
    // What one run at a zoom yields, gathered so that two runs can be compared as a whole.
    struct Typed {
        std::string text;
        std::vector<std::pair<double, std::string>> printed; // x in twips, piece
        double tabs = 0;                                     // edit window, pixels
    };
    // The same place of the paper at both zooms.
    const auto typedAndPrinted = [&](int command, QPoint at) {
        open({});
        zoomTo(command);
        // A wide field worked on last: the new field takes its size.
        click(addField({3000, 3000, 10000, 3300}));
        doubleClick(at);
        type("1\t2\t3");
        Typed typed;
        // Read while the new field is still being edited; the click below moves the edit window to
        // another field.
        typed.tabs = control()->tabStopDistance();
        Field* field = theFormEnv.field;
        // Clicking another field ends the editing, after which the typed text is looked for in the
        // field itself.
        click(addField({6000, 6000, 9000, 6300}));
        // A field without text returns an empty result, and the comparisons of the text below then
        // fail instead of a null pointer being read.
        if (!asTextField(field)->text)
            return typed;
        typed.text = asTextField(field)->text;
        // The layout used for printing, starting at the field's own left and top in twips, so the
        // runs of both zooms can be compared directly.
        const FieldTextLayout layout =
            layoutFieldText(*asTextField(field), fieldGetRect(field).left, fieldGetRect(field).top);
        for (const FieldTextRun& run : layout.runs)
            typed.printed.emplace_back(run.x, run.text);
        return typed;
    };
    const Typed atTrueSize = typedAndPrinted(kCmdZoom100, QPoint(60, 60));
    // 45 pixels at 72 dpi are 900 twips, as are 60 pixels at 96.
    const Typed at75 = typedAndPrinted(kCmdZoom75, QPoint(45, 45));
    EXPECT_EQ(atTrueSize.text, "1\t2\t3");
    EXPECT_EQ(at75.text, atTrueSize.text);
    // One run for each piece between the tabs; the positions are then compared exactly, since a
    // tab stop rounded to pixels would shift them.
    ASSERT_EQ(atTrueSize.printed.size(), 3u);
    EXPECT_EQ(at75.printed, atTrueSize.printed);
    // The edit window's tab stops are the field's at that zoom.
    EXPECT_NEAR(at75.tabs, atTrueSize.tabs * 0.75, 0.01);
}

TEST_F(Zoom, TheExampleSavedAfterZoomingIsTheExample) {
    const std::string examples = std::string(ZV_SOURCE_DIR) + "/examples";
    // Read before the window opens the files, to show at the end that the originals were left
    // alone.
    const std::string shippedForm = bytesOf(examples + "/antrag.fpo");
    const std::string shippedData = bytesOf(examples + "/antrag.dat");
    openExample();
    // The portable variant, as the example is.
    dialogs.choosePath(forms + "/vorher.fpo", 2);
    // The reference is the program's own save before any zooming, so the later comparison shows
    // the effect of zooming alone.
    window->command(kCmdFormSaveAs);
    dialogs.choosePath(data + "/vorher.dat");
    window->command(kCmdDataSaveAs);
    // Guards the comparison at the end: two missing or cut-off files could also be equal.
    ASSERT_GT(bytesOf(forms + "/vorher.fpo").size(), 900000u);
    ASSERT_FALSE(bytesOf(data + "/vorher.dat").empty());
    for (const int command :
         {kCmdZoom50, kCmdZoom75, kCmdZoom150, kCmdZoom200, kCmdZoomWholePage, kCmdZoomPageWidth}) {
        zoomTo(command);
        // Every field of the page looked at: editing begins and ends in it.
        std::vector<QWidget*> shown;
        mapToAllField(
            theForm.store(0), nullptr,
            [](Field*, QWidget* w, void* list) {
                static_cast<std::vector<QWidget*>*>(list)->push_back(w);
                return 0;
            },
            nullptr, &shown);
        // The windows are collected first and clicked after the walk through the store has ended.
        // Fields without a window, or with a hidden one, are passed over.
        for (QWidget* fieldWindow : shown)
            if (fieldWindow && fieldWindow->isVisible())
                click(fieldWindow);
    }
    // Checked before saving, because a save sets the flag back to 0 and would hide a change.
    EXPECT_EQ(window->formModified, 0);
    dialogs.choosePath(forms + "/nachher.fpo", 2);
    window->command(kCmdFormSaveAs);
    dialogs.choosePath(data + "/nachher.dat");
    window->command(kCmdDataSaveAs);
    EXPECT_EQ(bytesOf(forms + "/nachher.fpo"), bytesOf(forms + "/vorher.fpo"));
    // The files read were never written.
    EXPECT_EQ(bytesOf(examples + "/antrag.fpo"), shippedForm);
    EXPECT_EQ(bytesOf(examples + "/antrag.dat"), shippedData);
    EXPECT_EQ(bytesOf(data + "/nachher.dat"), bytesOf(data + "/vorher.dat"));
}

TEST_F(Zoom, TheRulerOfTheExampleScalesWithTheZoom) {
    openExample(QSize(1200, 1000));
    // 10 cm at 96 dpi are 100 / 25.4 * 96 = 378 pixels; the other two are half and twice that.
    const struct {
        int command;
        const char* shot;
        int tenCentimetres; // pixels
    } levels[] = {{kCmdZoom100, "zoom-100", 378},
                  {kCmdZoom50, "zoom-50", 189},
                  {kCmdZoom200, "zoom-200", 756}};
    for (const auto& level : levels) {
        zoomTo(level.command);
        // The ruler lies 260 mm down the page; the view is scrolled to it.
        // Its left end is measured at the page's left edge, its right end
        // with the view scrolled 8 cm to the right (as far as it goes).
        window->verticalBar()->setValue(window->verticalBar()->maximum());
        window->horizontalBar()->setValue(0);
        QApplication::processEvents();
        // 260 mm are 14740 twips. The scroll position is in twips as well, so it is taken off
        // before the conversion to pixels.
        const int rulerRow = platform::twipsToPixels(14740 - window->verticalBar()->value(), dpi());
        // The band searched grows with the zoom to cover the same strip of paper: 9 pixels either
        // way at 96 dpi, 18 at 192 and 4 at 48.
        const int band = 9 * dpi() / 96;
        const int left = darkSpan(page()->grab().toImage(), rulerRow - band, rulerRow + band).first;
        window->horizontalBar()->setValue(4535);
        QApplication::processEvents();
        // 4535 twips are 8 cm, but the bar stops at its maximum and may be at 0 when the page
        // fits. The value it really took is read back and added, as pixels, to the right end
        // found.
        const int scrolled = window->horizontalBar()->value();
        const int right =
            darkSpan(page()->grab().toImage(), rulerRow - band, rulerRow + band).second +
            platform::twipsToPixels(scrolled, dpi());
        EXPECT_NEAR(right - left, level.tenCentimetres, 3) << level.shot;
        // Both bars go back to the start so that the saved picture shows the top of the page.
        window->horizontalBar()->setValue(0);
        window->verticalBar()->setValue(0);
        QApplication::processEvents();
        shoot(level.shot);
    }
}

TEST_F(Zoom, FittedZoomsShowTheWholePageOrItsWidth) {
    openExample(QSize(700, 700));
    zoomTo(kCmdZoomPageWidth);
    // A range of 0 means nothing is left to scroll in that direction: the width fits, the height
    // does not yet.
    EXPECT_EQ(theFormEnv.view.hRange, 0);
    EXPECT_GT(theFormEnv.view.vRange, 0);
    EXPECT_LT(dpi(), 96);
    const int wide = dpi();
    zoomTo(kCmdZoomWholePage);
    EXPECT_EQ(theFormEnv.view.hRange, 0);
    EXPECT_EQ(theFormEnv.view.vRange, 0);
    // Fitting the height as well takes a smaller scale than fitting the width alone.
    EXPECT_LT(dpi(), wide);
}

TEST_F(Zoom, OnlyTheShownPageAndItsNeighboursKeepHighResolutionPictures) {
    openExample();
    zoomTo(kCmdZoom200);
    for (int i = 0; i < 9; ++i) {
        window->command(kCmdNextPage);
        // Painting at once makes the page ask for its picture, so each count is taken after the
        // page was really drawn. The limit of 3 is the page shown and one on either side.
        page()->repaint();
        EXPECT_LE(viewPictures().count(), 3u);
    }
}

TEST_F(Zoom, TheZoomIsKeptInTheSettingsFile) {
    zoomTo(kCmdZoom150);
    // Read from the file while the window is still open: the choice is written with the zoom
    // command, not on closing.
    EXPECT_EQ(platform::getPrivateProfileString("Zorvan", "Ansicht", "", 16, settingsFilePath()),
              "150");
    open({});
    EXPECT_EQ(window->zoomChoice(), (zoom::Choice{zoom::Kind::level, 150}));
    EXPECT_EQ(dpi(), 144);
    zoomTo(kCmdZoomPageWidth);
    EXPECT_EQ(platform::getPrivateProfileString("Zorvan", "Ansicht", "", 16, settingsFilePath()),
              "Breite");
    open({});
    // Only the kind is compared, since the resolution of a fitted zoom depends on the size of the
    // window.
    EXPECT_EQ(window->zoomChoice().kind, zoom::Kind::pageWidth);
    // The other settings are still there.
    EXPECT_NE(bytesOf(settingsFilePath()).find("Formulare=" + forms), std::string::npos);
}
