// The file and font dialogs of the form program: the one file-dialog record
// all file dialogs share, the helpers that fill it, the selection helpers
// of the directories dialog, and the default printer's setup. The form's own
// file dialogs: formdia_files.h.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "default_printer.h"
#include "devmode.h"
#include "file_dialog_record.h"
#include "formdia_paths.h"

class QWidget;

namespace zorvan {

// The default printer's setup; 68 zero bytes when there is none. Asking the
// printing service for it is slow (a scheduler over the network, a queue's
// driver description), so it is fetched when the print dialog first needs
// it, not at start-up. Setting it makes it known without asking.
class DefaultPrinterSetup {
public:
    // How the default printer is asked for; tests count the asking.
    using Source = std::function<platform::DefaultPrinter()>;

    // The setup, fetched from the printing service on the first use.
    const platform::DevMode& get() const;
    operator const platform::DevMode&() const { return get(); }
    DefaultPrinterSetup& operator=(const platform::DevMode& setup);
    // The next use asks the printing service again.
    void forget() { known_ = false; }

    // Replaces the source (platform::defaultPrinter unless replaced); returns
    // the one before.
    static Source replaceSource(Source source);

private:
    mutable platform::DevMode setup_;
    mutable bool known_ = false;
};

// What the dialogs keep from one opening to the next.
struct DialogState {
    // The record every file dialog fills and reads; each dialog sets the
    // members it needs and leaves the others as the last dialog left them.
    platform::OpenFileName fileDialogRecord;
    DefaultPrinterSetup defaultDevMode;
    // The directories dialog's field that last lost the focus: 0 at program
    // start. "&Suchen" searches for it.
    unsigned short lastDirField = 0;
};

// The dialogs' state of the run; a test starts from a fresh one with
// `dialogState() = DialogState{}`.
DialogState& dialogState();

// Prepares the dialogs once at start-up, `main` being the main window.
void initDialog(QWidget* main);

// Asks for a file with `filter` (the file need not exist): starts at `path`
// (emptied first when invalid) in its directory; on 1 `path` is the chosen
// full path, with its case kept.
int fileSelect(QWidget* owner, std::string& path, const char* title, const char* filter);

// Asks for a table (the file need not exist), starting in the directory of
// `dataFile`, or in the data directory when that names none; on 1 `path` is
// the chosen full path.
int tableSelect(QWidget* owner, const std::string& dataFile, std::string& path);

// Asks for a directory, starting at `path` (emptied first when invalid); on
// 1 `path` is the chosen directory, with its case kept.
int dirSelect(QWidget* owner, std::string& path, const char* title);

// Takes the default printer's setup into defaultDevMode. A printer that
// gives no setup is reported with kMsgOldPrinterDriver; no printer at all is no
// error: printing to a PDF file needs none.
void takeDefaultPrinterSetup(const platform::DefaultPrinter& printer);

} // namespace zorvan
