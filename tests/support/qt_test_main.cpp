// The main function of the test programs that need Qt: one QApplication for
// the whole run, made and destroyed on main's stack, with German buttons.
#include <gtest/gtest.h>

#include <QApplication>

#include "translations.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Tests never need a display; listing them at build time has none.
    // tools/test.sh runs the menus, help and dialogs again on an X server:
    // ZV_TEST_PLATFORM then comes before the platform a test names.
    if (!qEnvironmentVariableIsEmpty("ZV_TEST_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", qgetenv("ZV_TEST_PLATFORM"));
    else if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The machine's printers are no part of a test: without the private
    // scheduler of tools/cups_print_test.sh (ZV_CUPS_DIR), the printing
    // service is a socket that is not there, so no default queue of the
    // machine (nor of PRINTER or LPDEST) turns up in a dialog or a job.
    if (qEnvironmentVariableIsEmpty("ZV_CUPS_DIR")) {
        qputenv("CUPS_SERVER", "/nonexistent/zorvan-tests/no-printing-service");
        qunsetenv("PRINTER");
        qunsetenv("LPDEST");
    }
    QApplication app(argc, argv);
    platform::installGermanTranslations(app);
    return RUN_ALL_TESTS();
}
