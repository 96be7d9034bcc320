// The form document: its file names, ten pages with paper formats and
// background images, one field store per page, the current page, and the
// printer setup that travels with the form. There is one, theForm.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "devmode.h"
#include "gdi_types.h"
#include "logfont.h"
#include "page.h"
#include "twips_mapping.h"

class Device;
class FieldWindowMaker;
class Progress;
class PrintJob;
struct PrinterDC;
class QPainter;
class QWidget;
namespace platform {
class SafeFile;
}

// Starts a safe save of a form or data file to `path`: 0, or the error
// number that stops it (no name: ENOENT; a file there that may not be
// written: EACCES; else the system's own).
int startSaveError(platform::SafeFile& file, const std::string& path);

// 1 if `name` ends, from its last ".", in ".FPO" (any case): the portable
// variant of form files. 0 otherwise, also for a name without ".".
int isPortableName(const std::string& name);

class Formular {
public:
    static constexpr int maxPages = 10;

    enum Flag : std::uint8_t {
        printerSetupChanged = 0x01, // the print dialog changed the setup
        noPrinterSetup = 0x10,      // devMode holds nothing
    };

    Formular();
    ~Formular();
    Formular(const Formular&) = delete;
    Formular& operator=(const Formular&) = delete;

    void setFname(const std::string& name) { fname = name; }
    void setDname(const std::string& name) { dname = name; }
    const std::string& getName() const { return fname; }
    const std::string& getDName() const { return dname; }

    int hasBackground() const;

    // Paints the current page: the visible part `rect` (twips of the window)
    // of the page image, with the window's top-left corner at page point
    // `origin`, and places or hides every field window of the page.
    int draw(QPainter& painter, const platform::TwipsMapping& mapping,
             const platform::DeviceRect& rect, platform::DevicePoint origin);

    // Hides the current page's field windows and moves one page on or back.
    void nextPage(int back);

    // The window of the current page's field nearest to the field that the
    // edit window `window` shows, in `direction` (500 up, 501 down, 502
    // left, 503 right); `window` itself when there is none.
    QWidget* nextField(QWidget* window, unsigned direction);

    int getStep() const; // grid step of the current page, twips
    int adaptPno(int& pno) const;
    int getWidth(int pno);
    int getHeight(int pno);
    static int getLine() { return 240; } // vertical scroll line, twips
    static int getCol() { return 144; }  // horizontal scroll column, twips
    int noDibsAvailable() const;

    void reset();
    void resetData();

    // The form file `fname`: the portable variant (".fpo") stores page images
    // as DIB records, any other name as device bitmaps of the display that
    // `display` describes (the file records it; one made under another
    // description is refused). write: 0, or -1 after a message; a failed or
    // cancelled write leaves the file that was there before as it was.
    // read: 0, or -1 after a message; `windows` makes the fields' windows,
    // and portable page images are fitted to `screen`.
    int write(const std::string& display, Progress& meter);
    int read(FieldWindowMaker& windows, const Device& screen, const std::string& display,
             Progress& meter);
    // The same with the windows (formular_windows.cpp): this display, field
    // windows that are children of `pageArea` on its screen; without a
    // `meter` they show the meter window.
    int write();
    int write(Progress& meter);
    int read(QWidget* pageArea);
    int read(QWidget* pageArea, Progress& meter);

    // The data file `dname`: every field text with a zero byte, in page and
    // slot order. 0, or -1 after a message. A file whose count of texts is
    // not the form's count of fields is taken only when the user agrees;
    // readData returns dataDeclined, no field changed, when the user does not.
    // `beforeTaking` runs once the file is read and taken, before any field
    // changes.
    static constexpr int dataDeclined = 1;
    int writeData();
    int readData(const std::function<void()>& beforeTaking = {});

    // The window title of page `page` (-1: the current one), Windows-1252.
    std::string getTitle(int page, int shortForm) const;
    void setCaption(QWidget* window, int shortForm) const;

