// The default printer's setup, taken once at start-up: the print dialog
// compares the user's choice with it to know whether a form needs a setup
// of its own.
#pragma once

#include "devmode.h"

// The default printer's setup; 68 zero bytes when it gives none or there
// is no printer at all.
extern platform::DevMode defaultDevMode;

// Takes the default printer's setup into defaultDevMode. A printer that
// gives no setup is reported with message 42; no printer at all is no
// error: printing into a PDF file needs none.
void takeDefaultDevMode();
