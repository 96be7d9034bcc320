// The form document: its file names, ten pages with paper formats and
// background images, one field store per page, the current page, and the
// printer setup that travels with the form. There is one, theForm. What
// the windows do with it (painting, the dialogs, composing, printing) are
// functions of their own layers taking the form.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "devmode.h"
#include "owned_field_store.h"
#include "page.h"

class Device;
namespace platform {
class SafeFile;
}

namespace zorvan {

class FieldWindowMaker;
class Progress;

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

    Formular() = default;
    Formular(const Formular&) = delete;
    Formular& operator=(const Formular&) = delete;

    void setFname(const std::string& name) { fname = name; }
    void setDname(const std::string& name) { dname = name; }
    const std::string& getName() const { return fname; }
    const std::string& getDName() const { return dname; }

    int hasBackground() const;

    int getStep() const; // grid step of the current page, twips
    int adaptPno(int& pno) const;
    int getWidth(int pno);
    int getHeight(int pno);
    static int getLine() { return 240; } // vertical scroll line, twips
    static int getCol() { return 144; }  // horizontal scroll column, twips
    int noDibsAvailable() const;

    // Ten empty pages of 21 x 29.7 cm without fields, images, image names or
    // printer setup; the file names and the current page stay. No windows
    // are involved: the fields must have none.
    void clear();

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
    // The views read and write it with the windows (formular_windows.h).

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

    Page& page(int index) { return pages[index]; }
    Page& currentPage() { return pages[curPage]; }
    unsigned store(int index) const { return stores[index].handle(); }
    unsigned currentStore() const { return stores[curPage].handle(); }

    std::string fname;
    std::string dname;
    std::uint8_t flags = noPrinterSetup;
    platform::DevMode devMode;
    Page* pages = Page::root;
    // One store a page, all ten whatever pageCount says.
    std::array<OwnedFieldStore, maxPages> stores;
    unsigned short pageCount = maxPages;
    unsigned short curPage = 0;
    // The pages the last read of a form file left without the picture its
    // file holds for them (a damaged record, no memory). The window goes on
    // with such a form; a run without a window must not print or export it.
    unsigned short picturesLost = 0;
};

extern Formular theForm;

} // namespace zorvan
