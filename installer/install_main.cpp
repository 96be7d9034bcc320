// tarvikinstall: installs the form program from the distribution in the
// current directory.
#include <QApplication>

#include "install.h"
#include "message_seam.h"
#include "progman_service.h"
#include "qt_message_box.h"
#include "translations.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tarvikinstall"));
    platform::installGermanTranslations(app);
    platform::QtMessageSeam boxes;
    platform::installMessageSeam(&boxes);
    // The desktop's menu service, which the installer asks for its group.
    platform::ProgmanService progman;

    InstallDialog dialog;
    int result = -1;
    if (dialog.initDialog()) {
        dialog.show();
        result = QApplication::exec();
    }
    platform::installMessageSeam(nullptr);
    return result;
}
