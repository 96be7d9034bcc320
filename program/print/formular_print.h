// The print job's window side: the print-cancel box and the abort procedure
// that keeps the application alive while a page is spooled. Formular::print
// (formular.h) drives both.
#pragma once

#include <cstdint>

#include "window_messages.h"

class QWidget;
struct PrinterDC;

// Messages the print-cancel box's procedure handles.
enum PrintBoxMessage : unsigned {
    WM_USER = 0x0400, // lParam: the new caption, Windows-1252, zero-terminated
};

// 1 once the user has cancelled the running job; 0 at the start of each job.
extern int printAbort;

// The print-cancel box while a job runs, else null.
QWidget* printCancelBox();

// The procedure of the print-cancel box ("Druck abbrechen?" with one "OK"
// button); nonzero when it handled the message.
int PRINTDLGPROC(QWidget* hDlg, unsigned message, std::uintptr_t wParam, const void* lParam);

// Whether a print job is running: while it runs the application's events
// still come through (ABORTPROC).
bool printJobRunning();

// Cancels the running job as the print-cancel box's button does; the job
// ends its present page and begins no further one.
void cancelPrintJob();

// Called while the printing service works: lets the application handle its
// pending events (the box among them). Nonzero while the job may go on.
int ABORTPROC(PrinterDC* hdc, int code);
