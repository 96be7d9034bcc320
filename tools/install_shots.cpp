// install_shots DIST OUT: pictures of tarvikinstall's dialog, before and
// during an installation of the distribution DIST (made by
// tools/make-dist.sh) into a temporary directory, with a temporary desktop:
// OUT/installer-before.png and OUT/installer-during.png (the bar of the
// image group half way). Run it under Xvfb:
//   xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96" build/release/tools/install_shots DIST shots
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "install.h"
#include "instspec.h"
#include "progman_service.h"
#include "translations.h"

namespace {

void settle(int milliseconds) {
    QElapsedTimer shown;
    shown.start();
    while (shown.elapsed() < milliseconds)
        QApplication::processEvents();
}

// Passes the progress on to the dialog and takes the picture once the
// image group's bar is half way.
class ShotView final : public install::ProgressView {
public:
    ShotView(InstallDialog& dialog, QString file) : dialog_(dialog), file_(std::move(file)) {}
    void invalidate(int edit) override { dialog_.invalidate(edit); }
    void pump() override {
        dialog_.pump();
        if (!taken && install::progressEdit() == kImageEdit && install::thePercentNow() >= 50) {
            taken = true;
            settle(200);
            taken = dialog_.grab().save(file_);
        }
    }
    bool taken = false;

private:
    InstallDialog& dialog_;
    QString file_;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: install_shots DIST OUT\n");
        return 2;
    }
    platform::installGermanTranslations(app);
    const QDir out(QString::fromLocal8Bit(argv[2]));
    QTemporaryDir scratch;
    if (!out.mkpath(QStringLiteral(".")) || !scratch.isValid() ||
        !QDir::setCurrent(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "cannot use %s or %s\n", argv[1], argv[2]);
        return 1;
    }
    const std::string temp = scratch.path().toStdString();
    ::setenv("XDG_CONFIG_HOME", (temp + "/config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (temp + "/data").c_str(), 1);
    platform::ProgmanService progman;

    InstallDialog dialog;
    if (!dialog.initDialog())
        return 1;
    dialog.show();
    settle(300);
    if (!dialog.grab().save(out.filePath(QStringLiteral("installer-before.png"))))
        return 1;

    for (int edit : {kProgramEdit, kImageEdit, kFormEdit, kDataEdit}) {
        auto* field = qobject_cast<QLineEdit*>(dialog.control(edit));
        field->setText(field->text().replace(QDir::homePath(), scratch.path()));
    }
    ShotView shot(dialog, out.filePath(QStringLiteral("installer-during.png")));
    install::setProgressView(&shot);
    qobject_cast<QAbstractButton*>(dialog.control(kStartCommand))->click();
    install::setProgressView(nullptr);
    return shot.taken ? 0 : 1;
}
