#include "pdf_compose_run.h"

#include <QWidget>
#include <algorithm>
#include <cmath>
#include <fcntl.h>
#include <memory>
#include <ostream>
#include <unistd.h>

#include "ansi_text.h"
#include "field.h"
#include "fieldsto.h"
#include "formular.h"
#include "formular_windows.h"
#include "imageview.h"
#include "message_seam.h"
#include "pdf_form_fields.h"
#include "progress.h"
#include "scanimage.h"

namespace zorvan {

namespace {

// Every box becomes a line on the error stream.
class StreamMessages final : public platform::MessageSeam {
public:
    explicit StreamMessages(std::ostream& err) : err_(err) {
        previous_ = platform::installMessageSeam(this);
    }
    ~StreamMessages() override { platform::installMessageSeam(previous_); }
    StreamMessages(const StreamMessages&) = delete;
    StreamMessages& operator=(const StreamMessages&) = delete;

    int showMessageBox(const platform::MessageBoxRequest& request) override {
        err_ << "zorvan: " << platform::ansiToUtf8(request.text) << '\n' << std::flush;
        return platform::defaultAnswer(request.buttons);
    }

private:
    std::ostream& err_;
    platform::MessageSeam* previous_ = nullptr;
};

unsigned short millimetres(double mm) {
    return static_cast<unsigned short>(std::clamp<long>(std::lround(mm), 1, 65535));
}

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
        theForm.pageCount = Formular::maxPages;
        theForm.flags |= Formular::noPrinterSetup;
        const std::string& pdf = options_.dataFiles.front();
        const int pages =
            std::max(1, std::min(picturePagesOf(pdf.c_str()), int(Formular::maxPages)));
        SilentProgress quiet;
        const Device device = screenDevice(pageArea_);
        for (int p = 0; p < pages; ++p)
            if (!takePage(p, pdf, device, quiet))
                return kExitInput;
        addNotedPdfFormFields(&pageArea_);
        theForm.setFname(options_.form);
        if (write(theForm, quiet) != 0)
            return kExitOutput;
        if (options_.dataFiles.size() > 1) {
            theForm.setDname(options_.dataFiles[1]);
            if (theForm.writeData() != 0)
                return kExitOutput;
        }
        return kExitDone;
    }

private:
    // Page `p` of the PDF as the page of the form with its picture.
    bool takePage(int p, const std::string& pdf, const Device& device, Progress& meter) {
        PictureHeader header = readPictureHeader(pdf.c_str(), p);
        auto* scan = dynamic_cast<ScanImage*>(header.image.get());
        if (header.fault != HeaderFault::none || scan == nullptr) {
            reportPictureHeaderFault(header, pdf, p);
            return false;
        }
        Page& page = theForm.page(p);
        page.paper = NamedParameter(Unit::cm, millimetres(scan->header().widthMm),
                                    millimetres(scan->header().heightMm));
        page.setImageName(imageNameOf(pdf).c_str());
        const int file = ::open(pdf.c_str(), O_RDONLY | O_CLOEXEC);
        int result = file < 0 ? -1 : scan->readImage(file, meter);
        if (file >= 0)
            ::close(file);
        if (result == 0)
            result = scan->mkMemHdc(device, theForm.getWidth(p), theForm.getHeight(p), meter);
        if (result != 0)
            return false;
        notePdfFormPage(p, scan, pdf);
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
