// The form and data file dialogs and the selection helpers of the
// directories dialog, all through the one file-dialog record.
#include "formdia_files.h"

#include "dialog_seam.h"
#include "formdia.h"
#include "settings.h"
#include "string_ids.h"
#include "util.h"

namespace zorvan {

using platform::dialogSeam;
using platform::filterPairs;
using platform::OpenFileName;

namespace {

constexpr std::uint32_t kOpenFlags =
    platform::OFN_FILEMUSTEXIST | platform::OFN_SHOWHELP | platform::OFN_HIDEREADONLY;
constexpr std::uint32_t kSaveFlags =
    platform::OFN_SHOWHELP | platform::OFN_HIDEREADONLY | platform::OFN_OVERWRITEPROMPT;

enum class Purpose { Open, Save };
enum class Filters { All, FirstOnly };

struct NameDialog {
    Purpose purpose;
    unsigned short title;
    unsigned short filter;
    const std::string& defaultDirectory;
    Filters filters = Filters::All;
};

// Asks for a new value of `name` (a form's or data file's full path): the
// dialog starts in its directory with its name and the filter of its
// extension. On 1 `name` is the chosen full path; on 0 it is unchanged.
int askForName(QWidget* owner, const NameDialog& dialog, std::string& name) {
    const PathParts parts = splitPath(name, dialog.defaultDirectory);
    OpenFileName& record = dialogState().fileDialogRecord;
    record.owner = owner;
    record.file = parts.name;
    record.filters = filterPairs(mkFilter(dialog.filter));
    if (dialog.filters == Filters::FirstOnly && record.filters.size() > 1)
        record.filters.resize(1);
    record.filterIndex = filterIndexFor(record.filters, name);
    const char* title = mkTitle(dialog.title);
    record.title = title ? title : "";
    record.initialDir = parts.directory;
    record.defaultExtension.clear();
    if (dialog.purpose == Purpose::Open) {
        record.flags = kOpenFlags;
        if (dialogSeam().getOpenFileName(record) != 1)
            return 0;
    } else {
        record.flags = kSaveFlags;
        if (dialogSeam().getSaveFileName(record) != 1)
            return 0;
        addDefaultExtension(record);
    }
    name = record.file;
    return 1;
}

// The directory a path lies in, where a dialog for it starts: the path cut
// at its last "/", or the whole path when it has none.
std::string startDirectoryOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return path;
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

} // namespace

int openDialog(Formular& form, QWidget* owner) {
    return askForName(owner,
                      {Purpose::Open, kMsgOpenFormTitle, kMsgFormFilter, settings().theOption},
                      form.fname);
}

int saveDialog(Formular& form, QWidget* owner) {
    // Page images without their device-independent bitmap can only be
    // written as device bitmaps of this display: the portable variant is
    // not offered.
    const Filters filters =
        !form.fname.empty() && form.noDibsAvailable() ? Filters::FirstOnly : Filters::All;
    return askForName(
        owner, {Purpose::Save, kMsgSaveFormTitle, kMsgFormFilter, settings().theOption, filters},
        form.fname);
}

int openDDialog(Formular& form, QWidget* owner) {
    return askForName(owner,
                      {Purpose::Open, kMsgOpenDataTitle, kMsgDataFilter, settings().theDataDir},
                      form.dname);
}

int saveDDialog(Formular& form, QWidget* owner) {
    return askForName(owner,
                      {Purpose::Save, kMsgSaveDataTitle, kMsgDataFilter, settings().theDataDir},
                      form.dname);
}

namespace {

// The open dialog for `path` (the file need not exist), started in `directory`.
int selectFile(QWidget* owner, std::string& path, const std::string& directory, const char* title,
               const char* filter) {
    OpenFileName& record = dialogState().fileDialogRecord;
    record.file = path;
    record.initialDir = directory;
    record.owner = owner;
    record.filters = filterPairs(filter);
    record.defaultExtension = record.filters.empty()
                                  ? std::string()
                                  : platform::patternExtension(record.filters[0].pattern);
    record.title = title ? title : "";
    record.flags = platform::OFN_SHOWHELP | platform::OFN_HIDEREADONLY;
    if (dialogSeam().getOpenFileName(record) != 1)
        return 0;
    path = record.file;
    return 1;
}

} // namespace

int fileSelect(QWidget* owner, std::string& path, const char* title, const char* filter) {
    if (invalidPath(path))
        path.clear();
    return selectFile(owner, path, startDirectoryOf(path), title, filter);
}

int tableSelect(QWidget* owner, const std::string& dataFile, std::string& path) {
    // A table holds data sets: its dialog starts where the data dialogs do.
    path.clear();
    return selectFile(owner, path, splitPath(dataFile, settings().theDataDir).directory,
                      mkTitle(kMsgTableTitle), mkFilter(kMsgTableFilter));
}

int dirSelect(QWidget* owner, std::string& path, const char* title) {
    if (invalidPath(path))
        path.clear();
    OpenFileName& record = dialogState().fileDialogRecord;
    record.file = path;
    record.initialDir = path;
    record.owner = owner;
    record.filters.clear();
    record.title = title ? title : "";
    // The seam's directory chooser stands for the file-open dialog with the
    // "DirSearch" template and its hook.
    record.flags = platform::OFN_SHOWHELP;
    if (dialogSeam().chooseDirectory(record) != 1)
        return 0;
    path = record.file;
    return 1;
}

} // namespace zorvan
