// The print job: every page with fields goes to the printing service as a
// job of its own, titled like the page's caption, with each field's text at
// its place in twips and its font scaled from points. The page image is
// never printed. A printer that was calibrated gets every field's place
// corrected by its stored deviation.
#include "formular_print.h"

#include <algorithm>

#include "fieldsto.h"
#include "print_job.h"
#include "print_rules.h"
#include "string_ids.h"
#include "util.h"

namespace zorvan {

void print(Formular& form, QWidget* hwnd, std::vector<std::uint8_t> devNames, int copies, int from,
           int to) {
    std::unique_ptr<PrinterDC> dc = openPrinter(form, devNames);
    if (!dc)
        return;
    PrintJob job(hwnd, std::move(dc));
    printPages(form, job, copies, from, to);
}

std::unique_ptr<PrinterDC> openPrinter(Formular& form, const std::vector<std::uint8_t>& devNames) {
    if (!spoolerEnabled()) {
        printError(kMsgPrintsOnlyViaSpooler);
        return nullptr;
    }
    takeUserPaperSize(form.devMode, form.getWidth(-1), form.getHeight(-1));
    std::unique_ptr<PrinterDC> dc = zorvan::openPrinter(
        devNames, (form.flags & Formular::noPrinterSetup) ? nullptr : &form.devMode);
    if (dc)
        dc->correction = storedCorrection(dc->device);
    return dc;
}

bool printPages(Formular& form, PrintJob& job, int copies, int from, int to) {
    // Pages outside the form's ten are never asked for; keep to them.
    const int first = std::max(from, 1) - 1;
    const int last = std::min(to, int(Formular::maxPages)) - 1;
    for (int copy = 0; copy < copies && !printJobState().printAbort; ++copy) {
        for (int p = first; p <= last && !printJobState().printAbort; ++p) {
            if (countField(form.store(p)) == 0)
                continue;
            // A cancel or a field that is no text field ends this copy with
            // this page.
            bool allFields = true;
            if (!job.document(form.getTitle(p, 0), [&] {
                    allFields = mapToAllField(form.store(p), nullptr, printTextField, nullptr,
                                              &job.dc()) == 0;
                }))
                return false;
            if (!allFields)
                break;
        }
    }
    return true;
}

} // namespace zorvan
