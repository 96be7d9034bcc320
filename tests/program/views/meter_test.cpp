// The progress meter: counting and percentages, the window, cancelling by
// button, Esc and closing.
#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include "meter.h"
#include "meter_count.h"

using namespace zorvan;

using Redraw = MeterCount::Redraw;

TEST(MeterCount, PercentagesAndRedrawsOfThePhases) {
    { // total 0: full bar at once, nothing more after
        MeterCount c(0);
        EXPECT_EQ(c.count(), Redraw::window);
        EXPECT_EQ(c.percent(), 100);
        EXPECT_EQ(c.count(), Redraw::none);
    }
    { // more steps than total: the bar stays at 100
        MeterCount c(2);
        EXPECT_EQ(c.count(), Redraw::window);
        EXPECT_EQ(c.percent(), 50);
        EXPECT_EQ(c.count(), Redraw::bar);
        EXPECT_EQ(c.percent(), 100);
        c.count();
        EXPECT_EQ(c.percent(), 100);
    }
    { // total 1, then setup with total 1: 100 again without a redraw
        MeterCount c(1);
        EXPECT_EQ(c.count(), Redraw::window);
        c.setup(1);
        EXPECT_EQ(c.percent(), 100);
        EXPECT_EQ(c.count(), Redraw::none);
    }
    { // a new phase wipes the window at its first step
        MeterCount c(4);
        for (int i = 0; i < 4; ++i)
            c.count();
        c.setup(3);
        EXPECT_EQ(c.steps(), 0);
        EXPECT_EQ(c.count(), Redraw::window);
        EXPECT_EQ(c.percent(), 33);
    }
    { // the count wraps after 65,535 steps of an open phase without harm
        MeterCount c(0);
        for (int i = 0; i < 65536; ++i)
            c.count();
        EXPECT_EQ(c.percent(), 100);
    }
}

namespace {

QPushButton* cancelButton(const Meter& meter) {
    return meter.window()->findChild<QPushButton*>();
}

} // namespace

TEST(MeterWindow, TheWindowIsTopLevelWithCaptionBarAndButton) {
    QWidget mainWindow;
    mainWindow.show();
    Meter meter(nullptr, 4);
    ASSERT_NE(meter.window(), nullptr);
    EXPECT_TRUE(meter.window()->isWindow());
    EXPECT_EQ(meter.window()->parentWidget(), nullptr);
    EXPECT_TRUE(meter.window()->isVisible());
    EXPECT_EQ(meter.window()->windowTitle(), "METER");
    EXPECT_EQ(cancelButton(meter)->text(), "Abbruch");
    meter.setup(nullptr, 4);
    EXPECT_EQ(meter.window()->windowTitle(), "METER");
    meter.setup("Bitmap wird gelesen", 4);
    EXPECT_EQ(meter.window()->windowTitle(), "Bitmap wird gelesen");
    meter.setup("Die Datei a[*]b.fpo wird gelesen", 4); // a mark of Qt's in a name
    EXPECT_EQ(meter.window()->windowHandle()->title(), "Die Datei a[*]b.fpo wird gelesen");

    // Half way the left half of the bar is red, the right half is not.
    EXPECT_EQ(meter.step(), 1);
    EXPECT_EQ(meter.step(), 1);
    EXPECT_EQ(meter.percent(), 50);
    QWidget* bar = meter.window()->childAt(20, 10);
    ASSERT_NE(bar, nullptr);
    const QImage shot = bar->grab().toImage();
    EXPECT_EQ(shot.pixelColor(shot.width() / 4, shot.height() / 2), QColor(255, 0, 0));
    EXPECT_NE(shot.pixelColor(shot.width() * 3 / 4, shot.height() / 2), QColor(255, 0, 0));
}

TEST(MeterWindow, ACancelDuringStepNStopsStepNPlusOne) {
    Meter meter("Bitmap anpassen", 10);
    // The click arrives while step 1 pumps the events.
    QTimer::singleShot(0, cancelButton(meter), &QPushButton::click);
    EXPECT_EQ(meter.step(), 1);
    EXPECT_TRUE(meter.cancelled());
    EXPECT_EQ(meter.step(), 0);
    meter.setup("weiter", 5);
    EXPECT_EQ(meter.step(), 0);
    EXPECT_TRUE(meter.window()->isVisible()); // stays until the meter goes
}

TEST(MeterWindow, EscAndClosingTheWindowCancelToo) {
    {
        Meter meter(nullptr, 10);
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(meter.window(), &esc);
        EXPECT_EQ(meter.step(), 0);
    }
    {
        Meter meter(nullptr, 10);
        meter.window()->close();
        EXPECT_TRUE(meter.window()->isVisible());
        EXPECT_EQ(meter.step(), 0);
    }
}

TEST(MeterWindow, StepsKeepTheApplicationsEventsFlowing) {
    Meter meter(nullptr, 0);
    bool handled = false;
    QTimer::singleShot(0, [&] { handled = true; });
    meter.step();
    EXPECT_TRUE(handled);
}
