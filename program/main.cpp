// The form program's entry point: the application, its German standard
// texts, the message boxes and common dialogs, the main window and the
// event loop.
#include <QApplication>
#include <string>
#include <vector>

#include "fieldwin.h"
#include "formpar.h"
#include "formwin.h"
#include "help_hooks.h"
#include "message_seam.h"
#include "qt_dialog_seam.h"
#include "qt_message_box.h"
#include "settings.h"
#include "system_paths.h"
#include "translations.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zorvan"));
    platform::installGermanTranslations(app);
    platform::QtMessageSeam boxes;
    platform::installMessageSeam(&boxes);
    platform::QtDialogSeam dialogs;
    platform::installDialogSeam(&dialogs);

    TEXTFIELDWNDREGISTER();
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    FormWindow window(arguments, platform::programFilePath());
    const HelpHooks helpHooks(&window);
    window.show();
    const int result = QApplication::exec();
    // Named paper formats added or removed last till the next start.
    NamedParameter::exit(theMeasuresFile.c_str());
    platform::installDialogSeam(nullptr);
    platform::installMessageSeam(nullptr);
    return result;
}
