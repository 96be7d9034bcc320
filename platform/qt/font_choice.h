// What the font dialog offers and what it gives back: the scalable font
// families (TrueType only, as it stands here), the four styles, the sizes,
// the sixteen basic colours, and the font description a choice becomes.
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "gdi_types.h"
#include "logfont.h"
#include "twips_mapping.h"

namespace platform {

// The styles of the classic dialog: weight 400 or 700, upright or italic.
enum class FontStyle { Regular, Italic, Bold, BoldItalic };

// "Standard", "Kursiv", "Fett", "Fett Kursiv".
QString fontStyleName(FontStyle style);

// The families the dialog lists: scalable, for Western text, with a name
// that a font description can hold (Windows-1252, at most 31 bytes); sorted
// and each once (Qt lists a family once per foundry).
QStringList scalableFamilies();

// The styles `family` has, in the order above; regular alone when it has
// none of the four (the font engine then makes it up).
std::vector<FontStyle> fontStylesOf(const QString& family);

// lfPitchAndFamily as Windows gave it for a TrueType font: fixed (1) or
// variable (2) pitch, and the family told by the font's PANOSE numbers or
// IBM class (roman 0x10, swiss 0x20, modern 0x30, script 0x40, decorative
// 0x50; 0 when the font says nothing).
std::uint8_t pitchAndFamilyOf(const QString& family);

// The sizes in points the size list offers, up to `maxPoints`.
std::vector<int> standardFontSizes(int maxPoints);

// The largest size whose height in pixels of a device of `logPixelsY` still
// fits the 16-bit conversion of field fonts.
int maxFontPoints(int logPixelsY);

// Character heights between device pixels (as a font description holds
// them, negative) and points, rounded as GDI's MulDiv.
int pointsOfHeight(int lfHeight, int logPixelsY);
int heightOfPoints(int points, int logPixelsY);

struct BasicColor {
    ColorRef color;
    const char* name; // Windows-1252
};
// The sixteen colours of the classic dialog, in its order.
extern const std::array<BasicColor, 16> kBasicColors;
// The name shown for a colour that is not one of them.
extern const char* const kCustomColorName;

// What the user chose.
struct FontChoice {
    std::string face; // Windows-1252
    FontStyle style = FontStyle::Regular;
    int points = 0;
    bool underline = false;
    bool strikeOut = false;
    std::uint8_t pitchAndFamily = 0;
};

// The chosen font as the font dialog describes it, in pixels of a device
// of `logPixelsY`: negative character height, default width, weight 400 or
// 700, italic, underline and strike-out 1 or 0, the ANSI character set, and
// the precision, quality and pitch-and-family of a TrueType font
// (OUT_STROKE_PRECIS 3, CLIP_STROKE_PRECIS 2, DRAFT_QUALITY 1).
LogFont logFontOf(const FontChoice& choice, int logPixelsY);

// The choice a font description stands for, for showing it first.
FontChoice fontChoiceOf(const LogFont& pixelFont, int logPixelsY);

} // namespace platform
