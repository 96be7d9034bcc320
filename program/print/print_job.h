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
