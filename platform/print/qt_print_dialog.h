// The print dialog realised with Qt's QPrintDialog on a high-resolution
// printer, for the dialog seam.
#pragma once

#include <cstdint>

#include "print_dialog_record.h"

namespace platform {

// PrintDlg with Qt's dialog: 1 when the user confirmed it, the record then
// holding the choice; 0 otherwise. `error` is the dialog's extended error,
// 0 for none.
int runPrintDialog(PrintDlg& record, std::uint32_t& error);

} // namespace platform
