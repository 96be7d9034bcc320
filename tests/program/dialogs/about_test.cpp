// The about box on the offscreen platform: it runs modally with its owner
// disabled, closes by Esc, Enter, its button and its title bar, shows its
// texts in controls on the grid, and stays on the screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <functional>

#include "about.h"
#include "formular.h"
#include "main_window_fixture.h"
#include "menu_commands.h"
#include "program_icon.h"
#include "qt_font.h"

using namespace zorvan;

namespace {

AboutBox* shownAboutBox() {
    // The list holds hidden windows and those of other classes too, so both the cast and the
    // visibility are checked.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<AboutBox*>(widget); box && box->isVisible())
            return box;
    return nullptr;
}

// Calls `open`, which runs the box's own loop, and `inside` once the box is
// active. A box that `inside` leaves open is closed after ten seconds, and
// the test fails.
int whileOpen(const std::function<int()>& open, const std::function<void(AboutBox&)>& inside) {
    // Both timers are tied to this object. It dies when the function returns, which cancels the
    // ten-second timer; otherwise that one could fire during a later test and close its box.
    QObject context;
    bool ran = false;
    // `open` does not return until the box is closed, so the work has to be queued beforehand. The
    // timer fires once the box's loop handles events, by which time the box is on the screen.
    QTimer::singleShot(0, &context, [&] {
        AboutBox* box = shownAboutBox();
        if (!box) {
            ADD_FAILURE() << "no about box";
            return;
        }
        // Not qWaitForWindowActive: a window counts as active there while
        // its owner is.
        EXPECT_TRUE(QTest::qWaitFor([box] { return QApplication::activeWindow() == box; }));
        // Set before `inside` runs, so a failed ASSERT there, which only leaves the callback, is
        // not reported a second time as a box that never came up.
        ran = true;
        inside(*box);
    });
    // A callback that returns early without closing the box would leave `open` waiting for good.
    // This ends the loop and turns the hang into a failure.
    QTimer::singleShot(10000, &context, [] {
        if (AboutBox* box = shownAboutBox()) {
            ADD_FAILURE() << "the about box is still open";
            box->close();
        }
    });
    const int result = open();
    EXPECT_TRUE(ran);
    return result;
}

class About : public ::testing::Test {
protected:
    void SetUp() override {
        owner.setWindowTitle(QStringLiteral("Besitzer"));
        owner.setGeometry(100, 100, 600, 400);
        owner.show();
        // The box opens over the active window, as from its menu.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&owner));
    }

    // Googletest makes a new fixture for each test, so moves and changes of state do not carry
    // over to the next one.
    QWidget owner;
};

const QString kLongNotice = QStringLiteral(
    "Dieser Hinweis ist so lang, dass er nicht in eine Zeile von der halben Breite des "
    "Bildschirms passt und deshalb an den Wortgrenzen umbrochen werden muss, damit man ihn "
    "ganz lesen kann, auch auf einem breiten Bildschirm mit vielen Bildpunkten.");

} // namespace

TEST_F(About, EveryWayOfClosingEndsTheLoopAndEnablesTheOwner) {
    struct Case {
        const char* name;
        // The keys go to the widget with the focus, as typed ones would, and not straight to the
        // box. This covers the way from the button to the box as well.
        std::function<void(AboutBox&)> close;
    } cases[] = {
        {"Esc", [](AboutBox&) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); }},
        {"Enter", [](AboutBox&) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }},
        {"space on the button",
         [](AboutBox&) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space); }},
        {"a click on the button",
         [](AboutBox& box) { QTest::mouseClick(box.control(ctiButton), Qt::LeftButton); }},
        {"the title bar's close button", [](AboutBox& box) { box.close(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A QPointer becomes null when its object is destroyed, so it can be tested after the loop
        // without touching a dead box.
        QPointer<AboutBox> seen;
        const int result = whileOpen(
            [&] {
                // whileOpen wants an int, so the lambda returns 1 itself; the result says only
                // that the call came back.
                mkAboutBox(&owner);
                return 1;
            },
            [&](AboutBox& box) {
                seen = &box;
                // The owner must be disabled for the box to be modal, while the box itself has to
                // stay enabled to receive the key or click that closes it.
                EXPECT_FALSE(owner.isEnabled());
                EXPECT_TRUE(box.isEnabled());
                EXPECT_EQ(box.owner(), &owner);
                // The button has the focus as the box becomes active.
                EXPECT_EQ(QApplication::focusWidget(), box.control(ctiButton));
                c.close(box);
            });
        EXPECT_EQ(result, 1);
        EXPECT_TRUE(owner.isEnabled());
        EXPECT_TRUE(seen.isNull()) << "the box is destroyed";
        // The owner is enabled as soon as the call returns, but becoming the active window takes
        // events, so this is waited for.
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &owner; }));
    }
}

