#include "print_job.h"

#include <QCoreApplication>
#include <QFile>
#include <QPageLayout>
#include <QPrinterInfo>
#include <cmath>

#include "devnames.h"
#include "dialog_builder.h"
#include "dialog_resource.h"
#include "field.h"
#include "field_print.h"
#include "formular_print.h"
#include "module_names.h"
#include "print_dialog_record.h"
#include "print_rules.h"
#include "printer_setup.h"
#include "profile_file.h"
#include "qt_text.h"
#include "settings.h"
#include "string_ids.h"
#include "system_paths.h"
#include "twips_painter.h"
#include "util.h"

namespace zorvan {

PrintJobState& printJobState() {
    static PrintJobState state;
    return state;
}

namespace {

// Places of the internal checks of the print job (module FORMULAR).
constexpr int kBadNamesBlock = 10;
constexpr int kNoPrinter = 11;

QPointer<QDialog> printDlg;
bool jobRunning = false;

// The print-cancel box "printDlgBox". Its button, Enter and Esc all go to
// PRINTDLGPROC as a command.
class PrintCancelBox : public QDialog {
public:
    explicit PrintCancelBox(QWidget* owner) : QDialog(owner) {
        setAttribute(Qt::WA_DeleteOnClose, false);
        if (const platform::DialogTemplate* box = programDialog("printDlgBox")) {
            auto* controls = new platform::DialogControls(*box, this);
            connect(controls, &platform::DialogControls::command, this,
                    [this](int id) { PRINTDLGPROC(this, WM_COMMAND, id, nullptr); });
        }
        PRINTDLGPROC(this, WM_INITDIALOG, 0, nullptr);
    }
};

bool isPdfDriver(const std::string& driver) {
    return QString::fromLatin1(driver.c_str())
               .compare(QLatin1String(platform::kPdfDriver), Qt::CaseInsensitive) == 0;
}

// The printer named by driver, device and port, set up as `devMode` says: a
// PDF file (driver "PDF", the port is the file) or a printer of the printing
// service (the device is its name). Null when there is no such printer.
std::unique_ptr<PrinterDC> makePrinterDC(const std::string& driver, const std::string& device,
                                         const std::string& port,
                                         const platform::DevMode* devMode) {
    auto dc = std::make_unique<PrinterDC>();
    QPrinter& printer = dc->printer;
    if (isPdfDriver(driver)) {
        if (port.empty())
            return nullptr;
        printer.setOutputFormat(QPrinter::PdfFormat);
        dc->pdfPath = QFile::decodeName(QByteArray::fromStdString(port));
    } else {
        const QString name = platform::toQString(device);
        if (name.isEmpty() || QPrinterInfo::printerInfo(name).isNull())
            return nullptr;
        printer.setPrinterName(name);
        if (!printer.isValid())
            return nullptr;
    }
    if (devMode) {
        // The names block chooses the printer; the setup only its settings.
        platform::DevMode settings = *devMode;
        settings.setDeviceName("");
        platform::applyDevMode(printer, settings);
    }
    // Field coordinates count from the paper's corner.
    printer.setFullPage(true);
    dc->device = printerIdentity(driver, device);
    return dc;
}

// Limits drawing to the area the printer can reach; the fields keep their
// places on the paper.
void clipToPrintable(PrinterDC& dc) {
    QPageLayout layout = dc.printer.pageLayout();
    const int resolution = dc.printer.resolution();
    const QRect full = layout.fullRectPixels(resolution);
    layout.setUnits(QPageLayout::Point);
    const QMarginsF margins = layout.minimumMargins();
    auto pixels = [resolution](qreal points) {
        return static_cast<int>(std::lround(points * resolution / 72.0));
    };
    const int x = pixels(margins.left());
    const int y = pixels(margins.top());
    const int horzRes = full.width() - x - pixels(margins.right());
    const int vertRes = full.height() - y - pixels(margins.bottom());
    dc.printable = QRect(x, y, std::max(horzRes, 0), std::max(vertRes, 0));
}

// 0 while the job goes on; -1 when it stops, after telling the user what
// went wrong.
int checkEscape(int result) {
    const EscapeVerdict verdict = judgeEscape(result);
    if (verdict.message)
        printError(verdict.message);
    return verdict.goOn ? 0 : -1;
}

// The file of the job: the port for the first, numbered files for the
// next ("form.pdf", "form-2.pdf", ...), since every page is a job.
QString pdfJobPath(const QString& path, int job) {
    if (job <= 1)
        return path;
    const QString number = QStringLiteral("-%1").arg(job);
    if (path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        return path.left(path.size() - 4) + number + path.right(4);
    return path + number;
}

// STARTDOC: a new job named `title`, drawn in twips.
int startDoc(PrinterDC& dc, const std::string& title) {
    dc.aborted = false;
    dc.printer.setDocName(platform::toQString(title));
    if (!dc.pdfPath.isEmpty())
        dc.printer.setOutputFileName(pdfJobPath(dc.pdfPath, ++dc.jobs));
    if (!dc.painter.begin(&dc.printer))
        return SP_ERROR;
    if (!dc.printable.isEmpty())
        dc.painter.setClipRect(dc.printable);
    platform::setMapMode(dc.painter, dc.mapping);
    return ABORTPROC(&dc, 0) ? 0 : SP_APPABORT;
}

// NEWFRAME: the page is complete; a job the user cancelled is dropped.
int newFrame(PrinterDC& dc) {
    if (!dc.painter.isActive())
        return SP_ERROR;
    if (!ABORTPROC(&dc, 0)) {
        dc.aborted = true;
        dc.printer.abort();
        return SP_APPABORT;
    }
    return 0;
}

// ENDDOC: hands the job to the printing service.
int endDoc(PrinterDC& dc) {
    if (!dc.painter.isActive())
        return SP_ERROR;
    const bool written = dc.painter.end();
    if (dc.aborted) {
        // A cancelled job leaves nothing behind, as in the spooler.
        if (!dc.pdfPath.isEmpty())
            QFile::remove(dc.printer.outputFileName());
        return SP_APPABORT;
    }
    return written && dc.printer.printerState() != QPrinter::Error ? 0 : SP_ERROR;
}

} // namespace

QWidget* printCancelBox() {
    return printDlg.data();
}

int PRINTDLGPROC(QWidget* hDlg, unsigned message, std::uintptr_t, const void* lParam) {
    switch (message) {
    case WM_INITDIALOG:
        // The close item is greyed: the box goes only through its button.
        hDlg->setWindowFlag(Qt::WindowCloseButtonHint, false);
        return 0;
    case WM_COMMAND:
        printJobState().printAbort = 1;
        if (QWidget* parent = hDlg->parentWidget())
            parent->setEnabled(true);
        hDlg->hide();
        hDlg->deleteLater();
        printDlg = nullptr;
        return 1;
    case WM_USER:
        hDlg->setWindowTitle(platform::toWindowTitle(static_cast<const char*>(lParam)));
        return 1;
    default:
        return 0;
    }
}

bool printJobRunning() {
    return jobRunning;
}

void cancelPrintJob() {
    if (printDlg)
        PRINTDLGPROC(printDlg, WM_COMMAND, IDCANCEL, nullptr);
    else
        printJobState().printAbort = 1;
}

int ABORTPROC(PrinterDC*, int) {
    if (!printJobState().printAbort)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    return printJobState().printAbort ? 0 : 1;
}

bool spoolerEnabled() {
    const std::string value = platform::getPrivateProfileString("windows", "Spooler", "yes", 15,
                                                                platform::windowsFile("win.ini"));
    return spoolerSwitchedOn(value);
}

std::string printerIdentity(const std::string& driver, const std::string& device) {
    return isPdfDriver(driver) ? std::string(platform::kPdfDevice) : device;
}

std::unique_ptr<PrinterDC> openPrinter(const std::vector<std::uint8_t>& devNames,
                                       const platform::DevMode* setup) {
    const auto driver = platform::devNamesString(devNames, platform::DevNamesField::Driver);
    const auto device = platform::devNamesString(devNames, platform::DevNamesField::Device);
    const auto port = platform::devNamesString(devNames, platform::DevNamesField::Port);
    if (!driver || !device || !port) {
        printInternError(kMsgInternalError, kModuleFormular, kBadNamesBlock);
        return nullptr;
    }
    std::unique_ptr<PrinterDC> dc = makePrinterDC(*driver, *device, *port, setup);
    if (!dc)
        printInternError(kMsgInternalError, kModuleFormular, kNoPrinter);
    return dc;
}

PrinterCorrection storedCorrection(const std::string& device) {
    const platform::ProfileFile settings(settingsFilePath());
    return readCalibration(settings, device).value_or(PrinterCorrection{});
}

PaperPoint correctedPlace(const PrinterDC& dc, int left, int top) {
    const PaperPoint at =
        dc.correction.place({static_cast<double>(left), static_cast<double>(top)});
    return {std::round(at.x), std::round(at.y)};
}

int printTextField(Field* field, QWidget*, void* param) {
    if (printJobState().printAbort || fieldGetType(field) != textFieldType)
        return -1;
    auto& dc = *static_cast<PrinterDC*>(param);
    const Rect rect = fieldGetRect(field);
    const PaperPoint at = correctedPlace(dc, rect.left, rect.top);
    drawFieldText(dc.painter, *static_cast<TextField*>(field), at.x, static_cast<int>(at.y),
                  [&dc] { ABORTPROC(&dc, 0); });
    return 0;
}

PrintJob::PrintJob(QWidget* owner, std::unique_ptr<PrinterDC> dc)
    : dc_(std::move(dc)), owner_(owner) {
    printJobState().printAbort = 0;
    jobRunning = true;
    clipToPrintable(*dc_);
    if (owner)
        owner->setEnabled(false);
    box_ = new PrintCancelBox(owner);
    printDlg = box_;
    box_->show();
    dc_->mapping = platform::twipsMappingOf(dc_->printer);
}

PrintJob::~PrintJob() {
    if (dc_->painter.isActive()) { // stopped between STARTDOC and ENDDOC: drop the job
        dc_->aborted = true;
        dc_->printer.abort();
        endDoc(*dc_);
    }
    if (!printJobState().printAbort) {
        delete box_.data();
        printDlg = nullptr;
        if (owner_)
            owner_->setEnabled(true);
    } else if (box_) {
        QCoreApplication::sendPostedEvents(box_, QEvent::DeferredDelete);
    }
    dc_.reset();
    jobRunning = false;
    if (owner_) {
        owner_->activateWindow();
        owner_->setFocus();
    }
}

bool PrintJob::document(const std::string& title, const std::function<void()>& draw) {
    if (printDlg)
        PRINTDLGPROC(printDlg, WM_USER, 0, title.c_str());
    if (checkEscape(startDoc(*dc_, title)) != 0)
        return false;
    draw();
    return checkEscape(newFrame(*dc_)) == 0 && checkEscape(endDoc(*dc_)) == 0;
}

} // namespace zorvan
