// The record of the print dialog (PRINTDLG): what the dialog is asked to
// show and what it gives back. The printer setup (hDevMode) and the
// printer-names block (hDevNames) are values here, not memory handles: a
// record that holds none of them has nothing to free.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "devmode.h"

class QWidget;

namespace platform {

// Flags of the print dialog, with the values of Windows.
enum PrintDlgFlag : std::uint32_t {
    PD_ALLPAGES = 0x00000000,
    PD_SELECTION = 0x00000001,
    PD_PAGENUMS = 0x00000002,        // the range option is chosen (else all pages)
    PD_NOSELECTION = 0x00000004,     // no "selection" option
    PD_NOPAGENUMS = 0x00000008,      // no range option
    PD_SHOWHELP = 0x00000800,        // "&Hilfe" buttons
    PD_ENABLESETUPHOOK = 0x00002000, // the setup hook sees the printer-setup dialog
    PD_HIDEPRINTTOFILE = 0x00100000, // no "print to file" check box
};

// Errors a dialog leaves for CommDlgExtendedError, with the values of
// Windows; 0 is none.
enum PrintDlgError : std::uint32_t {
    CDERR_DIALOGFAILURE = 0xFFFF,
    PDERR_PRINTERNOTFOUND = 0x100B,
};

// Messages the setup hook receives: the printer-setup dialog was opened, it
// closes.
enum SetupHookMessage : unsigned {
    WM_DESTROY = 0x0002,
    WM_INITDIALOG = 0x0110,
};

// The hook of the printer-setup dialog (PD_ENABLESETUPHOOK); nonzero when it
// handled the message.
using SetupHook = int (*)(QWidget* dialog, unsigned message, std::uintptr_t wParam,
                          const void* lParam);

// The names a printer-names block and a printer setup carry for printing
// into a PDF file: driver "PDF" with the file as the port, and a device
// name no printer queue can have (queue names hold no blanks).
inline constexpr const char* kPdfDriver = "PDF";
inline constexpr const char* kPdfDevice = "Druck in PDF-Datei";
// The driver of the printing service's printers (CUPS queues).
inline constexpr const char* kQueueDriver = "CUPS";

struct PrintDlg {
    QWidget* owner = nullptr; // the window the dialog is modal for
    // in: the setup the dialog starts from, none for the default printer's;
    // out: the chosen printer's setup, none when its driver gives none.
    std::optional<DevMode> devMode;
    // out: the chosen printer's names block (driver, device, port).
    std::optional<std::vector<std::uint8_t>> devNames;
    std::uint32_t flags = 0; // PrintDlgFlag bits
    int fromPage = 0;        // in and out: the range shown and chosen
    int toPage = 0;
    int minPage = 0; // the lowest and highest page the range may name
    int maxPage = 0;
    int copies = 0;                // in and out
    SetupHook setupHook = nullptr; // with PD_ENABLESETUPHOOK
    // What the "&Hilfe" buttons do (PD_SHOWHELP): show the help of the
    // current help context for `owner`.
    std::function<void(QWidget* owner)> help;
};

} // namespace platform
