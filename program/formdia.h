// The file and font dialogs of the form program: the one file-dialog record
// all file dialogs share, the helpers that fill it, the selection helpers
// of the directories dialog, and the default printer's setup. The form's own
// dialogs are members of Formular.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "default_printer.h"
#include "devmode.h"
#include "file_dialog_record.h"

class QWidget;

// The record every file dialog fills and reads; each dialog sets the
// members it needs and leaves the others as the last dialog left them.
extern platform::OpenFileName fileDialogRecord;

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
extern DefaultPrinterSetup defaultDevMode;

// A path split at its last "/": the name after it and the directory before
// it ("/" for a name right below the root). A path without "/" is all name,
// in `defaultDirectory`.
struct PathParts {
    std::string name;
    std::string directory;
};
PathParts splitPath(const std::string& path, const std::string& defaultDirectory);

// The 1-based position of the first pair whose pattern, after its "*.",
// equals the name's extension without regard to case; 1 when the name is
// empty, has no extension, or no pattern matches.
unsigned filterIndexFor(const platform::FileFilters& filters, std::string_view name);

// After a save dialog: a name chosen without extension gets the one of the
// pair the user selected (".fsa" for "*.fsa"); the record's filter index is
// used up by this (counted down to 0). A pair for every file ("*.*") gives
// none: the name stays as typed.
void addDefaultExtension(platform::OpenFileName& record);

// True when `path` cannot name a file on this system: empty, holding a zero
// byte, longer than a path may be, or with a component longer than the file
// system allows for a name.
bool invalidPath(std::string_view path);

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