TEST_F(About, TextsFontAndIconOfTheFormProgramsBox) {
    whileOpen(
        [&] {
            mkAboutBox(&owner);
            return 1;
        },
        [&](AboutBox& box) {
            EXPECT_EQ(box.objectName(), QStringLiteral("AboutBoxClass"));
            EXPECT_EQ(box.windowTitle(), QStringLiteral("Information über Zorvan"));
            EXPECT_EQ(box.controlText(ctiProduct), QStringLiteral("Zorvan 1.0"));
            EXPECT_EQ(box.controlText(ctiNotice),
                      QStringLiteral("Formulare am Bildschirm ausfüllen und drucken"));
            EXPECT_EQ(box.controlText(ctiMemoryName), QStringLiteral("Arbeitsspeicher:"));
            // The figure changes from run to run, so only its form is checked. The anchors are
            // needed because `match` also finds a pattern in the middle of a text; the first digit
            // rules out 0.
            EXPECT_TRUE(QRegularExpression(QStringLiteral("^[1-9][0-9]* KB frei$"))
                            .match(box.controlText(ctiMemory))
                            .hasMatch())
                << box.controlText(ctiMemory).toStdString();
            EXPECT_EQ(box.controlText(ctiResourcesName), QStringLiteral("Systemressourcen:"));
            EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9]{1,3}% frei$"))
                            .match(box.controlText(ctiResources))
                            .hasMatch())
                << box.controlText(ctiResources).toStdString();
            EXPECT_EQ(box.controlText(ctiButton), QStringLiteral("&OK"));
            // The icon has no control of its own; the box paints it, which is why it is looked for
            // in the grabbed picture below.
            EXPECT_EQ(box.control(ctiIcon), nullptr);

            // The product line: a large italic serif, Times New Roman's twin.
            const QFont product = box.control(ctiProduct)->font();
            // QFontInfo tells which font is really used, whereas QFont would only repeat the
            // family that was asked for.
            EXPECT_EQ(QFontInfo(product).family(), QStringLiteral("Liberation Serif"));
            EXPECT_TRUE(QFontInfo(product).italic());
            EXPECT_GT(platform::textMetricHeight(QFontMetrics(product)),
                      2 * platform::textMetricHeight(QFontMetrics(box.font())));

            // The icon is drawn at one grid step from the corner, on the
            // window colour.
            const QImage picture = box.grab().toImage();
            // The controls and the icon start at 4, so the pixel at (1, 1) lies in the empty
            // border and shows the background.
            const QRgb background = picture.pixel(1, 1);
            int drawn = 0;
            for (int y = 4; y < 36; ++y)
                for (int x = 4; x < 36; ++x)
                    drawn += picture.pixel(x, y) != background;
            // The icon covers 32 x 32 = 1024 pixels. Asking for more than 200 that differ leaves
            // room for its transparent parts and still fails when nothing is painted.
            EXPECT_GT(drawn, 200);
            EXPECT_EQ(box.palette().color(QPalette::Base).rgb(), background);
            box.close();
        });
}

TEST_F(About, ControlsStandInTheirCellsOnTheGridAndTheirTextsFit) {
    whileOpen(
        [&] {
            mkAboutBox(&owner);
            return 1;
        },
        [&](AboutBox& box) {
            const Abm& abm = box.layout();
            const AboutGrid& grid = box.grid();
            EXPECT_EQ(grid.dx, 4);
            EXPECT_EQ(grid.dy, 4);
            EXPECT_EQ(box.size(), QSize(abm.cx, abm.cy));
            EXPECT_EQ(abm.cx % grid.dx, 0);
            EXPECT_EQ(abm.cy % grid.dy, 0);
            const int half = box.screen()->geometry().width() / 2;
            // Starts after the icon, which has a cell but no control.
            for (int i = ctiProduct; i < ctiCount; ++i) {
                SCOPED_TRACE(i);
                const Cti& cti = abm.cti[i];
                for (const int length : {int(cti.x), int(cti.y), int(cti.cx), int(cti.cy)})
                    EXPECT_EQ(length % grid.dx, 0);
                const QWidget* control = box.control(i);
                ASSERT_NE(control, nullptr);
                // A control is one grid step narrower and lower than its cell. That step is the
                // space to its neighbours and to the edge of the box.
                EXPECT_EQ(control->geometry(),
                          QRect(cti.x, cti.y, cti.cx - grid.dx, cti.cy - grid.dy));
                if (i == ctiButton)
                    continue;
                // Measures the text again as the layout should have: wrapped at half the screen's
                // width, with a height of 10000 so that only the width limits it.
                const QRect text =
                    QFontMetrics(control->font())
                        .boundingRect(QRect(0, 0, half, 10000),
                                      Qt::TextWordWrap | Qt::TextExpandTabs, box.controlText(i));
                EXPECT_LE(text.width(), control->width());
                EXPECT_LE(text.height(), control->height());
            }
            // The memory rows hold "Systemressourcen:" twice over and three
            // grid steps.
            const int name = QFontMetrics(box.font()).horizontalAdvance("Systemressourcen:");
            // Rounds the name up to the grid of 4 checked above: a width of 110 would count as 112
            // and ask for a box of at least 236.
            EXPECT_GE(abm.cx, 2 * ((name + 3) / 4 * 4) + 3 * grid.dx);
            box.close();
        });
}

