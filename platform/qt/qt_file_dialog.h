// The file dialogs with Qt's own QFileDialog (not the desktop's), so that
// titles, filters, the "&Hilfe" button and the flags behave as the record
// says, with German texts from Qt's translations.
#pragma once

#include <QFileDialog>
#include <QStringList>

#include "file_dialog_record.h"

namespace platform {

enum class FileDialogMode { Open, Save, Directory };

// The Qt name filter of a pair. The dialog shows the description as it is
// (it already names its patterns); "*.*" stands for every file, as on
// Windows.
QString qtNameFilter(const FileFilter& filter);

class RecordFileDialog final : public QFileDialog {
public:
    RecordFileDialog(FileDialogMode mode, const OpenFileName& record);

    // 1-based position of the selected filter pair; 0 without filters.
    unsigned selectedFilterIndex() const;

    // A save dialog that confirms overwriting also confirms the file that a
    // name typed without extension becomes with the selected pair's
    // extension: that is the file the program writes.
    void accept() override;

private:
    FileFilters filters_;
    QStringList qtFilters_;
};

// Runs the dialog modally: 1 with the record's file (the full path) and
// filter index set, 0 when cancelled.
int runFileDialog(FileDialogMode mode, OpenFileName& record);

} // namespace platform
