// printDialog: the printer, its setup, the pages and the copies
// for a print job, and the form's own printer setup taken from the choice.
#include "formdia_print.h"

#include "dialog_seam.h"
#include "formdia.h"
#include "formdia_print_rules.h"
#include "help.h"
#include "module_names.h"
#include "string_ids.h"
#include "util.h"

namespace zorvan {

namespace {

// Place of the internal check of this module.
constexpr int kDialogError = 52;

// The print dialog as the form shows it: no "selection" option, help
// buttons, the hook on the printer-setup dialog, no "print to file" box.
constexpr std::uint32_t kPrintDialogFlags = platform::PD_NOSELECTION | platform::PD_SHOWHELP |
                                            platform::PD_ENABLESETUPHOOK |
                                            platform::PD_HIDEPRINTTOFILE;
static_assert(kPrintDialogFlags == 0x00102804);

} // namespace

int PRNDLGFUNC(QWidget*, unsigned message, std::uintptr_t, const void*) {
    switch (message) {
    case platform::WM_INITDIALOG:
        helpEnterMenu(kContextPrinterSetup);
        return 1;
    case platform::WM_DESTROY:
        helpEnterMenu(kContextPrintDialog);
        return 0;
    default:
        return 0;
    }
}

int printDialog(Formular& form, QWidget* hwnd, std::vector<std::uint8_t>& hDevNames, int& copies,
                int& from, int& to) {
    // The default printer's setup is fetched now, the first time; a printer
    // that gives none is reported before the dialog shows.
    dialogState().defaultDevMode.get();
    platform::PrintDlg record;
    record.owner = hwnd;
    if (!(form.flags & Formular::noPrinterSetup))
        record.devMode = form.devMode;
    record.flags = kPrintDialogFlags;
    // The limits are the pages a form can have, not the ones it has.
    record.fromPage = record.minPage = 1;
    record.toPage = record.maxPage = Formular::maxPages;
    record.copies = 1;
    record.setupHook = PRNDLGFUNC;
    record.help = [](QWidget* owner) { helpOnDialog(owner); };

    platform::DialogSeam& dialog = platform::dialogSeam();
    if (const int result = dialog.printDlg(record); result != 1)
        return result;
    if (dialog.commDlgExtendedError() != 0)
        printInternError(kMsgInternalError, kModuleFormDia, kDialogError);

    if (!record.devMode) {
        // The printer's driver gives no setup; the form keeps its own.
        reportOldDriver(record.devNames ? *record.devNames : std::vector<std::uint8_t>());
        return 2;
    }
    FormPrinterSetup setup{!(form.flags & Formular::noPrinterSetup),
                           (form.flags & Formular::printerSetupChanged) != 0, form.devMode};
    takeChosenSetup(setup, *record.devMode, dialogState().defaultDevMode);
    form.devMode = setup.devMode;
    form.flags = static_cast<std::uint8_t>(
        (form.flags & ~(Formular::noPrinterSetup | Formular::printerSetupChanged)) |
        (setup.ownSetup ? 0 : Formular::noPrinterSetup) |
        (setup.changed ? Formular::printerSetupChanged : 0));

    hDevNames = record.devNames ? std::move(*record.devNames) : std::vector<std::uint8_t>();
    copies = record.copies;
    from = record.fromPage;
    to = record.toPage;
    return 1;
}

} // namespace zorvan
