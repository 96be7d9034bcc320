// The record of the font dialog (CHOOSEFONT): the font and colour shown
// first and the ones the user chose.
#pragma once

#include <cstdint>

#include "gdi_types.h"
#include "logfont.h"
#include "twips_mapping.h"

class QWidget;

namespace platform {

// Flags of the font dialog, with the values of Windows.
enum ChooseFontFlag : std::uint32_t {
    CF_SCREENFONTS = 0x00001,
    CF_SHOWHELP = 0x00004,            // a "&Hilfe" button
    CF_INITTOLOGFONTSTRUCT = 0x00040, // start from `logFont`
    CF_EFFECTS = 0x00100,             // strike-out, underline and colour
    CF_TTONLY = 0x40000,              // scalable fonts only
};

struct ChooseFontRecord {
    QWidget* owner = nullptr;
    // The resolution of the owner's device: `logFont` is in its pixels, the
    // dialog shows and takes sizes in points.
    TwipsMapping device;
    LogFont logFont;    // in: the font shown first; out: the font chosen
    ColorRef color = 0; // in: the colour shown first; out: the colour chosen
    std::uint32_t flags = 0;
};

} // namespace platform
