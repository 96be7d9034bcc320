// dialog_shots DIR: builds every dialog template of the form program and
// the installer, shows it and writes a picture of it to DIR/<name>.png, to
// look at the layouts with real fonts. Run it under Xvfb:
//   xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96" build/release/tools/dialog_shots shots
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <cstdio>
#include <vector>

#include "dialog_builder.h"
#include "dialog_resource.h"
#include "install_resource.h"
#include "qt_text.h"

using namespace zorvan;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: dialog_shots DIR\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    if (!dir.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "cannot make %s\n", argv[1]);
        return 1;
    }
    std::vector<const platform::DialogTemplate*> templates;
    for (const platform::DialogTemplate& dialog : programDialogs().dialogs)
        templates.push_back(&dialog);
    if (const platform::DialogTemplate* install = installDialog())
        templates.push_back(install);

    int failed = 0;
    for (const platform::DialogTemplate* dialogTemplate : templates) {
        QDialog dialog;
        new platform::DialogControls(*dialogTemplate, &dialog);
        dialog.show();
        QElapsedTimer shown;
        shown.start();
        while (shown.elapsed() < 300)
            QApplication::processEvents();
        const QString file =
            dir.filePath(platform::toQString(dialogTemplate->name) + QStringLiteral(".png"));
        if (!dialog.grab().save(file)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            ++failed;
        }
    }
    return failed == 0 ? 0 : 1;
}
