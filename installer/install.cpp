/*
 * Runs the installer's dialog from its first display to its exit code. initDialog() sizes the
 * groups and fills the fields, and it has to run before Start, because copyFiles() reads the flags
 * in unavailable_ and the sizes in NeccTable. Start then takes the chosen directories through the
 * checks, the copying, the menu group, the settings and the summary; an empty group directory
 * means "not chosen" along that path. pump() lets Qt handle events in the middle of copying, so
 * busy_ and stopRequested_ decide what a click may do. The dialog is also the progress view and
 * paints the bar over a directory field.
 */
#include "install.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <filesystem>
#include <sys/stat.h>

#include "ansi_text.h"
#include "ar.h"
#include "dde.h"
#include "dialog_builder.h"
#include "install_box.h"
#include "install_group.h"
#include "install_report.h"
#include "install_resource.h"
#include "install_strings.h"
#include "instspec.h"
#include "qt_text.h"
#include "text_format.h"

namespace {

constexpr std::size_t kLabelChars = 63;
constexpr QRgb kBarColor = qRgb(255, 0, 0);

// The length of a plain file of the distribution; 0 when it is not there.
long plainFileSize(const char* name) {
    struct stat info {};
    // Anything but a regular file, such as a directory of that name, also counts as 0.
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
    // The directory fields pass their events through eventFilter(), which draws the progress bar
    // in place of the text.
    for (const NeccRow& row : NeccTable)
        if (QWidget* edit = control(row.edit))
            edit->installEventFilter(this);
    install::resetProgress();
    install::setProgressView(this);
}

InstallDialog::~InstallDialog() {
    // The progress view is a bare pointer to this dialog, so it must be cleared before the dialog
    // is gone.
    install::setProgressView(nullptr);
}

// Null for an unknown dialog template as well as for a null control, so callers test the result
// before they use it.
QWidget* InstallDialog::control(int id) const {
    return controls_ != nullptr ? controls_->control(id) : nullptr;
}

bool InstallDialog::initDialog() {
    setDefaults();
    if (QWidget* edit = control(kProgramEdit))
        edit->setFocus();
    return true;
}

// Sizes in whole units of 1000 bytes, rounded up: a group of a few bytes
// still needs room. An archive that is not there asks for its floppy as the
// copy would; one the user does without, or that is damaged, is left out.
void InstallDialog::sizeGroups() {
    // One flag per CopyTable row, in the same order: copyFiles() looks them up by the same index.
    unavailable_.assign(CopyTable.size(), false);
    for (NeccRow& row : NeccTable) {
        long total = 0;
        for (std::size_t k = 0; k < CopyTable.size(); ++k) {
            const CopyRow& file = CopyTable[k];
            if (file.edit != row.edit)
                continue;
            if (!install::isArchive(file.fname)) {
                // A missing plain file adds 0 but is not flagged, so the request for its floppy
                // comes later, from fileCopy().
                total += plainFileSize(file.fname);
                continue;
            }
            for (;;) {
                try {
                    total += static_cast<long>(archive::arSize(file.fname, nullptr, 0));
                } catch (const archive::ArchiveError& fault) {
                    // OK in the box tries the same archive again. The fault was thrown before the
                    // addition, so nothing is counted twice.
                    if (fault.kind() == archive::ArFault::OpenArchive &&
                        install::askForFile(file.fname, file.floppyNo))
                        continue;
                    // A missing archive has already had its question, so only the other faults get
                    // a box here.
                    if (fault.kind() != archive::ArFault::OpenArchive)
                        install::showBox("%s", {install::archiveFaultText(fault, file.fname, "")},
                                         install::installString(install::kTxtErrorCaption),
                                         platform::BoxIcon::Stop);
                    unavailable_[k] = true;
                }
                break;
            }
        }
        // For example, 1 byte gives (1 + 999) / 1000 = 1, 1000 bytes still give 1 and 1001 give 2.
        // Only a total of 0 gives 0, which copyFiles() tests for.
        row.kb = (total + 999) / 1000;
    }
}

namespace {

// Whether none of a group's distribution files can be installed.
bool groupUnavailable(const std::vector<bool>& unavailable, int edit) {
    // Stays false for a group with no row in CopyTable: it does not count as missing, can be
    // ticked and gets just its directory.
    bool any = false;
    for (std::size_t k = 0; k < CopyTable.size(); ++k)
        if (CopyTable[k].edit == edit) {
            if (!unavailable[k])
                return false;
            any = true;
        }
    return any;
}

} // namespace

void InstallDialog::setDefaults() {
    // Comes first, because the labels below need row.kb and the check marks need unavailable_.
    sizeGroups();
    for (const NeccRow& row : NeccTable) {
        if (auto* mark = qobject_cast<QCheckBox*>(control(row.mark))) {
            const bool missing = groupUnavailable(unavailable_, row.edit);
            mark->setText(platform::toQString(
                // A group none of whose files the distribution holds is
                // "nicht vorhanden".
                missing ? install::installString(install::kTxtMissingLabel)
                        : platform::formatText(install::installString(install::kTxtSizeLabel),
                                               {static_cast<int>(row.kb)}, kLabelChars)));
            mark->setChecked(!missing);
            mark->setEnabled(!missing);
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
        // A reference to the stored directory: what is written here is what copyFiles() later
        // reads through groupDirectory(). Clearing it first leaves an unticked group empty, even
        // if an earlier Start had filled it.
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
    // Both checks come before setBusy() and before any file is copied, so after -1 the user can
    // correct the fields and press Start again.
    if (!install::checkFreeSpace(query_))
        return -1;
    // The result is the id of the field at fault, or 0 when there is none; the id serves to put
    // the focus there.
    if (const int failed = install::checkDirectories(); failed != 0) {
        if (QWidget* edit = control(failed))
            edit->setFocus();
        return -1;
    }
    // The file counts below are added up with ++, so the report has to be reset before them on
    // each Start.
    install::resetReport();
    for (const NeccRow& row : NeccTable) {
        install::GroupOutcome& group = install::outcomeOf(row.edit);
        group.chosen = !install::groupDirectory(row.edit).empty();
        for (const CopyRow& file : CopyTable)
            if (file.edit == row.edit)
                ++group.files;
    }
    // Must be set before copying: pump() can deliver clicks during it, and a second Start has to
    // find busy_ set.
    setBusy(true);
    copyFiles();
    // Also true when "Abbruch" came during the last file. All files have been handled then, yet
    // the menu group and the settings are still left out.
    if (stopRequested_) {
        // What was copied stays; nothing points at it.
        install::runOutcome().cancelled = true;
    } else {
        runGroupStep();
        writeSettings();
    }
    if (install::worthASummary())
        install::showSummary();
    finish(install::incomplete() ? install::kExitIncomplete : install::kExitComplete);
    return 0;
}

void InstallDialog::copyFiles() {
    for (std::size_t k = 0; k < CopyTable.size(); ++k) {
        const CopyRow& file = CopyTable[k];
        const std::string& directory = install::groupDirectory(file.edit);
        if (directory.empty())
            continue;
        // "Abbruch" while copying ends the installation after this file.
        if (stopRequested_)
            return;
        install::GroupOutcome& group = install::outcomeOf(file.edit);
        // Counted before the result is known, so skipped and failed files are included. With three
        // files and a stop during the second, processed ends at 2 while files is 3.
        ++group.processed;
        // The user already declined this archive or saw its fault when the dialog opened, so there
        // is no second question.
        if (unavailable_[k]) {
            group.skipped.push_back(file.fname);
            continue;
        }
        install::meterSetup(file.edit);
        install::FileResult result = install::fileCopy(directory, file.fname, file.floppyNo,
                                                       install::keepsExistingFiles(file.edit));
        // A failed file counts neither as done nor as skipped; its texts in failures stand for it.
        if (result.status == install::FileResult::copied)
            ++group.filesDone;
        else if (result.status == install::FileResult::skipped)
            group.skipped.push_back(file.fname);
        group.failures.insert(group.failures.end(), result.failures.begin(), result.failures.end());
        group.kept.insert(group.kept.end(), result.kept.begin(), result.kept.end());
    }
    // Groups without files still get their directory.
    for (const NeccRow& row : NeccTable) {
        const std::string& directory = install::groupDirectory(row.edit);
        if (row.kb == 0 && !directory.empty() && !install::createDir(directory, nullptr))
            install::outcomeOf(row.edit).failures.push_back(install::cannotCreateText(directory));
    }
}

void InstallDialog::runGroupStep() {
    if (install::installGroups == 0)
        return;
    std::string directory = install::execDir;
    // Without an execDir the path in the program field is used and the program file is not looked
    // for. With one, the file must be there after the copying.
    if (directory.empty()) {
        if (auto* edit = qobject_cast<QLineEdit*>(control(kProgramEdit)))
            directory = install::absoluteDirectory(QFile::encodeName(edit->text()).toStdString());
    } else if (!std::filesystem::is_regular_file(directory + "/" + kProgramFile)) {
        // The program was to come here and did not: an item would start nothing.
        install::runOutcome().groupMissing = true;
        return;
    }
    install::installIt(this, kGroupName, directory + "/" + kProgramFile);
}

// The settings are written whenever something was installed, with or
// without the desktop's menu group: the program needs them to find its
// directories and its paper formats.
void InstallDialog::writeSettings() {
    if (!install::writeInstallSettings()) {
        install::reportSettingsFailure();
        install::runOutcome().settingsFailed = true;
    }
}

void InstallDialog::command(int id) {
    if (id == kStartCommand && !busy_) {
        startTheInst();
    } else if (id == kCancelCommand) {
        // During copying a cancel only raises the flag. copyFiles() looks at it between files, so
        // the file in progress is still finished.
        if (busy_)
            stopRequested_ = true;
        else
            finish(0);
    }
}

// The directory fields stay enabled and turn read-only instead, as the progress bar is painted in
// them. The cancel command is in neither list, so it stays available while busy.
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
    // Qt's exit() only tells the event loop to return; the caller still runs on after finish().
    QCoreApplication::exit(code);
}

void InstallDialog::invalidate(int edit) {
    if (QWidget* widget = control(edit))
        widget->update();
}

void InstallDialog::pump() {
    // Handlers such as command() can run from here while a file is half copied, so they must not
    // tear down what the copying uses.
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
    // A progress id of 0 means that no field shows a bar. Returning true keeps the field from
    // painting its own text over the bar, and the cast holds because watched equals a QWidget that
    // control() returned.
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
    // Multiplies before dividing: 33 percent of 200 pixels is 33 * 200 / 100 = 66, while 33 / 100
    // first would give 0. The limit of 100 above keeps the bar inside the field.
    const int done = static_cast<int>(static_cast<long>(percent) * edit->width() / 100);
    painter.fillRect(edit->rect(), edit->palette().color(QPalette::Base));
    if (percent != 0)
        painter.fillRect(QRect(0, 0, done, edit->height()), QColor(kBarColor));
}
