/*
 * Runs a file dialog whose controls come from the record's own template. Signals from the controls
 * go to dispatch, which offers them to the record's hook and passes what the hook leaves to
 * handle. directory_ is the current place; changeDirectory moves it and refreshes the label, the
 * drive box and both lists. confirm decides whether OK means a directory, a pattern or a file, and
 * only a file ends the dialog with 1. A template may lack a control, so lookups are tested for
 * null before use.
 */
#include "template_file_dialog.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QStorageInfo>
#include <algorithm>
#include <filesystem>
#include <system_error>

#include "dialog_seam.h"
#include "file_dialog_hook.h"
#include "file_listing.h"
#include "qt_text.h"

namespace platform {

namespace {

QString hostText(const std::string& bytes) {
    return QFile::decodeName(QByteArray::fromStdString(bytes));
}

std::string hostBytes(const QString& text) {
    return QFile::encodeName(text).toStdString();
}

// The error code form answers false for a missing or unreachable path instead of throwing.
bool isDirectory(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

// A directory path as the dialog keeps it: absolute, "." and ".." taken out
// by their names (going up leads back the way the user came, also through
// a symbolic link), no "/" at the end.
std::string normalDirectory(const std::string& path) {
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    if (error)
        absolute = path;
    // "/a/b/../c/" becomes "/a/c/" and then "/a/c"; the size test keeps the root directory as "/".
    std::string normal = absolute.lexically_normal().native();
    while (normal.size() > 1 && normal.back() == '/')
        normal.pop_back();
    return normal;
}

// True when `directory` lies in `root` (or is it).
bool liesIn(const std::string& directory, const std::string& root) {
    // The root needs its own case: it already ends in a slash, so the test for a slash after it
    // would fail for "/data".
    if (root == "/")
        return true;
    // The next character must be a slash, or "/database" would count as lying in "/data".
    return directory.compare(0, root.size(), root) == 0 &&
           (directory.size() == root.size() || directory[root.size()] == '/');
}

void fillList(QListWidget* list, const std::vector<std::string>& names) {
    list->clear();
    for (const std::string& name : names) {
        auto* item = new QListWidgetItem(hostText(name), list);
        // The visible text may not turn back into the same bytes, so the raw name travels with the
        // item.
        item->setData(Qt::UserRole, QByteArray::fromStdString(name));
    }
}

// Prefers the selected item and falls back to the current one; an empty string means neither
// exists.
std::string selectedName(const QListWidget* list) {
    const QList<QListWidgetItem*> selected = list->selectedItems();
    const QListWidgetItem* item = selected.isEmpty() ? list->currentItem() : selected.front();
    return item ? item->data(Qt::UserRole).toByteArray().toStdString() : std::string();
}

} // namespace

TemplateFileDialog::TemplateFileDialog(OpenFileName& record)
    : QDialog(record.owner), record_(record) {
    // The template is dereferenced here, so it must not be null; runTemplateFileDialog tests that
    // first.
    controls_ = new DialogControls(*record.dialogTemplate, this);
    if (!record.title.empty())
        setWindowTitle(toWindowTitle(record.title));
    connect(controls_, &DialogControls::command, this,
            [this](int id) { dispatch(id, BN_CLICKED); });
    connect(controls_, &DialogControls::notification, this,
            [this](int id, int code) { dispatch(id, code); });
    if (QWidget* help = controls_->control(filepart::help); help && !(record.flags & OFN_SHOWHELP))
        help->hide();
    if (QWidget* directories = controls_->control(filepart::directoryList))
        directories->installEventFilter(this);

    // Types and drives are filled before the first changeDirectory, which reads the chosen type to
    // list files and drives_ to show the drive.
    fillFileTypes();
    fillDrives();
    // An empty or vanished initial directory fails the test, and the dialog starts in the home
    // directory.
    const std::string start =
        isDirectory(record.initialDir) ? record.initialDir : hostBytes(QDir::homePath());
    changeDirectory(start);
    if (auto* name = controls_->control<QLineEdit>(filepart::fileName)) {
        const DialogControls::Quiet quiet(*controls_);
        name->setText(hostText(std::filesystem::path(record.file).filename().native()));
    }
    // The hook comes last, so it finds the controls filled and can change them.
    if ((record.flags & OFN_ENABLEHOOK) && record.hook != nullptr)
        record.hook->initDialog(*this);
}

void TemplateFileDialog::fillFileTypes() {
    auto* types = controls_->control<QComboBox>(filepart::fileTypes);
    if (types == nullptr)
        return;
    const DialogControls::Quiet quiet(*controls_);
    types->clear();
    for (const FileFilter& filter : record_.filters)
        types->addItem(toQString(filter.description));
    // The record counts from 1: index 2 becomes row 1, while 0 or an index past the end shows the
    // first type.
    const int chosen = static_cast<int>(record_.filterIndex) - 1;
    types->setCurrentIndex(chosen >= 0 && chosen < types->count() ? chosen : 0);
}

void TemplateFileDialog::fillDrives() {
    // The home directory first, then every mounted file system by its
    // mount point.
    drives_.clear();
    drives_.push_back(normalDirectory(hostBytes(QDir::homePath())));
    std::vector<std::string> mounted;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
        if (volume.isValid() && volume.isReady())
            mounted.push_back(normalDirectory(hostBytes(volume.rootPath())));
    // The root directory is added in case no volume reports it, so every absolute path lies in
    // some drive; the search below drops duplicates.
    mounted.push_back("/");
    std::sort(mounted.begin(), mounted.end());
    for (const std::string& root : mounted)
        if (std::find(drives_.begin(), drives_.end(), root) == drives_.end())
            drives_.push_back(root);
    auto* box = controls_->control<QComboBox>(filepart::drives);
    if (box == nullptr)
        return;
    const DialogControls::Quiet quiet(*controls_);
    box->clear();
    // Rows follow the order of drives_, because handle uses the chosen row as an index into it.
    for (const std::string& drive : drives_)
        box->addItem(hostText(drive));
}

// The test comes before any change, so a failed move leaves the directory and the lists as they
// were.
bool TemplateFileDialog::changeDirectory(const std::string& path) {
    if (!isDirectory(path))
        return false;
    directory_ = normalDirectory(path);
    showDirectory();
    listDirectory();
    return true;
}

void TemplateFileDialog::showDirectory() {
    const DialogControls::Quiet quiet(*controls_);
    if (auto* label = controls_->control<QLabel>(filepart::directoryLabel)) {
        // The whole path does not fit a narrow static: its middle gives way.
        const QString full = hostText(directory_);
        label->setWordWrap(false);
        label->setText(
            QFontMetrics(label->font()).elidedText(full, Qt::ElideMiddle, label->width()));
        label->setToolTip(full);
    }
    if (auto* box = controls_->control<QComboBox>(filepart::drives)) {
        // The drive is the innermost of the directories the current one lies in.
        int best = -1;
        // With "/", "/home" and "/home/x" as drives, "/home/x/y" lies in all three and the
        // longest, "/home/x", wins.
        for (std::size_t i = 0; i < drives_.size(); ++i)
            if (liesIn(directory_, drives_[i]) &&
                (best < 0 || drives_[i].size() > drives_[static_cast<std::size_t>(best)].size()))
                best = static_cast<int>(i);
        box->setCurrentIndex(best);
    }
}

// A pattern typed by the user outranks the chosen type until another type is selected. Without a
// type box the record's filter index decides, and a position outside the filters gives no
// patterns.
std::vector<std::string> TemplateFileDialog::patterns() const {
    if (!typedPattern_.empty())
        return {typedPattern_};
    const auto* types = controls_->control<QComboBox>(filepart::fileTypes);
    const int chosen = types ? types->currentIndex() : static_cast<int>(record_.filterIndex) - 1;
    if (chosen < 0 || chosen >= static_cast<int>(record_.filters.size()))
        return {};
    return splitPatterns(record_.filters[static_cast<std::size_t>(chosen)].pattern);
}

void TemplateFileDialog::listDirectory() {
    // The namespace must be written out, since the member function of the same name hides the free
    // one.
    const DirectoryListing listing = platform::listDirectory(directory_, patterns());
    const DialogControls::Quiet quiet(*controls_);
    if (auto* files = controls_->control<QListWidget>(filepart::fileList))
        fillList(files, listing.files);
    if (auto* directories = controls_->control<QListWidget>(filepart::directoryList))
        fillList(directories, listing.directories);
}

std::string TemplateFileDialog::fileNameText() const {
    const auto* name = controls_->control<QLineEdit>(filepart::fileName);
    if (name == nullptr)
        return {};
    // A name the file list put there keeps its bytes, also bytes that are
    // no text of this system's encoding.
    if (!takenText_.isNull() && name->text() == takenText_)
        return takenName_.toStdString();
    return hostBytes(name->text());
}

void TemplateFileDialog::takeSelectedFile() {
    const auto* files = controls_->control<QListWidget>(filepart::fileList);
    auto* name = controls_->control<QLineEdit>(filepart::fileName);
    if (files == nullptr || name == nullptr || files->selectedItems().isEmpty())
        return;
    const QListWidgetItem* item = files->selectedItems().front();
    // Text and bytes are kept together: fileNameText returns the bytes only while the field still
    // shows exactly this text, so any edit makes the typed text count.
    takenText_ = item->text();
    takenName_ = item->data(Qt::UserRole).toByteArray();
    const DialogControls::Quiet quiet(*controls_);
    name->setText(takenText_);
}

void TemplateFileDialog::openSelectedDirectory() {
    const auto* directories = controls_->control<QListWidget>(filepart::directoryList);
    if (directories == nullptr)
        return;
    const std::string name = selectedName(directories);
    if (!name.empty())
        changeDirectory(joinPath(directory_, name));
}

void TemplateFileDialog::postCommand(int id) {
    QPointer<TemplateFileDialog> dialog(this);
    // Queued, so the command runs from the event loop after the present handler has returned. It
    // then passes through dispatch like a click, hook included.
    QMetaObject::invokeMethod(
        this,
        [dialog, id] {
            if (dialog)
                dialog->dispatch(id, BN_CLICKED);
        },
        Qt::QueuedConnection);
}

void TemplateFileDialog::end(int result) {
    if (ended_)
        return;
    // Set before done(), so that events arriving while the dialog closes are ignored by dispatch.
    // The first result stands; later calls do nothing.
    ended_ = true;
    done(result);
}

void TemplateFileDialog::dispatch(int id, int code) {
    if (ended_)
        return;
    if ((record_.flags & OFN_ENABLEHOOK) && record_.hook != nullptr &&
        record_.hook->command(*this, id, code))
        return;
    // Tested again because the hook may have ended the dialog and still left the command
    // unhandled.
    if (!ended_)
        handle(id, code);
}

void TemplateFileDialog::handle(int id, int code) {
    switch (id) {
    case filepart::ok:
        confirm();
        break;
    case filepart::cancel:
        end(0);
        break;
    case filepart::help:
        requestDialogHelp(record_.owner);
        break;
    case filepart::fileList:
        // The name is taken before a double click goes on to OK, which reads it. That OK goes
        // through dispatch, so the hook sees it too.
        takeSelectedFile();
        if (code == LBN_DBLCLK)
            dispatch(filepart::ok, BN_CLICKED);
        break;
    case filepart::directoryList:
        if (code == LBN_DBLCLK)
            openSelectedDirectory();
        break;
    case filepart::fileTypes:
        if (code == CBN_SELCHANGE) {
            // Choosing a type drops the typed pattern, which would otherwise keep outranking it.
            typedPattern_.clear();
            listDirectory();
        }
        break;
    case filepart::drives:
        if (code == CBN_SELCHANGE) {
            const int chosen = controls_->curSel(filepart::drives);
            // If the drive can no longer be opened, showDirectory sets the box back to the drive
            // of the directory still shown.
            if (chosen >= 0 && !changeDirectory(drives_[static_cast<std::size_t>(chosen)]))
                showDirectory();
        }
        break;
    default:
        break;
    }
}

void TemplateFileDialog::confirm() {
    // OK while the directory list has the focus opens its directory.
    if (QWidget* directories = controls_->control(filepart::directoryList);
        directories && directories->hasFocus()) {
        openSelectedDirectory();
        return;
    }
    const std::string name = fileNameText();
    // A pattern such as "*.dat" only filters the list and keeps the dialog open.
    if (isPattern(name)) {
        typedPattern_ = name;
        listDirectory();
        return;
    }
    const std::string path = name.empty() ? std::string() : joinPath(directory_, name);
    // A typed directory is entered rather than returned, and the field is emptied for the next
    // name.
    if (!path.empty() && isDirectory(path)) {
        changeDirectory(path);
        controls_->setText(filepart::fileName, "");
        return;
    }
    record_.file = path;
    // Row 1 is stored as index 2; with no row selected the record keeps its index.
    const int chosen = controls_->curSel(filepart::fileTypes);
    if (chosen >= 0)
        record_.filterIndex = static_cast<unsigned>(chosen) + 1;
    end(1);
}

bool TemplateFileDialog::eventFilter(QObject* watched, QEvent* event) {
    // Enter in the directory list opens the directory instead of pressing
    // the default button.
    if (event->type() == QEvent::KeyPress &&
        watched == controls_->control(filepart::directoryList)) {
        // The event type tested above is what makes this cast valid.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            openSelectedDirectory();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

int runTemplateFileDialog(OpenFileName& record) {
    if (record.dialogTemplate == nullptr)
        return 0;
    TemplateFileDialog dialog(record);
    // exec() returns the value end() handed to done(): 1 once confirm has stored a file, 0 for
    // cancel.
    return dialog.exec();
}

} // namespace platform
