// The main window maximised on a screen of 3840 x 2160 pixels at 96 dpi (the
// offscreen platform's screen of this test, tests/data/large-screen.json).
#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <QScrollBar>

#include "fieldsto.h"
#include "fieldwin.h"
#include "formular.h"
#include "formwin.h"
#include "scripted_messages.h"
#include "temp_dir.h"
#include "the_form.h"

using namespace zorvan;

namespace {

constexpr int kA4Width = 11906;  // 210 mm
constexpr int kA4Height = 16838; // 297 mm

} // namespace

// A maximised window cannot shrink to the page. Wider than about 2,185
// pixels its page area exceeds 32,767 twips; the page and its fields are
// still shown.
TEST(LargeScreen, AMaximisedWindowWiderThan32767TwipsShowsThePageAndItsFields) {
    ASSERT_GE(QGuiApplication::primaryScreen()->size().width(), 3840)
        << "run with QT_QPA_PLATFORM=offscreen:configfile=tests/data/large-screen.json";
    TempDir dir;
    dir.useAsConfigHome();
    dir.writeText("Zorvan.ini", "[Zorvan]\nMa\xdf"
                                "e=" +
                                    dir.writeText("a4.par", "DINA4 210 297 cm\n") + "\n");
    platform::ScriptedMessages boxes;
    theForm.curPage = 0;
    FormWindow w(std::vector<std::string>{}, "/opt/zorvan/zorvan");
    QWidget* fieldWindow =
        addField(theForm.curPage, {1440, 1440, 5760, 2160}, "sichtbar", {}, w.pageArea()).window;
    w.showMaximized();
    QApplication::processEvents();
    ASSERT_TRUE(w.windowState() & Qt::WindowMaximized);
    ASSERT_GT(w.pageArea()->width() * 15, 32767);

    EXPECT_EQ(theFormEnv.view.visibleWidth, kA4Width);
    EXPECT_EQ(theFormEnv.view.visibleHeight, kA4Height);
    EXPECT_FALSE(w.verticalBar()->isVisible());
    EXPECT_FALSE(w.horizontalBar()->isVisible());
    w.pageArea()->repaint();
    EXPECT_TRUE(fieldWindow->isVisible());
    EXPECT_EQ(fieldWindow->pos(),
              QPoint(96 - frameSizes().theWidthOfBorder, 96 - frameSizes().theHeightOfBorder));
    resetFieldStore(theForm.currentStore());
}
