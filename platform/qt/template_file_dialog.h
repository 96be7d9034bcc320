// The file-open dialog with a template and a hook (GetOpenFileName with
// OFN_ENABLETEMPLATE and OFN_ENABLEHOOK): the template's controls are built
// as they stand, the dialog runs the file part among them (file name, file
// list, directories, file types, drives, current directory) as the
// platform's dialog did, and the hook sees every command first.
#pragma once

#include <QByteArray>
#include <QDialog>
#include <QString>
#include <string>
#include <vector>

#include "dialog_builder.h"
#include "file_dialog_record.h"

namespace platform {

// The controls of the file part, with the ids of the platform's file-open
// dialog. A template may leave any of them out.
namespace filepart {
constexpr int ok = 1;
constexpr int cancel = 2;
constexpr int help = 1038;           // "&Hilfe", shown with OFN_SHOWHELP
constexpr int directoryLabel = 1088; // the current directory
constexpr int fileList = 1120;
constexpr int directoryList = 1121; // ".." and the subdirectories
constexpr int fileTypes = 1136;     // the filter pairs
constexpr int drives = 1137;        // the home directory and the mounted file systems
constexpr int fileName = 1152;
} // namespace filepart

class TemplateFileDialog final : public QDialog {
    Q_OBJECT
public:
    // Builds `record`'s template with `record.owner` as the owner, fills the
    // file part and hands WM_INITDIALOG to the hook. The record is given
    // back (file, filter index) when the dialog ends with 1.
    explicit TemplateFileDialog(OpenFileName& record);

    DialogControls& controls() { return *controls_; }

    // The directory the file part shows: a host path without "/" at its
    // end (except "/").
    const std::string& directory() const { return directory_; }
    // Lists `path` (a host path) as the current directory; false when it is
    // no directory.
    bool changeDirectory(const std::string& path);
    // The name field's text as a host file name.
    std::string fileNameText() const;

    // PostMessage of a command: `id` reaches the hook, then the dialog,
    // once the event in progress is handled.
    void postCommand(int id);
    // EndDialog: the dialog ends with `result` (1 confirmed, 0 cancelled).
    void end(int result);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void dispatch(int id, int code);
    void handle(int id, int code);
    void confirm();
    void fillFileTypes();
    void fillDrives();
    void listDirectory();
    void showDirectory();
    void takeSelectedFile();
    void openSelectedDirectory();
    std::vector<std::string> patterns() const;

    OpenFileName& record_;
    DialogControls* controls_ = nullptr;
    std::string directory_;
    std::vector<std::string> drives_; // the drive box's directories, in its order
    std::string typedPattern_;        // a pattern typed into the name field
    QString takenText_;               // the name the file list put into the name field
    QByteArray takenName_;            // and its bytes
    bool ended_ = false;
};

// Runs the dialog of `record` modally: 1 confirmed (the record's file is the
// full path of the name field, its filter index the chosen type), 0
// cancelled, or what the hook ended it with.
int runTemplateFileDialog(OpenFileName& record);

} // namespace platform
