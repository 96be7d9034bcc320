#include "formular_compose.h"

#include <QPointer>
#include <QWidget>
#include <string>
#include <unistd.h>
#include <vector>

#include "ansi_text.h"
#include "dialog_resource.h"
#include "dialog_seam.h"
#include "fieldsto.h"
#include "fieldwin.h"
#include "file_access.h"
#include "formdia.h"
#include "formdia_compose.h"
#include "image.h"
#include "image_memory.h"
#include "imageview.h"
#include "meter.h"
#include "page_detect.h"
#include "pdf_form_fields.h"
#include "scan_format.h"
#include "settings.h"
#include "string_ids.h"
#include "util.h"

namespace zorvan {

namespace {

constexpr std::uint32_t kComposeFlags = platform::OFN_SHOWHELP | platform::OFN_ENABLEHOOK |
                                        platform::OFN_ENABLETEMPLATE | platform::OFN_NOVALIDATE;

} // namespace

void prepareComposeDialog(QWidget* window, int isNew) {
    platform::OpenFileName& record = dialogState().fileDialogRecord;
    record.owner = window;
    record.file.clear();
    // Every picture the program reads first, then the string table's filters.
    record.filters = pictureFilters();
    record.filterIndex = 1;
    const char* title = mkTitle(isNew ? kMsgComposeFormTitle : kMsgChangeFormTitle);
    record.title = title ? title : "";
    record.initialDir = settings().theImageDir;
    record.defaultExtension.clear();
    record.flags = kComposeFlags;
    record.hook = &parDlgProc();
    record.dialogTemplate = programDialog("BitmapLoad");
}

namespace {

// After the dialog, nothing of it stays in the working pages: the pictures
// inserted in it are deleted, the form's own are only let go.
void emptyWorkPages() {
    for (int i = 0; i < kComposePages; ++i) {
        dropWorkImage(i);
        composeState().imagePaths[i].clear();
    }
    composeState().pendingImage = {};
    composeState().pendingPath.clear();
}

// Reads the pixels of the scan inserted on working page `index` from its
// file: 0 done, 1 cancelled at the meter, -1 failed (message shown).
int loadPageImage(int index, Progress& meter) {
    const std::string& path = composeState().imagePaths[index];
    const int file = platform::openRegularFile(path.c_str());
    if (file < 0) {
        printError(kMsgCannotOpenFile, platform::hostNameForText(path));
        return -1;
    }
    char caption[132];
    getMessage(caption, kMsgReadingFile, platform::hostNameForText(path).c_str());
    meter.setup(caption, 0);
    int result = composeState().workPages[index].readImage(file, meter);
    // One message a failure: the reader may have said why already.
    if (result == -1)
        printError(kMsgCannotReadFile, platform::hostNameForText(path));
    if (result == kReadFailedReported)
        result = -1;
    ::close(file);
    return result;
}

// "2, 3 und 4": the page numbers as the message names them.
std::string pageList(const std::vector<int>& pages) {
    std::string list;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (i > 0)
            list += i + 1 == pages.size() ? " und " : ", ";
        list += std::to_string(pages[i]);
    }
    return list;
}

// After a cancel at the meter the pages after it are not loaded either: the
// user learns which pages stayed without their picture.
void reportPagesLeftBlank(const std::vector<int>& pages) {
    if (pages.empty())
        return;
    printError(pages.size() == 1 ? kMsgPageLeftBlank : kMsgPagesLeftBlank, pageList(pages));
}

// The main window takes no commands while the pages are applied: the meter
// keeps its events flowing, and a second composition or another form must
// not start in the middle.
class WindowDisabled {
public:
    explicit WindowDisabled(QWidget* window) : window_(window) {
        if (window_ && window_->isEnabled())
            window_->setEnabled(false);
        else
            window_ = nullptr;
    }
    ~WindowDisabled() {
        if (window_)
            window_->setEnabled(true);
    }
    WindowDisabled(const WindowDisabled&) = delete;
    WindowDisabled& operator=(const WindowDisabled&) = delete;

private:
    QPointer<QWidget> window_;
};

} // namespace

int newDialog(Formular& form, QWidget* window, int isNew) {
    prepareComposeDialog(window, isNew);
    initNewDialog(form, window, isNew);
    const int result = platform::dialogSeam().getOpenFileName(dialogState().fileDialogRecord);
    if (result == 1) {
        exitNewDialog(form, window);
        if (isNew) {
            fieldResetEdit();
            for (OwnedFieldStore& store : form.stores)
                store.renew();
            form.fname.clear();
            // The data belonged to the fields that are gone: saving the new
            // form's data must not overwrite their file unasked.
            form.dname.clear();
        }
    }
    emptyWorkPages();
    // A confirmed dialog may have changed the pages' formats: the form's own
    // printer setup no longer fits them. A cancelled one changed nothing.
    if (result == 1)
        form.flags |= Formular::noPrinterSetup;
    return result;
}

void initNewDialog(Formular& form, QWidget*, int isNew) {
    emptyWorkPages();
    for (int i = 0; i < kComposePages; ++i) {
        Page& work = composeState().workPages[i];
        if (isNew) {
            work.paper = paperFormats().actual ? *paperFormats().actual : form.page(i).paper;
            work.setImageName("");
        } else {
            // The form keeps its pictures until OK; the working page only
            // points at its page's.
            work.paper = form.page(i).paper;
            work.setImageName(form.page(i).getImageName());
            work.newImage(form.page(i)());
        }
    }
}

void exitNewDialog(Formular& form, QWidget* window) {
    Meter meter(nullptr, 0);
    exitNewDialog(form, window, meter);
}

void exitNewDialog(Formular& form, QWidget* window, Progress& meter) {
    const WindowDisabled disabled(window);
    const Device device = screenDevice(*window);
    // The blocks of the pictures that go serve the pictures that come.
    const KeepImageMemory keep;
    form.pageCount = Formular::maxPages;
    std::vector<int> cancelled; // pages (1 the first) a cancel left without picture
    for (int i = 0; i < kComposePages; ++i) {
        Page& page = form.page(i);
        Page& work = composeState().workPages[i];
        const bool formatChanged = !(page.paper == work.paper);
        page.paper = work.paper;
        page.setImageName(work.getImageName());
        Image* image = work();
        const bool inserted = ownsImage(i);
        if (image == nullptr) {
            page.setImage(nullptr); // removed in the dialog, or a new form
            continue;
        }
        if (!inserted && (image->ddbOnly() || !formatChanged)) {
            work.newImage(nullptr); // the page keeps its picture as it is
            continue;
        }
        // The picture is read and fitted while no page shows it: the main
        // window repaints during the work. A picture the new one replaces
        // goes first, so that its memory serves the new one.
        if (!inserted)
            page.newImage(nullptr);
        else
            page.setImage(nullptr);
        int result = 0;
        if (!image->complete())
            result = loadPageImage(i, meter);
        if (result == 0)
            result = image->mkMemHdc(device, form.getWidth(i), form.getHeight(i), meter);
        work.newImage(nullptr);
        if (result != 0) {
            delete image;
            page.setImage(nullptr);
            if (result == 1)
                cancelled.push_back(i + 1);
            continue;
        }
        page.setImage(image);
        if (inserted)
            notePdfFormPage(i, image, composeState().imagePaths[i]);
        if (inserted && composeState().detectFields)
            noteDetectPage(i);
    }
    emptyWorkPages();
    reportPagesLeftBlank(cancelled);
}

} // namespace zorvan
