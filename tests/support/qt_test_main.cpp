// The main function of the test programs that need Qt: one QApplication for
// the whole run, made and destroyed on main's stack, with German buttons.
#include <gtest/gtest.h>

#include <QApplication>

#include "translations.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Tests never need a display; listing them at build time has none.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::installGermanTranslations(app);
    return RUN_ALL_TESTS();
}
