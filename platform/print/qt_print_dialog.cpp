#include "qt_print_dialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <span>

#include "devnames.h"
#include "printer_defaults.h"
#include "printer_setup.h"
#include "qt_text.h"

namespace platform {
namespace {

// Qt's print dialog and its printer-setup dialog are Qt's own; their
// controls are found by the object names Qt gives them. A control that is
// not found is left as Qt shows it.
template <class Control> Control* control(const QObject* dialog, const char* name) {
    return dialog->findChild<Control*>(QLatin1String(name));
}

// Controls whose choice the print job cannot follow: it prints every page
// as a job of its own, in page order, with the settings of the printer
// setup alone, so a CUPS page list or page set, the page order and pages
// per sheet would do nothing or the wrong thing.
constexpr const char* kUnusedControls[] = {"pagesRadioButton", "pagesLineEdit", "pageSetLabel",
                                           "pageSetCombo", "reverse"};
constexpr const char* kUnusedSetupControls[] = {"pagesPerSheetButtonGroup"};

void hideControls(const QObject* dialog, std::span<const char* const> names) {
    for (const char* name : names)
        if (auto* widget = control<QWidget>(dialog, name))
            widget->hide();
}

void addHelpButton(QDialog& dialog, const PrintDlg& record) {
    if (!(record.flags & PD_SHOWHELP))
        return;
    auto* box = dialog.findChild<QDialogButtonBox*>(QString(), Qt::FindDirectChildrenOnly);
    if (!box)
        return;
    QPushButton* help = box->addButton(QStringLiteral("&Hilfe"), QDialogButtonBox::HelpRole);
    help->setObjectName(QStringLiteral("helpButton"));
    QObject::connect(help, &QPushButton::clicked, &dialog,
                     [showHelp = record.help, owner = record.owner] {
                         if (showHelp)
                             showHelp(owner);
                     });
}

// The printer the dialog starts on: the one the setup names, a PDF file, or
// (without a setup, or for a printer no longer there) the default printer.
void choosePrinter(QPrinter& printer, const std::optional<DevMode>& setup) {
    if (!setup)
        return;
    const std::string name = setup->deviceName();
    if (name == kPdfDevice) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        return;
    }
    const QString queue = toQString(name);
    if (!queue.isEmpty() && !QPrinterInfo::printerInfo(queue).isNull())
        printer.setPrinterName(queue);
}

// The dialog shows the printer's settings: copies, duplex and colour in its
// options (which Qt reads from the printer only while it is made).
void showSettings(const QPrintDialog& dialog, const QPrinter& printer) {
    if (auto* copies = control<QSpinBox>(&dialog, "copies"))
        copies->setValue(printer.copyCount());
    const char* duplex = printer.duplex() == QPrinter::DuplexLongSide    ? "duplexLong"
                         : printer.duplex() == QPrinter::DuplexShortSide ? "duplexShort"
                                                                         : "noDuplex";
    if (auto* button = control<QRadioButton>(&dialog, duplex); button && button->isEnabled())
        button->setChecked(true);
    const char* color = printer.colorMode() == QPrinter::Color ? "color" : "grayscale";
    if (auto* button = control<QRadioButton>(&dialog, color))
        button->setChecked(true);
}

// Watches the print dialog while it runs, with an application event filter:
// the print dialog as it appears, and Qt's printer-setup dialog
// ("Properties"), a class internal to Qt, known as the dialog the print
// dialog opens as its direct child that is neither a message box nor a file
// chooser. Qt hides that one when the user accepts or cancels it, shows the
// same one again the next time, and makes a new one for another printer.
// Its appearance is the hook's WM_INITDIALOG, its going the hook's
// WM_DESTROY.
class PrintDialogWatch final : public QObject {
public:
    PrintDialogWatch(QPrintDialog& dialog, QPrinter& printer, const PrintDlg& record)
        : dialog_(dialog), printer_(printer), record_(record) {
        qApp->installEventFilter(this);
    }
    ~PrintDialogWatch() override {
        qApp->removeEventFilter(this);
        if (setupOpen_)
            hook(nullptr, WM_DESTROY);
    }
    PrintDialogWatch(const PrintDialogWatch&) = delete;
    PrintDialogWatch& operator=(const PrintDialogWatch&) = delete;

    // Whether the user opened the printer-setup dialog.
    bool setupOpened() const { return setupOpened_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show && event->type() != QEvent::Hide)
            return false;
        if (watched == &dialog_) {
            if (event->type() == QEvent::Show)
                prepareDialog();
            return false;
        }
        auto* setup = qobject_cast<QDialog*>(watched);
        if (!setup || setup->parent() != &dialog_ || qobject_cast<QMessageBox*>(setup) ||
            qobject_cast<QFileDialog*>(setup))
            return false;
        if (event->type() == QEvent::Show && !setupOpen_) {
            if (prepared_ != setup)
                prepareSetup(*setup);
            setupOpen_ = setupOpened_ = true;
            hook(setup, WM_INITDIALOG);
        } else if (event->type() == QEvent::Hide && setupOpen_) {
            setupOpen_ = false;
            hook(setup, WM_DESTROY);
        }
        return false;
    }

private:
    void hook(QWidget* setup, unsigned message) {
        if ((record_.flags & PD_ENABLESETUPHOOK) && record_.setupHook)
            record_.setupHook(setup, message, 0, nullptr);
    }

