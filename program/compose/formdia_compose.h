// The compose-form dialog ("BitmapLoad"): the file-open dialog with the
// template of its own and the hook PARDLGPROC. For each of the ten pages it
// edits a paper format and picks a scanned bitmap; it also keeps the list of
// named paper formats. Its data live for the whole run (one dialog at a
// time): the form composition fills them before the dialog and applies
// them after it.
#pragma once

#include <QPointer>
#include <cstdint>
#include <memory>
#include <string>

#include "file_dialog_hook.h"
#include "page.h"

class QWidget;
namespace platform {
class TemplateFileDialog;
}

namespace zorvan {

class Image;

// The dialog PARDLGPROC works on.
using ComposeDialog = platform::TemplateFileDialog;

constexpr int kComposePages = 10;

// Controls of the dialog's own part.
enum ComposeControl : int {
    kUnitBox = 100,       // "&Einheit"
    kSizeBox = 101,       // "Standard&größen"
    kPageList = 102,      // "Sei&ten:"
    kWidthField = 120,    // "&Weite"
    kHeightField = 121,   // "H&öhe"
    kAddSize = 200,       // "+"
    kRemoveSize = 201,    // "-"
    kOverwriteSize = 202, // "<->"
    kInsertImage = 204,   // "Bild einfügen"
    kDeleteImage = 205,   // "Bild löschen"
    kDetectFields = 206,  // "&Felder erkennen"
    kCheckPending = 900,  // posted to itself: check the bitmap the file part names
};

// The bits of dialogFlags.
enum DialogFlag : std::uint16_t {
    sizeSelected = 0x01, // the shown format is a named entry: "-" and "<->"
    nameTyped = 0x02,    // the user typed into the size box: "+"
    bitmapReady = 0x10,  // a checked bitmap waits: "Bild einfügen"
    listReadOnly = 0x40, // the measures file cannot be written: no "+", "-", "<->"
    pageDdbOnly = 0x80,  // the page's image has only its device bitmap: no size changes
};

// The bitmap file last checked in the file part, its header read, waiting
// to be inserted; and its name as the file system names it.
struct PendingImage {
    std::unique_ptr<Image> image;
    std::string name;
};

// What the dialog works on, from one opening to the next.
struct ComposeState {
    // The working copy of the form's ten pages. A page's image is either the
    // form page's own (in change mode; the form keeps it until OK) or one
    // inserted in the dialog, which the working page owns.
    Page workPages[kComposePages];
    // For each working page, the full host path of the bitmap inserted in
    // the dialog.
    std::string imagePaths[kComposePages];
    PendingImage pendingImage;
    std::string pendingPath; // empty when the last check failed
    unsigned short currentPage = 0;
    NamedParameter shownFormat; // the format in the size controls
    std::uint16_t dialogFlags = 0;
    bool checkArmed = false;        // leaving a number field is checked
    QPointer<QWidget> checkedField; // the number field whose check failed last
    bool dialogCancelled = false;
    bool detectFields = false; // OK came with "&Felder erkennen" checked
    // The file named last that is no picture and was reported; each is
    // reported once while it stays named.
    std::string reportedPicturePath;
};

// The dialog's state of the run.
ComposeState& composeState();
// The state as at program start, for a test: the working pages let go of
// their images first (deleting those inserted in the dialog, not the form's).
void freshComposeState();

// The hook of the dialog.
platform::FileDialogHook& parDlgProc();

// The shared file-dialog record set for the dialog of `window`: the
// bitmap filter, the title of a new (`isNew` 1) or changed form, the
// images directory, the template "BitmapLoad" and the hook.
void prepareComposeDialog(QWidget* window, int isNew);

// True when working page `index` holds an image inserted in the dialog (not
// the form page's own).
bool ownsImage(int index);
// The working page lets go of its image, deleting it if it was inserted in
// the dialog.
void dropWorkImage(int index);

// The rules of PARDLGPROC, for the dialog `dialog`.
// Parses `text` for row `row` of checkTable (0 width, 1 height); 0 when it
// is good (the field shows it as taken, then paramEdited), else the message
// number. Other rows are not checked.
int checkIt(unsigned row, const char* text, ComposeDialog& dialog);
// Shows row `id` - 120's value in field `id`.
void prntDlgItem(ComposeDialog& dialog, int id);
// Shows shownFormat in the size controls, the unit box and the page list.
void prntPage(ComposeDialog& dialog);
void setUnitDecimals(ComposeDialog& dialog);
void paramEdited(ComposeDialog& dialog);
bool matchStandardSize(ComposeDialog& dialog);
// Both number fields and the range; the field to fix (it has the focus and
// its message was shown), or null.
QWidget* checkSize(ComposeDialog& dialog);
void enableControls(ComposeDialog& dialog);
// The page list's entry "%d: %s" of working page `index`.
std::string pageEntry(int index);

// The file part's side of the hook: the bitmap that the file list or the
// name field names is checked and waits as pendingImage; "Bild einfügen"
// and "Bild löschen".
void checkPendingImage(ComposeDialog& dialog);
void insertPendingImage(ComposeDialog& dialog);
void deletePageImage(ComposeDialog& dialog);
void updatePageDdbOnly();

} // namespace zorvan
