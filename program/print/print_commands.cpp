/*
 * Dispatches the calibration, proof print and PDF export commands and tells whether their menu
 * items can work. Calibration and proof print first go through printDialog, which fills in the
 * printer's names block and the page range; the export goes straight to exportPdfCommand.
 */
#include "print_commands.h"

#include <QPrinterInfo>
#include <vector>

#include "calibration_dialog.h"
#include "calibration_sheet.h"
#include "fieldsto.h"
#include "formdia_print.h"
#include "formular.h"
#include "help_topics.h"
#include "pdf_export.h"
#include "proof_print.h"

namespace zorvan {

namespace {

// Uses the same page test as writeFormPdf, so an enabled export finds at least one page; keep the
// two in step.
bool anyPageToShow() {
    for (int p = 0; p < theForm.pageCount && p < Formular::maxPages; ++p)
        if (countField(theForm.store(p)) > 0 || theForm.page(p)())
            return true;
    return false;
}

void calibrate(QWidget* window) {
    std::vector<std::uint8_t> devNames;
    int copies = 0;
    int from = 0;
    int to = 0;
    // The dialog serves to choose the printer; copies and page range are not used here.
    if (printDialog(theForm, window, devNames, copies, from, to) != 1)
        return;
    const platform::DevMode* setup =
        (theForm.flags & Formular::noPrinterSetup) ? nullptr : &theForm.devMode;
    const std::optional<PrintedSheet> sheet = printCalibrationSheet(window, devNames, setup);
    // Without a printed sheet there is nothing to measure, so the dialog is skipped.
    if (sheet)
        calibrationDialog(window, *sheet, theForm.currentPage().paper.unit);
}

void proof(QWidget* window) {
    std::vector<std::uint8_t> devNames;
    int copies = 0;
    int from = 0;
    int to = 0;
    if (printDialog(theForm, window, devNames, copies, from, to) == 1)
        proofPrint(window, devNames, from, to);
}

} // namespace

bool runPrintCommand(QWidget* window, int command) {
    switch (command) {
    case kCmdCalibrate:
    case kCmdProofPrint:
    case kCmdExportPdf:
        // Only this module's own commands reach the help call; others leave with false before it.
        helpEnterMenu(static_cast<unsigned short>(command));
        break;
    default:
        return false;
    }
    switch (command) {
    case kCmdCalibrate:
        calibrate(window);
        return true;
    case kCmdProofPrint:
        proof(window);
        return true;
    case kCmdExportPdf:
        exportPdfCommand(window);
        return true;
    default:
        return false;
    }
}

std::optional<bool> printCommandEnabled(int command) {
    switch (command) {
    case kCmdCalibrate:
        return !QPrinterInfo::availablePrinterNames().isEmpty();
    case kCmdProofPrint:
    case kCmdExportPdf:
        return anyPageToShow();
    default:
        // Distinct from false, which means a known command that is disabled.
        return std::nullopt;
    }
}

} // namespace zorvan
