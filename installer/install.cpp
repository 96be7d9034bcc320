#include "install.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <sys/stat.h>

#include "ar.h"
#include "dde.h"
#include "dialog_builder.h"
#include "install_group.h"
#include "install_resource.h"
#include "instspec.h"
#include "qt_text.h"
#include "text_format.h"

namespace {

constexpr const char* kSizeLabel = "%d KB installieren";
constexpr std::size_t kLabelChars = 63;
constexpr QRgb kBarColor = qRgb(255, 0, 0);

// The length of a plain file of the distribution; 0 when it is not there.
long plainFileSize(const char* name) {
    struct stat info {};
    return ::stat(name, &info) == 0 && S_ISREG(info.st_mode) ? static_cast<long>(info.st_size) : 0;
}

} // namespace

InstallDialog::InstallDialog() {
    setObjectName(QStringLiteral("installator"));
    if (const platform::DialogTemplate* dialogTemplate = installDialog())
        controls_ = new platform::DialogControls(*dialogTemplate, this);
    if (controls_ != nullptr)
        connect(controls_, &platform::DialogControls::command, this,
                [this](int id) { command(id); });
    for (const NeccRow& row : NeccTable)
        if (QWidget* edit = control(row.edit))
            edit->installEventFilter(this);
    install::resetProgress();
    install::setProgressView(this);
}

InstallDialog::~InstallDialog() {
    install::setProgressView(nullptr);
}

QWidget* InstallDialog::control(int id) const {
    return controls_ != nullptr ? controls_->control(id) : nullptr;
}

bool InstallDialog::initDialog() {
    try {
        setDefaults();
    } catch (const archive::ArchiveError& fault) {
        archive::arShowFatal(fault);
        finish(-1);
        return false;
    }
    if (QWidget* edit = control(kProgramEdit))
        edit->setFocus();
    return true;
}

void InstallDialog::setDefaults() {
    for (NeccRow& row : NeccTable) {
        long total = 0;
        for (const CopyRow& file : CopyTable) {
            if (file.edit != row.edit)
                continue;
            total += install::isArchive(file.fname)
                         ? static_cast<long>(archive::arSize(file.fname, nullptr, 0))
                         : plainFileSize(file.fname);
        }
        row.kb = total / 1000;
    }
    for (const NeccRow& row : NeccTable) {
        if (auto* mark = qobject_cast<QCheckBox*>(control(row.mark))) {
            mark->setText(platform::toQString(
                platform::formatText(kSizeLabel, {static_cast<int>(row.kb)}, kLabelChars)));
            mark->setChecked(true);
        }
        if (auto* edit = qobject_cast<QLineEdit*>(control(row.edit)))
            edit->setText(QFile::decodeName(QByteArray::fromStdString(defaultDirectory(row))));
    }
    if (auto* mark = qobject_cast<QCheckBox*>(control(kGroupMark)))
        mark->setChecked(true);
}

void InstallDialog::getDir() {
    for (const NeccRow& row : NeccTable) {
        auto* mark = qobject_cast<QCheckBox*>(control(row.mark));
        auto* edit = qobject_cast<QLineEdit*>(control(row.edit));
        std::string& directory = install::groupDirectory(row.edit);
        directory.clear();
        if (mark != nullptr && edit != nullptr && mark->isChecked())
            directory = install::absoluteDirectory(QFile::encodeName(edit->text()).toStdString());
    }
}

void InstallDialog::getMark() {
    auto* mark = qobject_cast<QCheckBox*>(control(kGroupMark));
    install::installGroups = mark != nullptr && mark->isChecked() ? 1 : 0;
}

int InstallDialog::startTheInst() {
    getDir();
    getMark();
    if (!install::checkFreeSpace(query_))
        return -1;
    if (const int failed = install::checkDirectories(); failed != 0) {
        if (QWidget* edit = control(failed))
            edit->setFocus();
        return -1;
    }
    setBusy(true);
    try {
        copyFiles();
        if (!stopRequested_)
            runGroupStep();
    } catch (const archive::ArchiveError& fault) {
        archive::arShowFatal(fault);
        finish(-1);
        return 0;
    }
    return 0;
}

void InstallDialog::copyFiles() {
    for (const CopyRow& file : CopyTable) {
        const std::string& directory = install::groupDirectory(file.edit);
        if (directory.empty())
            continue;
        // "Abbruch" while copying ends the installation after this file.
        if (stopRequested_)
            return;
        install::meterSetup(file.edit);
        install::fileCopy(directory, file.fname, file.floppyNo);
    }
    // Groups without files still get their directory.
    for (const NeccRow& row : NeccTable) {
        const std::string& directory = install::groupDirectory(row.edit);
        if (row.kb == 0 && !directory.empty())
            install::createDir(directory, nullptr);
    }
}

void InstallDialog::runGroupStep() {
    if (install::installGroups == 0)
        return;
    std::string directory = install::execDir;
    if (directory.empty())
        if (auto* edit = qobject_cast<QLineEdit*>(control(kProgramEdit)))
            directory = install::absoluteDirectory(QFile::encodeName(edit->text()).toStdString());
    install::installIt(this, kGroupName, directory + "/" + kProgramFile);
}

void InstallDialog::command(int id) {
    if (id == kStartCommand && !busy_) {
        if (startTheInst() == 0 && exitCode_ == -2)
            finish(0);
    } else if (id == kCancelCommand) {
        if (busy_)
            stopRequested_ = true;
        else
            finish(0);
    }
}

void InstallDialog::setBusy(bool busy) {
    busy_ = busy;
    for (const NeccRow& row : NeccTable) {
        for (int id : {row.mark, row.edit})
            if (QWidget* widget = control(id))
                widget->setEnabled(!busy || id == row.edit);
        if (auto* edit = qobject_cast<QLineEdit*>(control(row.edit)))
            edit->setReadOnly(busy);
    }
    for (int id : {kGroupMark, kStartCommand})
        if (QWidget* widget = control(id))
            widget->setEnabled(!busy);
}

void InstallDialog::finish(int code) {
    exitCode_ = code;
    busy_ = false;
    hide();
    QCoreApplication::exit(code);
}

void InstallDialog::invalidate(int edit) {
    if (QWidget* widget = control(edit))
        widget->update();
}

void InstallDialog::pump() {
    QCoreApplication::processEvents();
}

bool InstallDialog::event(QEvent* event) {
    if (platform::DdeEvent::isDde(event)) {
        install::ddeMessage(event);
        return true;
    }
    return QDialog::event(event);
}

bool InstallDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint && install::progressEdit() != 0 &&
        watched == control(install::progressEdit())) {
        paintProgress(static_cast<QWidget*>(watched));
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// The bar takes the field's place: red over the part done, the window
// colour over the rest.
void InstallDialog::paintProgress(QWidget* edit) {
    QPainter painter(edit);
    painter.setPen(Qt::NoPen);
    const unsigned percent = std::min(install::thePercentNow(), 100U);
    const int done = static_cast<int>(static_cast<long>(percent) * edit->width() / 100);
    painter.fillRect(edit->rect(), edit->palette().color(QPalette::Base));
    if (percent != 0)
        painter.fillRect(QRect(0, 0, done, edit->height()), QColor(kBarColor));
}
