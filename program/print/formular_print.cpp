// The print job: every page with fields goes to the printing service as a
// job of its own, titled like the page's caption, with each field's text at
// its place in twips and its font scaled from points. The page image is
// never printed. A printer that was calibrated gets every field's place
// corrected by its stored deviation.
#include <algorithm>

#include "fieldsto.h"
#include "formular.h"
#include "formular_print.h"
#include "print_job.h"
#include "print_rules.h"
#include "string_ids.h"
#include "util.h"

void Formular::print(QWidget* hwnd, std::vector<std::uint8_t> devNames, int copies, int from,
                     int to) {
    std::unique_ptr<PrinterDC> dc = openPrinter(devNames);
    if (!dc)
        return;
    PrintJob job(hwnd, std::move(dc));
    printPages(job, copies, from, to);
}

std::unique_ptr<PrinterDC> Formular::openPrinter(const std::vector<std::uint8_t>& devNames) {
    if (!spoolerEnabled()) {
        printError(kMsgPrintsOnlyViaSpooler);
        return nullptr;
    }
    takeUserPaperSize(devMode, getWidth(-1), getHeight(-1));
    std::unique_ptr<PrinterDC> dc =
        ::openPrinter(devNames, (flags & noPrinterSetup) ? nullptr : &devMode);
    if (dc)
        dc->correction = storedCorrection(dc->device);
    return dc;
}

bool Formular::printPages(PrintJob& job, int copies, int from, int to) {
    // Pages outside the form's ten are never asked for; keep to them.
    const int first = std::max(from, 1) - 1;
    const int last = std::min(to, int(maxPages)) - 1;
    for (int copy = 0; copy < copies && !printAbort; ++copy) {
        for (int p = first; p <= last && !printAbort; ++p) {
            if (countField(stores[p]) == 0)
                continue;
            // A cancel or a field that is no text field ends this copy with
            // this page.
            bool allFields = true;
            if (!job.document(getTitle(p, 0), [&] {
                    allFields =
                        mapToAllField(stores[p], nullptr, printTextField, nullptr, &job.dc()) == 0;
                }))
                return false;
            if (!allFields)
                break;
        }
    }
    return true;
}
