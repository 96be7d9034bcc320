// The form program's entry point: the application, its German standard
// texts, the message boxes and common dialogs, the main window and the
// event loop. A command line with "--" options fills many forms at once
// without a window.
#include <QApplication>
#include <iostream>
#include <string>
#include <variant>
#include <vector>

#include "ansi_text.h"
#include "batch_options.h"
#include "batch_run.h"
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

using namespace zorvan;

namespace {

// Without a window the user reads only our German messages on standard
// error; Qt's own notes (in English, about the platform) stay out of it.
void keepQtNotesQuiet(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::cerr << message.toStdString() << '\n';
}

// The run without a window: it needs the application for fonts and the
// printing service, on a platform that shows nothing and needs no display.
int batchMain(int argc, char** argv, const BatchOptions& options) {
    if (options.mode == BatchMode::Help)
        return runBatch(options, std::cout, std::cerr);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(keepQtNotesQuiet);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zorvan"));
    platform::installGermanTranslations(app);
    return runBatch(options, std::cout, std::cerr);
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const auto options = parseBatchOptions(arguments);
    if (const auto* error = std::get_if<OptionError>(&options)) {
        std::cerr << "zorvan: " << platform::ansiToUtf8(optionErrorText(*error)) << '\n';
        return kExitUsage;
    }
    if (std::get<BatchOptions>(options).mode != BatchMode::Window)
        return batchMain(argc, argv, std::get<BatchOptions>(options));

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zorvan"));
    platform::installGermanTranslations(app);
    platform::QtMessageSeam boxes;
    platform::installMessageSeam(&boxes);
    platform::QtDialogSeam dialogs;
    platform::installDialogSeam(&dialogs);

    TEXTFIELDWNDREGISTER();
    FormWindow window(arguments, platform::programFilePath());
    const HelpHooks helpHooks(&window);
    window.show();
    const int result = QApplication::exec();
    // Named paper formats added or removed last till the next start.
    NamedParameter::exit(settings().theMeasuresFile.c_str());
    platform::installDialogSeam(nullptr);
    platform::installMessageSeam(nullptr);
    return result;
}