    // Qt shows some of its controls again as the dialog appears.
    void prepareDialog() {
        hideControls(&dialog_, kUnusedControls);
        if (auto* printers = control<QComboBox>(&dialog_, "printers"); printers && startIndex_ < 0)
            startIndex_ = printers->currentIndex();
        // A PDF file needs a name; Qt offers one only on some platforms.
        if (auto* file = control<QLineEdit>(&dialog_, "filename")) {
            const QString text = file->text();
            if (text.isEmpty() || QFileInfo(text).isDir())
                file->setText(QDir(text.isEmpty() ? QDir::homePath() : text)
                                  .filePath(QStringLiteral("print.pdf")));
        }
    }

    // Qt's printer-setup dialog starts with the printer's default paper;
    // for the printer the print dialog started on it shows the setup's.
    void prepareSetup(QDialog& setup) {
        prepared_ = &setup;
        addHelpButton(setup, record_);
        hideControls(&setup, kUnusedSetupControls);
        auto* printers = control<QComboBox>(&dialog_, "printers");
        auto* sizes = control<QComboBox>(&setup, "pageSizeCombo");
        const QPageSize::PageSizeId paper = printer_.pageLayout().pageSize().id();
        if (!printers || !sizes || printers->currentIndex() != startIndex_ ||
            paper == QPageSize::Custom)
            return;
        for (int i = 0; i < sizes->count(); ++i)
            if (pageSizeIdOf(sizes->itemData(i)) == paper) {
                sizes->setCurrentIndex(i);
                break;
            }
    }

    // The paper of an entry of Qt's paper list: a page size, or its id.
    static QPageSize::PageSizeId pageSizeIdOf(const QVariant& data) {
        if (data.metaType() == QMetaType::fromType<QPageSize>())
            return data.value<QPageSize>().id();
        return static_cast<QPageSize::PageSizeId>(data.toInt());
    }

    QPrintDialog& dialog_;
    QPrinter& printer_;
    const PrintDlg& record_;
    QPointer<QDialog> prepared_;
    bool setupOpen_ = false;
    bool setupOpened_ = false;
    int startIndex_ = -1;
};

} // namespace

int runPrintDialog(PrintDlg& record, std::uint32_t& error) {
    error = 0;
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        error = CDERR_DIALOGFAILURE;
        return 0;
    }
    QPrinter printer(QPrinter::HighResolution);
    choosePrinter(printer, record.devMode);
    printer.setCopyCount(std::max(record.copies, 1));

    QPrintDialog dialog(&printer, record.owner);
    // As it is made, Qt's dialog selects a queue of the printing service (the
    // default one) and turns the printer into that queue's: a setup of a
    // PDF file would start on the default printer. Its PDF entry follows the
    // printer's output format when the dialog shows.
    choosePrinter(printer, record.devMode);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, !(record.flags & PD_NOSELECTION));
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, !(record.flags & PD_NOPAGENUMS));
    // The job prints the copies of a range page by page, always collated.
    dialog.setOption(QAbstractPrintDialog::PrintCollateCopies, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog.setMinMax(record.minPage, record.maxPage);
    dialog.setFromTo(record.fromPage, record.toPage);
    dialog.setPrintRange((record.flags & PD_PAGENUMS) ? QAbstractPrintDialog::PageRange
                                                      : QAbstractPrintDialog::AllPages);
    // Qt sets the printer it shows to the printer's defaults as the dialog
    // is made; the setup's own settings come after.
    if (record.devMode) {
        DevMode settings = *record.devMode;
        settings.setDeviceName("");
        applyDevMode(printer, settings);
        printer.setCopyCount(std::max(record.copies, 1));
    }
    showSettings(dialog, printer);
    addHelpButton(dialog, record);

    const QPageSize startPaper = printer.pageLayout().pageSize();
    const QPrinter::ColorMode startColor = printer.colorMode();
    const QPrinter::OutputFormat startFormat = printer.outputFormat();
    const QString startPrinter = printer.printerName();
    bool setupOpened = false;
    {
        PrintDialogWatch watch(dialog, printer, record);
        const int result = dialog.exec();
        setupOpened = watch.setupOpened();
        if (result != QDialog::Accepted)
            return 0;
    }

    // Qt gives the printer its default paper and, for a printer of the
    // printing service, colour when it takes the dialog's choice; what the
    // user did not open the printer-setup dialog for stays as it was.
    if (!setupOpened && printer.outputFormat() == startFormat &&
        printer.printerName() == startPrinter) {
        printer.setPageSize(startPaper);
        if (startFormat == QPrinter::NativeFormat)
            printer.setColorMode(startColor);
    }

    record.copies = printer.copyCount();
    if (dialog.printRange() == QAbstractPrintDialog::PageRange) {
        record.flags |= PD_PAGENUMS;
        record.fromPage = dialog.fromPage();
        record.toPage = dialog.toPage();
    } else {
        record.flags &= ~static_cast<std::uint32_t>(PD_PAGENUMS);
    }
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        record.devNames = makeDevNames(kPdfDriver, kPdfDevice,
                                       QFile::encodeName(printer.outputFileName()).toStdString());
        record.devMode = printerSetupOf(printer);
        return 1;
    }
    const QString name = printer.printerName();
    std::optional<std::string> device = fromQString(name);
    if (!device) {
        // A queue whose name the system's code page cannot hold.
        error = PDERR_PRINTERNOTFOUND;
        device = name.toLatin1().toStdString();
    }
    record.devNames =
        makeDevNames(kQueueDriver, *device, "", name == QPrinterInfo::defaultPrinterName());
    // A queue removed while the dialog was open gives no setup (Qt's
    // printer still counts as valid then).
    if (printer.isValid() && !QPrinterInfo::printerInfo(name).isNull())
        record.devMode = printerSetupOf(printer);
    else
        record.devMode.reset();
    return 1;
}

} // namespace platform
