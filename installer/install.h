// The installer's dialog "installator": four target directories with their
// check boxes, the desktop menu group, "Start" and "Abbruch". Start checks
// the space and the directories, copies and unpacks the distribution with a
// progress bar over each group's directory field, makes the menu group and
// writes the settings, and ends the installer.
#pragma once

#include <QDialog>
#include <vector>

#include "install_run.h"
#include "install_space.h"

namespace platform {
class DialogControls;
}

class InstallDialog final : public QDialog, public install::ProgressView {
public:
    InstallDialog();
    ~InstallDialog() override;

    // WM_INITDIALOG: sizes and default directories. An archive that is not
    // there asks for its floppy (or is skipped), a damaged one is reported;
    // a group left without any of its files cannot be ticked. True.
    bool initDialog();

    // "Start"; 0 when the installation ran and the installer ends, -1 when
    // a check failed and the dialog stays open.
    int startTheInst();

    // The exit code once the installer ended (install::kExitComplete, or
    // install::kExitIncomplete when something chosen is not installed).
    // -2 while it runs.
    int exitCode() const { return exitCode_; }

    // The control with `id` (for tests and pictures).
    QWidget* control(int id) const;

    // Where the free space comes from (statvfs; tests give their own).
    void setFreeSpaceQuery(install::FreeSpaceQuery query) { query_ = std::move(query); }

    // ProgressView
    void invalidate(int edit) override;
    void pump() override;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void command(int id); // WM_COMMAND
    void setDefaults();   // may raise an archive error
    void getDir();        // the checked groups' directories
    void getMark();       // installGroups from the check box
    void sizeGroups();    // the groups' sizes; files that are not there
    void runGroupStep();  // the menu group
    void writeSettings(); // Zorvan.ini
    void copyFiles();
    void setBusy(bool busy);
    void finish(int code); // ends the installer
    void paintProgress(QWidget* edit);

    platform::DialogControls* controls_ = nullptr;
    install::FreeSpaceQuery query_ = install::dosFreeOnDisk;
    bool busy_ = false;
    bool stopRequested_ = false;
    // Distribution files (by CopyTable row) found missing or damaged when
    // the dialog opened: skipped when copying.
    std::vector<bool> unavailable_;
    int exitCode_ = -2;
};
