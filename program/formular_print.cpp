// The print job: every page with fields goes to the printing service as a
// job of its own, titled like the page's caption, with each field's text at
// its place in twips and its font scaled from points. The page image is
// never printed.
#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QFontMetrics>
#include <QPageLayout>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QPrinterInfo>
#include <cmath>
#include <memory>
#include <optional>

#include "devnames.h"
#include "dialog_builder.h"
#include "dialog_resource.h"
#include "fieldsto.h"
#include "fieldwin.h"
#include "formular.h"
#include "formular_print.h"
#include "print_rules.h"
#include "printer_setup.h"
#include "profile_file.h"
#include "qt_font.h"
#include "qt_text.h"
#include "system_paths.h"
#include "twips_painter.h"
#include "util.h"

// The printer's device context: the printer, the painter of the job that is
// running, the twips mapping and the printable area.
struct PrinterDC {
    QPrinter printer{QPrinter::HighResolution};
    QPainter painter;
    platform::TwipsMapping mapping;
    QRect printable; // device pixels; empty: no limit
    QString pdfPath; // the output file when printing to PDF
    int jobs = 0;    // jobs begun, to number the PDF files
    bool aborted = false;
};

int printAbort = 0;

namespace {

// Places of the internal checks of this module.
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
        printAbort = 1;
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
        printAbort = 1;
}

int ABORTPROC(PrinterDC*, int) {
    if (!printAbort)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    return printAbort ? 0 : 1;
}

namespace {

bool spoolerEnabled() {
    const std::string value = platform::getPrivateProfileString("windows", "Spooler", "yes", 15,
                                                                platform::windowsFile("win.ini"));
    return spoolerSwitchedOn(value);
}

bool isPdfDriver(const std::string& driver) {
    return QString::fromLatin1(driver.c_str()).compare(QLatin1String("PDF"), Qt::CaseInsensitive) ==
           0;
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

int spaceWidth(PrinterDC& dc) {
    return dc.painter.fontMetrics().horizontalAdvance(QLatin1Char(' '));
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

// The mapToAllField callback: draws one text field's lines.
int printField(Field* field, QWidget*, void* param) {
    if (printAbort)
        return -1;
    if (fieldGetType(field) != textFieldType)
        return -1;
    auto& dc = *static_cast<PrinterDC*>(param);
    const auto* textField = static_cast<TextField*>(field);
    const Rect rect = fieldGetRect(field);
    platform::LogFont logFont = textFieldGetLogFont(textField);
    const platform::ColorRef color = textFieldGetColor(textField);
    dc.painter.setPen(QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF));
    const std::string_view text = textField->text ? textField->text : "";

    logFont.lfHeight = static_cast<std::int16_t>(logFont.lfHeight * 20);
    logFont.lfWidth = static_cast<std::int16_t>(logFont.lfWidth * 20);
    const QFont previous = dc.painter.font();
    dc.painter.setFont(platform::qFontOf(logFont));
    const QFontMetrics metrics = dc.painter.fontMetrics();
    const int tmHeight = platform::textMetricHeight(metrics);
    const int space = spaceWidth(dc);

    // The painter's units are twips, the tab stops' too.
    const int tabs = textFieldTabDistance(textField);
    for (const PrintLine& line : splitPrintLines(text)) {
        const int y = rect.top + line.line * tmHeight;
        // TextOut places the cell's top at y; Qt draws on the baseline.
        drawFieldLine(dc.painter, rect.left, line.spaces * space, y + metrics.ascent(), line.text,
                      tabs);
        ABORTPROC(&dc, 0);
    }
    dc.painter.setFont(previous);
    return 0;
}

} // namespace

void Formular::print(QWidget* hwnd, std::vector<std::uint8_t> devNames, int copies, int from,
                     int to) {
    if (!spoolerEnabled()) {
        printError(46);
        return;
    }
    const auto driver = platform::devNamesString(devNames, platform::DevNamesField::Driver);
    const auto device = platform::devNamesString(devNames, platform::DevNamesField::Device);
    const auto port = platform::devNamesString(devNames, platform::DevNamesField::Port);
    takeUserPaperSize(devMode, getWidth(-1), getHeight(-1));
    if (!driver || !device || !port) {
        printInternError(33, "FORMULAR", kBadNamesBlock);
        return;
    }
    std::unique_ptr<PrinterDC> dc =
        makePrinterDC(*driver, *device, *port, (flags & noPrinterSetup) ? nullptr : &devMode);
    if (!dc) {
        printInternError(33, "FORMULAR", kNoPrinter);
        return;
    }

    printAbort = 0;
    jobRunning = true;
    clipToPrintable(*dc);
    const QPointer<QWidget> owner = hwnd;
    if (hwnd)
        hwnd->setEnabled(false);
    QPointer<QDialog> box = new PrintCancelBox(hwnd);
    printDlg = box;
    box->show();
    dc->mapping = platform::twipsMappingOf(dc->printer);

    // Pages outside the form's ten are never asked for; keep to them.
    const int first = std::max(from, 1) - 1;
    const int last = std::min(to, int(maxPages)) - 1;
    bool stopped = false;
    for (int copy = 0; copy < copies && !stopped && !printAbort; ++copy) {
        for (int p = first; p <= last && !printAbort; ++p) {
            if (countField(stores[p]) == 0)
                continue;
            const std::string title = getTitle(p, 0);
            if (printDlg)
                PRINTDLGPROC(printDlg, WM_USER, 0, title.c_str());
            if (checkEscape(startDoc(*dc, title)) != 0) {
                stopped = true;
                break;
            }
            // A cancel or a field that is no text field ends this copy with
            // this page.
            const bool allFields =
                mapToAllField(stores[p], nullptr, printField, nullptr, dc.get()) == 0;
            if (checkEscape(newFrame(*dc)) != 0 || checkEscape(endDoc(*dc)) != 0) {
                stopped = true;
                break;
            }
            if (!allFields)
                break;
        }
    }

    if (dc->painter.isActive()) { // stopped between STARTDOC and ENDDOC: drop the job
        dc->aborted = true;
        dc->printer.abort();
        endDoc(*dc);
    }
    if (!printAbort) {
        delete box.data();
        printDlg = nullptr;
        if (owner)
            owner->setEnabled(true);
    } else if (box) {
        QCoreApplication::sendPostedEvents(box, QEvent::DeferredDelete);
    }
    dc.reset();
    jobRunning = false;
    if (owner) {
        owner->activateWindow();
        owner->setFocus();
    }
}
