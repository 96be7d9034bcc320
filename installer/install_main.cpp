// tarvikinstall: installs the form program from the distribution in the
// current directory, or in the directory named on the command line.
#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <unistd.h>

#include "ansi_text.h"
#include "install.h"
#include "install_box.h"
#include "install_cli.h"
#include "install_report.h"
#include "install_resource.h"
#include "install_strings.h"
#include "message_seam.h"
#include "progman_service.h"
#include "qt_message_box.h"
#include "translations.h"

namespace {

// Whether a window can be shown at all; without one a message goes to the
// terminal only.
bool haveDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        if (const char* value = std::getenv(name); value != nullptr && *value != 0)
            return true;
    return false;
}

} // namespace

int main(int argc, char** argv) {
    std::string directory;
    if (const auto code = install::readCommandLine(argc, argv, directory, std::cout, std::cerr))
        return *code;
    if (!directory.empty() && ::chdir(directory.c_str()) != 0) {
        std::cerr << "tarvikinstall: "
                  << platform::ansiToUtf8(install::installText(
                         install::kTxtDirectoryNotFound, {platform::hostNameForText(directory)}))
                  << "\n";
        return install::kExitUsage;
    }
    std::error_code error;
    const std::string here = std::filesystem::current_path(error).string();
    const bool distribution = install::isDistribution(".");
    if (!distribution) {
        std::cerr << "tarvikinstall: " << platform::ansiToUtf8(install::noDistributionText(here))
                  << "\n";
        if (!haveDisplay())
            return install::kExitUsage;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tarvikinstall"));
    platform::installGermanTranslations(app);
    platform::QtMessageSeam boxes;
    platform::installMessageSeam(&boxes);
    int result = install::kExitUsage;
    if (!distribution) {
        install::showBox("%s", {install::noDistributionText(here)},
                         install::installString(install::kTxtInstallCaption),
                         platform::BoxIcon::Stop);
    } else {
        // The desktop's menu service, which the installer asks for its group.
        platform::ProgmanService progman;
        InstallDialog dialog;
        dialog.initDialog();
        dialog.show();
        result = QApplication::exec();
    }
    platform::installMessageSeam(nullptr);
    return result;
}
