// The rules of a form's own printer setup, without a dialog: when two
// setups count as different, and what the setup chosen in the print dialog
// does to the form.
#pragma once

#include "devmode.h"

namespace zorvan {

// 1 when the setups differ, else 0. They differ when their device names
// differ (as zero-terminated strings, case-sensitively), when their field
// masks differ, or when a setting that `a`'s mask marks as present differs
// (dmSpecVersion when the mask marks paper size, paper width, copies or
// paper source). Nothing else counts: driver version, size, private data
// size, dmYResolution and dmTTOption.
int devModeDiffers(const platform::DevMode& a, const platform::DevMode& b);

// A form's printer state.
struct FormPrinterSetup {
    bool ownSetup = false; // the form keeps a setup of its own (noPrinterSetup clear)
    bool changed = false;  // the print dialog changed it (printerSetupChanged); never cleared
    platform::DevMode devMode;
};

// Takes the setup `chosen` in the print dialog: it becomes the form's
// devMode. A setup equal to the default printer's `defaults` is not kept as
// the form's own; one that differs is. Leaving or taking a setup of its own
// marks the form's setup as changed, and so does a setup of its own that
// differs from the one before the dialog.
void takeChosenSetup(FormPrinterSetup& form, const platform::DevMode& chosen,
                     const platform::DevMode& defaults);

} // namespace zorvan
