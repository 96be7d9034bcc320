// The form's print job: every page with fields goes to the printing service
// as a job of its own, titled like the page's caption, with each field's
// text at its place. The page image is never printed.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "formular.h"

class QWidget;

namespace zorvan {

class PrintJob;
struct PrinterDC;

// Prints pages `from` to `to` of `form` (1-based, both included) `copies`
// times on the printer that the names block `devNames` (DEVNAMES) names:
// each page with fields is one print job titled like the page's caption.
// `hwnd`, the main window, is disabled while the job runs.
void print(Formular& form, QWidget* hwnd, std::vector<std::uint8_t> devNames, int copies, int from,
           int to);
// The two halves of print, for a caller that prints the form many times on
// one printer. openPrinter: the printer set up with the form's setup and the
// printer's calibration; null after a message (spooler off, no such
// printer). printPages: the pages of one print on a running job; false when
// the printing service failed (the user was told) and the job must stop.
std::unique_ptr<PrinterDC> openPrinter(Formular& form, const std::vector<std::uint8_t>& devNames);
bool printPages(Formular& form, PrintJob& job, int copies, int from, int to);

} // namespace zorvan
