// Showing a window in a test as the user sees it: on the offscreen platform
// a shown window is on the screen and active at once; on an X server the
// server and the window manager answer later, so the test waits for them.
#pragma once

#include <QApplication>
#include <QTest>
#include <QWidget>

inline void showActive(QWidget& window) {
    window.show();
    QApplication::setActiveWindow(&window);
    (void)QTest::qWaitForWindowExposed(&window, 5000);
    window.activateWindow();
    (void)QTest::qWaitForWindowActive(&window, 2000);
    QApplication::processEvents();
}
