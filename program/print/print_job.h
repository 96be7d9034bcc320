// A job on the printing service: the printer a names block names, drawn in
// twips, with every page a document of its own (STARTDOC, the drawing,
// NEWFRAME, ENDDOC) while the print-cancel box offers to stop it. The form's
// print job, the proof print and the calibration sheet all print through it.
#pragma once

#include <QDialog>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QRect>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "calibration_rules.h"
#include "devmode.h"
#include "twips_mapping.h"
#include "window_messages.h"

namespace zorvan {

struct Field;

// The printer's device context: the printer, the painter of the document
// that is being drawn, the twips mapping and the printable area.
struct PrinterDC {
    QPrinter printer{QPrinter::HighResolution};
    QPainter painter;
    platform::TwipsMapping mapping;
    QRect printable; // device pixels; empty: no limit
    QString pdfPath; // the output file when printing to PDF
    int jobs = 0;    // documents begun, to number the PDF files
    bool aborted = false;
    std::string device;           // whom the printer's calibration belongs to
    PrinterCorrection correction; // the printer's stored deviation
};

// Whether the spooler is on: win.ini's "Spooler" of "windows" is not "no".
bool spoolerEnabled();

// The name a printer's calibration is kept under: the queue's name, or for
// printing into PDF files the name of that pseudo printer.
std::string printerIdentity(const std::string& driver, const std::string& device);

// The printer that `devNames` names, set up as `setup` says (none: its own
// defaults) and drawing from the paper's corner; null after an internal
// error naming FORMULAR when the names block is unusable (10) or there is
// no such printer (11).
std::unique_ptr<PrinterDC> openPrinter(const std::vector<std::uint8_t>& devNames,
                                       const platform::DevMode* setup);

// The deviation stored for the printer in Zorvan.ini; none (identity) when
// it was never calibrated.
PrinterCorrection storedCorrection(const std::string& device);

// Where to print what belongs at (`left`, `top`) twips of the paper so that
// the printer of `dc` puts it there: in whole twips, since a fiftieth of a
// millimetre is below any printer's step.
PaperPoint correctedPlace(const PrinterDC& dc, int left, int top);

// The mapToAllField callback of the jobs that print a page's fields
// (`param` is the PrinterDC): draws one text field's lines at its place
// corrected for the printer. -1, ending the page, once the job was
// cancelled or for a field that is no text field.
int printTextField(Field* field, QWidget* window, void* param);

// A running job on `dc`: from its start the owner is disabled, the
// print-cancel box is shown and drawing is limited to the printable area;
// at its end the box goes, the owner is enabled and focused again and the
// printer is released.
class PrintJob {
public:
    PrintJob(QWidget* owner, std::unique_ptr<PrinterDC> dc);
    ~PrintJob();
    PrintJob(const PrintJob&) = delete;
    PrintJob& operator=(const PrintJob&) = delete;

    PrinterDC& dc() { return *dc_; }

    // One document titled `title` with what `draw` puts on its page. False
    // when the job must stop: the printing service failed (the user was
    // told). A cancel in the box ends the document and gives true; the
    // caller sees it in printAbort.
    bool document(const std::string& title, const std::function<void()>& draw);

private:
    std::unique_ptr<PrinterDC> dc_;
    QPointer<QWidget> owner_;
    QPointer<QDialog> box_;
};

// The print-cancel box and the abort procedure that keep the application
// alive while a page is spooled.

// Messages the print-cancel box's procedure handles.
enum PrintBoxMessage : unsigned {
    WM_USER = 0x0400, // lParam: the new caption, Windows-1252, zero-terminated
};

// The state of the running job that the box and the printing service see.
struct PrintJobState {
    int printAbort = 0; // 1 once the user has cancelled the running job; 0 at the start of each job
};
PrintJobState& printJobState();

// The print-cancel box while a job runs, else null.
QWidget* printCancelBox();

// The procedure of the print-cancel box ("Druck abbrechen?" with one "OK"
// button); nonzero when it handled the message.
int PRINTDLGPROC(QWidget* hDlg, unsigned message, std::uintptr_t wParam, const void* lParam);

// Whether a print job is running: while it runs the application's events
// still come through (ABORTPROC).
bool printJobRunning();

// Cancels the running job as the print-cancel box's button does; the job
// ends its present page and begins no further one.
void cancelPrintJob();

// Called while the printing service works: lets the application handle its
// pending events (the box among them). Nonzero while the job may go on.
int ABORTPROC(PrinterDC* hdc, int code);

} // namespace zorvan
