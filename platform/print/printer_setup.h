// The printer setup record mapped to and from Qt's printer settings.
#pragma once

#include <QPageSize>

#include "devmode.h"

class QPrinter;

namespace platform {

// The Qt page size of a paper size code; a user-defined size (256) takes
// dmPaperWidth and dmPaperLength in tenths of a millimetre.
QPageSize pageSizeOf(const DevMode& devMode);

// The paper size code of a Qt page size; 256 for sizes without a code.
std::int16_t paperSizeCodeOf(const QPageSize& size);

// Puts the settings the record marks as present into `printer`, and its
// device name as the printer's name when it has one.
void applyDevMode(QPrinter& printer, const DevMode& devMode);

// The record describing `printer`'s current settings, every mapped field
// marked as present.
DevMode devModeOf(const QPrinter& printer);

} // namespace platform
