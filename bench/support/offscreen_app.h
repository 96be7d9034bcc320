// The Qt application of a benchmark program: on the offscreen platform
// unless QT_QPA_PLATFORM names another (an X server, to compare).
#pragma once

#include <QApplication>
#include <QtGlobal>

namespace bench {

class OffscreenApplication : public QApplication {
public:
    OffscreenApplication(int& argc, char** argv) : QApplication(offscreenUnlessSet(argc), argv) {}

private:
    // Runs before QApplication's constructor, which reads the variable.
    static int& offscreenUnlessSet(int& argc) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        return argc;
    }
};

} // namespace bench
