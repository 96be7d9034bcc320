#include "pdf_compose_run.h"

#include <QWidget>
#include <memory>
#include <optional>
#include <ostream>
#include <unistd.h>
#include <vector>

#include "ansi_text.h"
#include "field.h"
#include "fieldsto.h"
#include "file_access.h"
#include "formpar.h"
#include "formular.h"
#include "formular_windows.h"
#include "imageview.h"
#include "message_seam.h"
#include "page_detect.h"
#include "pdf_form_fields.h"
#include "progress.h"
#include "scan_page_format.h"
#include "scanimage.h"
#include "settings.h"
#include "stream_messages.h"
#include "string_ids.h"
#include "system_paths.h"
#include "util.h"

namespace zorvan {

namespace {

class ComposeRun {
public:
    ComposeRun(const BatchOptions& options, std::ostream& err) : options_(options), boxes_(err) {}
    ~ComposeRun() {
        for (int p = 0; p < Formular::maxPages; ++p) {
            resetFieldStore(theForm.store(p));
            theForm.page(p).setImage(nullptr);
        }
        theForm.setFname("");
        theForm.setDname("");
    }
    ComposeRun(const ComposeRun&) = delete;
    ComposeRun& operator=(const ComposeRun&) = delete;

    int run() {
        fieldInitMem();
        textFieldInitMem();
        takeUserDefaults();
        theForm.pageCount = Formular::maxPages;
        theForm.flags |= Formular::noPrinterSetup;
        // The pages without a picture have the current format, as a new
        // form of the compose dialog has them.
        if (paperFormats().actual)
            for (int p = 0; p < Formular::maxPages; ++p)
                theForm.page(p).paper = *paperFormats().actual;
        SilentProgress quiet;
        const Device device = screenDevice(pageArea_);
        int next = 0; // the form's page the next picture goes on
        for (const std::string& path : options_.dataFiles) {
            const int pictures = picturePagesOf(path.c_str());
            if (pictures == 0) {
                // No picture: its header says why (missing, empty, unknown).
                reportPictureHeaderFault(readPictureHeader(path.c_str(), 0), path, 0);
                return kExitInput;
            }
            for (int p = 0; p < pictures; ++p, ++next) {
                if (next == Formular::maxPages) {
                    printError(kMsgTooManyPictures, platform::hostNameForText(path));
                    return kExitInput;
                }
                if (!takePage(next, path, p, device, quiet))
                    return kExitInput;
            }
        }
        addNotedPdfFormFields(&pageArea_);
        if (options_.detect)
            for (int p = 0; p < next; ++p)
                reportDetection(detectPageFields(theForm, p, &pageArea_), next > 1 ? p + 1 : 0);
        theForm.setFname(options_.form);
        if (write(theForm, quiet) != 0)
            return kExitOutput;
        if (!options_.composeData.empty()) {
            theForm.setDname(options_.composeData);
            if (theForm.writeData() != 0)
                return kExitOutput;
        }
        return kExitDone;
    }

private:
    // The user's default font for the fields found, and the named paper
    // formats the pictures are matched against, as the window has them.
    static void takeUserDefaults() {
        FieldDefaults defaults;
        readSettings(platform::programFilePath(), 0, defaults);
        foundFieldStyle() = {defaults.logFont, defaults.color};
        if (paperFormats().list.empty()) {
            std::vector<char> measures(settings().theMeasuresFile.begin(),
                                       settings().theMeasuresFile.end());
            measures.push_back('\0');
            NamedParameter::init(measures.data(), nullptr, 0);
        }
    }

    // The paper of a page: the named format the picture fits, else its own
    // size; a picture without a stated resolution takes the current format.
    static void choosePaper(Page& page, Image& image) {
        if (const NamedParameter* format = formatOfScan(image))
            page.paper = *format;
        else if (const std::optional<Parameter> own = ownSizeOfScan(image))
            page.paper =
                NamedParameter(own->unit, own->width, own->height, paperFormats().freeDefined.name);
        else if (paperFormats().actual)
            page.paper = *paperFormats().actual;
    }

    // Picture `picture` of the file at `path` as page `p` of the form.
    bool takePage(int p, const std::string& path, int picture, const Device& device,
                  Progress& meter) {
        PictureHeader header = readPictureHeader(path.c_str(), picture);
        if (header.fault != HeaderFault::none || header.image == nullptr) {
            reportPictureHeaderFault(header, path, picture);
            return false;
        }
        Image* image = header.image.get();
        Page& page = theForm.page(p);
        choosePaper(page, *image);
        page.setImageName(imageNameOf(path).c_str());
        const int file = platform::openRegularFile(path.c_str());
        if (file < 0) {
            printError(kMsgCannotOpenFile, platform::hostNameForText(path));
            return false;
        }
        int result = image->readImage(file, meter);
        ::close(file);
        // One message a failure: the reader may have said why already.
        if (result == -1)
            printError(kMsgCannotReadFile, platform::hostNameForText(path));
        if (result == 0)
            result = image->mkMemHdc(device, theForm.getWidth(p), theForm.getHeight(p), meter);
        if (result != 0)
            return false;
        notePdfFormPage(p, image, path);
        page.setImage(header.image.release());
        return true;
    }

    static std::string imageNameOf(const std::string& path) {
        const std::string name = path.substr(path.find_last_of('/') + 1);
        return name.substr(0, 14);
    }

    const BatchOptions& options_;
    StreamMessages boxes_;
    QWidget pageArea_;
};

} // namespace

int runCompose(const BatchOptions& options, std::ostream& err) {
    return ComposeRun(options, err).run();
}

} // namespace zorvan