TEST_F(About, FromAnOwnerPartlyOffTheScreenTheBoxLiesOnTheScreen) {
    const QRect screen = owner.screen()->availableGeometry();
    struct Case {
        const char* name;
        QPoint ownerAt;
    } cases[] = {
        {"off the left and bottom", {screen.left() - 450, screen.bottom() - 120}},
        {"off the right and top", {screen.right() - 100, screen.top() - 350}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        owner.move(c.ownerAt);
        QApplication::processEvents();
        // Without an owner that really sticks out the test would prove nothing, for instance where
        // the platform moves windows back onto the screen.
        ASSERT_FALSE(screen.contains(owner.frameGeometry()));
        whileOpen([&] { return FAbout(&owner, programIcon(), "Zorvan 1.0", nullptr, "x", "t"); },
                  [&](AboutBox& box) {
                      EXPECT_TRUE(screen.contains(box.frameGeometry()))
                          << box.frameGeometry().x() << "," << box.frameGeometry().y();
                      box.close();
                  });
    }
}

TEST_F(About, CentredOverItsOwner) {
    owner.move(150, 120);
    QApplication::processEvents();
    whileOpen([&] { return FAbout(&owner, programIcon(), "Zorvan 1.0", nullptr, "x", "t"); },
              [&](AboutBox& box) {
                  const QPoint offset =
                      box.frameGeometry().center() - owner.frameGeometry().center();
                  // One pixel each way is allowed, since centres and halved sizes are rounded to
                  // whole pixels.
                  EXPECT_LE(offset.manhattanLength(), 2);
                  box.close();
              });
}

// A plain TEST, because the fixture would show an owner and make it the active window.
TEST(AboutAlone, WithoutOwnerIconOrProductCentredOnTheScreen) {
    const int result = whileOpen(
        [] { return FAbout(nullptr, QIcon(), nullptr, nullptr, "Nur ein Hinweis", "Titel"); },
        [](AboutBox& box) {
            EXPECT_EQ(box.owner(), nullptr);
            EXPECT_EQ(box.windowTitle(), QStringLiteral("Titel"));
            // No icon place, no product line: the notice starts in the corner.
            EXPECT_EQ(box.layout().cti[ctiIcon].cx, 0);
            EXPECT_EQ(box.control(ctiProduct), nullptr);
            EXPECT_EQ(box.control(ctiNotice)->pos(), QPoint(4, 4));
            const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
            EXPECT_LE((box.frameGeometry().center() - screen.center()).manhattanLength(), 2);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        });
    EXPECT_EQ(result, 1);
}

TEST_F(About, ANoticeLongerThanHalfTheScreenWrapsInsideItsControl) {
    // Kept in a variable because FAbout takes a bare pointer; the string outlives the box's loop.
    const std::string notice = kLongNotice.toStdString();
    whileOpen(
        [&] { return FAbout(&owner, programIcon(), "Zorvan 1.0", nullptr, notice.c_str(), "t"); },
        [&](AboutBox& box) {
            const QWidget* control = box.control(ctiNotice);
            const int half = box.screen()->geometry().width() / 2;
            const QFontMetrics metrics(control->font());
            // Makes sure that the notice really needs a second line with the font and screen of
            // this machine; otherwise the two checks below would say nothing about wrapping.
            ASSERT_GT(metrics.horizontalAdvance(kLongNotice), half);
            // The text is at most `half` wide, and rounding it up to the grid adds less than one
            // step.
            EXPECT_LE(control->width(), half + box.grid().dx);
            EXPECT_GE(control->height(), 2 * metrics.height());
            box.close();
        });
}

// The window as it starts with no settings file, shown by the test.
class AboutMainWindow : public MainWindowFixture {
protected:
    // Set in the constructor because googletest calls SetUp right after it, and the fixture must
    // know by then that the test opens the window itself.
    AboutMainWindow() {
        startSettings = Settings::none;
        openInSetUp = false;
    }
};

TEST_F(AboutMainWindow, CommandInfoShowsTheBoxOverTheMainWindow) {
    FormWindow& window = start({});
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    whileOpen(
        [&] {
            // Comes back only after the box is closed, so the command can stand for `open`.
            window.command(kCmdAbout);
            return 1;
        },
        [&](AboutBox& box) {
            EXPECT_EQ(box.owner(), &window);
            EXPECT_FALSE(window.isEnabled());
            EXPECT_EQ(box.windowTitle(), QStringLiteral("Information über Zorvan"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        });
    EXPECT_TRUE(window.isEnabled());
    // The about box is not among those that the fixture's `boxes` records.
    EXPECT_TRUE(boxes.shown().empty());
}
