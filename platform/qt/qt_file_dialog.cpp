/*
 * Turns an OpenFileName record into one of Qt's file dialogs and brings the answer back.
 * runFileDialog builds a RecordFileDialog, whose constructor translates the record's flags,
 * filters, start directory and file name into QFileDialog settings. When the dialog is accepted,
 * the first selected file and the filter position go into the record; a cancelled run leaves it as
 * it was. For opening and saving, filters_ and qtFilters_ run in parallel, so one position means
 * the same pair in both.
 */
#include "qt_file_dialog.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

#include "dialog_seam.h"
#include "qt_text.h"

namespace platform {
namespace {

QString hostPath(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

// The record separates patterns by semicolons, Qt by spaces: "*.txt; *.*" becomes "*.txt *". Empty
// parts between semicolons are dropped.
QString qtPatterns(const std::string& patterns) {
    QStringList list;
    for (const QString& pattern : toQString(patterns).split(u';', Qt::SkipEmptyParts))
        list << (pattern.trimmed() == QStringLiteral("*.*") ? QStringLiteral("*")
                                                            : pattern.trimmed());
    return list.join(u' ');
}

// Finds Qt's button box by its object name; if there is no such child, the dialog goes without a
// help button.
void addHelpButton(QFileDialog& dialog, QWidget* owner) {
    auto* box = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    if (!box)
        return;
    QPushButton* help = box->addButton(QStringLiteral("&Hilfe"), QDialogButtonBox::HelpRole);
    help->setObjectName(QStringLiteral("helpButton"));
    // The help role neither accepts nor rejects, so the dialog stays open while help is requested
    // for the owner.
    QObject::connect(help, &QPushButton::clicked, &dialog, [owner] { requestDialogHelp(owner); });
}

} // namespace

QString qtNameFilter(const FileFilter& filter) {
    // With the details hidden, Qt shows the text before the last
    // parenthesis: the description.
    return toQString(filter.description) + QStringLiteral(" (") + qtPatterns(filter.pattern) +
           QStringLiteral(")");
}

RecordFileDialog::RecordFileDialog(FileDialogMode mode, const OpenFileName& record)
    : QFileDialog(record.owner, toQString(record.title)), filters_(record.filters) {
    // Set before the other properties: the dialog must be built from Qt's own widgets, or
    // addHelpButton has no button box to find.
    setOption(QFileDialog::DontUseNativeDialog);
    setOption(QFileDialog::HideNameFilterDetails);
    switch (mode) {
    case FileDialogMode::Open:
        setAcceptMode(QFileDialog::AcceptOpen);
        setFileMode((record.flags & OFN_FILEMUSTEXIST) ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
        break;
    case FileDialogMode::Save:
        setAcceptMode(QFileDialog::AcceptSave);
        setFileMode(QFileDialog::AnyFile);
        // Qt's option is the reverse of the record's flag. accept() reads it back to learn whether
        // overwriting needs a question.
        setOption(QFileDialog::DontConfirmOverwrite, !(record.flags & OFN_OVERWRITEPROMPT));
        break;
    case FileDialogMode::Directory:
        setAcceptMode(QFileDialog::AcceptOpen);
        setFileMode(QFileDialog::Directory);
        setOption(QFileDialog::ShowDirsOnly);
        break;
    }
    if (mode != FileDialogMode::Directory && !filters_.empty()) {
        for (const FileFilter& filter : filters_)
            qtFilters_ << qtNameFilter(filter);
        setNameFilters(qtFilters_);
        const unsigned index = record.filterIndex;
        // The record counts filters from 1: with three filters, index 2 selects qtFilters_[1],
        // while 0 or 4 falls back to the first.
        const bool listed = index >= 1 && index <= static_cast<unsigned>(qtFilters_.size());
        selectNameFilter(qtFilters_[listed ? index - 1 : 0]);
    }
    if (!record.defaultExtension.empty())
        setDefaultSuffix(toQString(record.defaultExtension));
    if (mode == FileDialogMode::Directory) {
        const std::string& start = record.file.empty() ? record.initialDir : record.file;
        if (!start.empty())
            setDirectory(hostPath(start));
    } else {
        // The directory comes before the file, so that a bare file name is selected inside it.
        if (!record.initialDir.empty())
            setDirectory(hostPath(record.initialDir));
        if (!record.file.empty())
            selectFile(hostPath(record.file));
    }
    if (record.flags & OFN_SHOWHELP)
        addHelpButton(*this, record.owner);
}

unsigned RecordFileDialog::selectedFilterIndex() const {
    // With the details hidden Qt may give the filter as it shows it: the
    // description alone.
    const QString selected = selectedNameFilter();
    // The first match wins, and its position i is reported as i + 1. No match counts as the first
    // pair, the same fallback as in the constructor.
    for (std::size_t i = 0; i < filters_.size(); ++i)
        if (selected == qtFilters_[static_cast<qsizetype>(i)] ||
            selected == toQString(filters_[i].description).simplified())
            return static_cast<unsigned>(i + 1);
    return filters_.empty() ? 0 : 1;
}

void RecordFileDialog::accept() {
    const QStringList files = selectedFiles();
    const unsigned index = selectedFilterIndex();
    if (acceptMode() == QFileDialog::AcceptSave && !testOption(QFileDialog::DontConfirmOverwrite) &&
        files.size() == 1 && index >= 1) {
        const std::string typed = QFile::encodeName(files.front()).toStdString();
        const std::string extension = patternExtension(filters_[index - 1].pattern);
        const QString target = files.front() + u'.' + toQString(extension);
        // With "plan" typed and "dat" as the selected pair's extension, the file looked for is
        // "plan.dat". A name with an extension of its own is left to Qt's check.
        if (!fileExtension(typed) && !extension.empty() && QFileInfo::exists(target)) {
            const QString question =
                QFileDialog::tr("%1 already exists.\nDo you want to replace it?")
                    .arg(QFileInfo(target).fileName());
            // "No" is the default button, and any answer but "Yes" returns before the base class
            // accepts, so the dialog stays open for another name.
            if (QMessageBox::warning(this, windowTitle(), question,
                                     QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::No) != QMessageBox::Yes)
                return;
        }
    }
    QFileDialog::accept();
}

int runFileDialog(FileDialogMode mode, OpenFileName& record) {
    RecordFileDialog dialog(mode, record);
    if (dialog.exec() != QDialog::Accepted)
        return 0;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty())
        return 0;
    record.file = QFile::encodeName(files.front()).toStdString();
    // Position 0 means there are no filters; the record then keeps the index it had.
    if (const unsigned index = dialog.selectedFilterIndex(); index > 0)
        record.filterIndex = index;
    return 1;
}

} // namespace platform
