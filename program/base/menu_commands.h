// The command numbers of the main window's menu bar and accelerator table
// "ZV_FORM" (resources/zorvan.menu). The help tables know the same numbers
// as help contexts.
#pragma once

namespace zorvan {

enum MenuCommand : int {
    kCmdFormNew = 1,
    kCmdFormOpen = 2,
    kCmdFormSave = 3,
    kCmdFormSaveAs = 4,
    kCmdExit = 5,
    kCmdPrint = 6,
    kCmdFormChange = 7,
    kCmdFont = 8,
    kCmdFieldName = 9, // "Feld&name ..."
    kCmdDirectories = 10,
    kCmdCalibrate = 15,  // "Drucker &kalibrieren ..."
    kCmdProofPrint = 16, // "Probe&druck ..."
    kCmdExportPdf = 17,  // "Als PDF &exportieren ..."
    kCmdDataNew = 11,
    kCmdDataOpen = 12,
    kCmdDataSave = 13,
    kCmdDataSaveAs = 14,
    kCmdDataTable = 18, // "Daten aus &Tabelle ..."
    kCmdUndo = 21,
    kCmdCut = 22,
    kCmdCopy = 23,
    kCmdPaste = 24,
    kCmdDelete = 25,
    kCmdDeleteField = 27,
    kCmdNextPage = 28,
    kCmdPreviousPage = 29,
    kCmdScrollDown = 30, // accelerator PageDown
    kCmdScrollUp = 31,   // accelerator PageUp
    kCmdGridOn = 32,
    kCmdGridOff = 33,
    kCmdZoom50 = 34, // "&Ansicht": the levels, then the page fitted
    kCmdZoom75 = 35,
    kCmdZoom100 = 36, // also accelerator Ctrl+0
    kCmdZoom150 = 37,
    kCmdZoom200 = 38,
    kCmdZoomWholePage = 39,
    kCmdZoomPageWidth = 40,
    kCmdZoomIn = 41,       // accelerator Ctrl++ (and Ctrl with the wheel)
    kCmdZoomOut = 42,      // accelerator Ctrl+-
    kCmdDetectFields = 43, // "Felder &erkennen": the fields found on the page's picture
    kCmdHelpContents = 400,
    kCmdHelpOnHelp = 402,
    kCmdHelpSearch = 403,
    kCmdAbout = 404,
    kCmdFieldAbove = 500, // accelerators Ctrl+Up, Ctrl+Down, Ctrl+Left, Ctrl+Right
    kCmdFieldBelow = 501,
    kCmdFieldLeft = 502,
    kCmdFieldRight = 503,
};

} // namespace zorvan
