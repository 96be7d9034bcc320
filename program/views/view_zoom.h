// The zoom of the main window: the page at true size (100 %), closer or
// farther, or fitted to the window. A zoom is a twips mapping of its own:
// the screen's logical resolution times the zoom, so that every placement
// that goes through the mapping (field windows, fonts, tab stops, the mouse)
// follows it. The page picture is adapted for the device pixels of that
// mapping, the logical resolution times the zoom times the device pixel
// ratio. What the user makes or moves is stored in twips as at 100 %: a
// mouse point becomes twips on the grid of the 100 % pixels.
#pragma once

#include <optional>
#include <string>

#include "gdi_types.h"
#include "twips_mapping.h"

namespace zorvan {

namespace zoom {

// How the zoom is chosen: a fixed level, or fitted to the window.
enum class Kind { level, wholePage, pageWidth };

struct Choice {
    Kind kind = Kind::level;
    int percent = 100; // of a fixed level
    bool operator==(const Choice&) const = default;
};

// The fixed levels, smallest first; 100 is true size.
inline constexpr int kLevels[] = {50, 75, 100, 150, 200};
inline constexpr int kTrueSize = 100;

// The effective zoom in thousandths of true size (1000 = 100 %).
using Permille = int;

// The next fixed level above (`in`) or below the effective zoom `now`;
// the same choice at the ends of the levels.
Choice stepped(Permille now, bool in);

// The mapping of the page area at `zoom` on a screen of `screen`: the
// logical resolution times the zoom, rounded to whole pixels per inch.
platform::TwipsMapping mappingAt(const platform::TwipsMapping& screen, Permille zoom);

// The effective zoom of a fixed level, or the largest zoom at which the
// page of `pageWidth` x `pageHeight` twips fits the client area of
// `client` pixels: whole (both sides) or by its width (with the vertical
// scroll bar of `scrollBarWidth` pixels when the page is then taller than
// the client area). Never below 10 % nor above the largest level.
Permille effective(const Choice& choice, const platform::TwipsMapping& screen, int pageWidth,
                   int pageHeight, platform::DevicePoint client, int scrollBarWidth);

// The mapping the page picture is adapted for: the zoomed mapping times the
// device pixel ratio, so that one picture pixel is one device pixel.
platform::TwipsMapping pictureMapping(const platform::TwipsMapping& zoomed, double pixelRatio);

// The size in pixels of a page of `width` x `height` twips adapted for
// `mapping`: truncated, as the adaptation of page images computes it.
platform::DevicePoint pictureSize(int width, int height, const platform::TwipsMapping& mapping);

// Window twips of a mouse point of the page area at the zoomed mapping, on
// the grid of the screen's pixels at true size: the twips a click at 100 %
// on the same place of the paper gives (exactly, where that place is a
// whole pixel at 100 %; within one pixel of 100 % elsewhere).
platform::DevicePoint pointTwips(platform::DevicePoint pixel, const platform::TwipsMapping& zoomed,
                                 const platform::TwipsMapping& screen);

// One edge (window twips) on the grid of the screen's pixels at true size.
int snappedTwips(int twips, const platform::TwipsMapping& screen, bool vertical);

// The field rectangle (page twips) inside the device rectangle `inside`
// (the field's area, frame taken off) at the zoomed mapping with scroll
// positions `scroll`. An edge that still lies where `current` shows keeps
// the twips of `current`, so that a field only looked at or edited keeps its
// place; an edge the user moved comes to the grid of true size.
platform::Rect fieldRectAt(const platform::DeviceRect& inside, platform::DevicePoint scroll,
                           const platform::TwipsMapping& zoomed,
                           const platform::TwipsMapping& screen, const platform::Rect& current);

// Whether page `page` keeps its picture at high resolution while `shown` is
// shown: the shown page and its neighbours.
bool keepsPicture(int page, int shown);

// The zoom as the settings file keeps it: "50" .. "200", "Seite", "Breite";
// nothing for an unknown text.
std::string settingText(const Choice& choice);
std::optional<Choice> choiceOfSetting(const std::string& text);

} // namespace zoom

} // namespace zorvan