    // The print dialog owned by `hwnd` (formdia_print.cpp): 1 when the user
    // confirmed it, with the chosen printer's names block, the copies and
    // the first and last page (1 to 10); the form takes the chosen setup as
    // its own when it differs from the default printer's. 0 when the user
    // cancelled or the dialog failed, 2 when the printer gives no setup
    // (after kMsgOldPrinterDriver): the outputs and the form are then unchanged.
    int printDialog(QWidget* hwnd, std::vector<std::uint8_t>& hDevNames, int& copies, int& from,
                    int& to);

    // Prints pages `from` to `to` (1-based, both included) `copies` times on
    // the printer that the names block `devNames` (DEVNAMES) names: each page
    // with fields is one print job titled like the page's caption. `hwnd`,
    // the main window, is disabled while the job runs.
    void print(QWidget* hwnd, std::vector<std::uint8_t> devNames, int copies, int from, int to);
    // The two halves of print, for a caller that prints the form many times
    // on one printer. openPrinter: the printer set up with the form's setup
    // and the printer's calibration; null after a message (spooler off, no
    // such printer). printPages: the pages of one print on a running job;
    // false when the printing service failed (the user was told) and the
    // job must stop.
    std::unique_ptr<PrinterDC> openPrinter(const std::vector<std::uint8_t>& devNames);
    bool printPages(PrintJob& job, int copies, int from, int to);

    // The file and font dialogs. Each returns 1 when the user confirmed it
    // and 0 when the user cancelled, which changes nothing. initDialog
    // prepares them once at start-up, `main` being the main window.
    static void initDialog(QWidget* main);
    int openDialog(QWidget* owner);  // on 1, fname is the chosen form file
    int saveDialog(QWidget* owner);  // on 1, fname; a name without extension gets the filter's
    int openDDialog(QWidget* owner); // on 1, dname is the chosen data file
    int saveDDialog(QWidget* owner); // on 1, dname
    // `font` in points (2 when it is null); on 1 `font` and `color` are the
    // chosen ones.
    static int fontDialog(QWidget* owner, platform::LogFont* font, platform::ColorRef& color);
    // The directories dialog: 2 when it ended with its cancel button, else 1.
    static int dirDialog(QWidget* owner);

    // Composing a form around the compose-form dialog: a new form (`isNew`
    // 1) or the open one changed. 1 when the user confirmed the dialog;
    // then the pages have the formats and scans chosen, each scan fitted to
    // its page on the display of `window`. Any other result leaves the form
    // as it was.
    int newDialog(QWidget* window, int isNew);
    // The working pages before the dialog, and their application to the
    // form after OK (with the meter window, or `meter`).
    void initNewDialog(QWidget* window, int isNew);
    void exitNewDialog(QWidget* window);
    void exitNewDialog(QWidget* window, Progress& meter);

    Page& page(int index) { return pages[index]; }
    Page& currentPage() { return pages[curPage]; }
    unsigned store(int index) const { return stores[index]; }
    unsigned currentStore() const { return stores[curPage]; }

    std::string fname;
    std::string dname;
    std::uint8_t flags = noPrinterSetup;
    platform::DevMode devMode;
    Page* pages = Page::root;
    unsigned stores[maxPages] = {};
    unsigned short pageCount = maxPages;
    unsigned short curPage = 0;
    // The pages the last read of a form file left without the picture its
    // file holds for them (a damaged record, no memory). The window goes on
    // with such a form; a run without a window must not print or export it.
    unsigned short picturesLost = 0;
};

extern Formular theForm;

struct Field;
// Traversal callbacks of the data file. writeFieldData: `data` points at the
// file handle; 0, or -1 for a failed write or a field that is not a text
// field. readFieldData: `data` is the reader of Formular::readData.
int writeFieldData(Field* field, QWidget* window, void* data);
int readFieldData(Field* field, QWidget* window, void* data);
