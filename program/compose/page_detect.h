// The fields found on a page's picture, made fields of the form: the page's
// scan goes to the detector, and what it found becomes ordinary fields with
// their windows, never over a field the page has, up to the page's room.
// Used by the command "Felder &erkennen", by the compose dialog for the
// pages that received a new picture, and by `--compose --detect`.
#pragma once

#include <array>
#include <string>

#include "field_detect.h"
#include "gdi_types.h"
#include "logfont.h"

class QWidget;

namespace zorvan {

class Formular;

// The font and colour of the fields found: the user's default font of new
// fields (the main window sets it at start-up), at a height that fits the
// room found, never larger than its own.
struct FoundFieldStyle {
    platform::LogFont logFont; // points, height negative; 0: 10 pt
    platform::ColorRef color = 0;
};
FoundFieldStyle& foundFieldStyle();

enum class PageDetectFault {
    none,
    noPicture,  // the page has no picture
    screenOnly, // only the picture's screen bitmap is kept: no scan to look at
    damaged,    // the detector cannot read the picture
};

struct PageDetection {
    PageDetectFault fault = PageDetectFault::none;
    int found = 0;   // all the detector found
    int added = 0;   // made fields of the page
    int leftOut = 0; // found where the page had no room left
    std::array<int, detect::kFieldKinds> addedByKind{};
};

// Finds the fields on the picture of page `page` (0 the first) of `form` and
// adds them, each with its window in `pageArea`. No message.
PageDetection detectPageFields(Formular& form, int page, QWidget* pageArea);

// The message that says what was found (Windows-1252), by kind; the fault's
// message when there was one.
std::string detectionText(const PageDetection& detection);

// Shows the outcome: an information box with the count, a warning when the
// page's room left fields out or nothing could be looked at. `pageNumber`
// (1 the first) prefixes the texts when not 0.
void reportDetection(const PageDetection& detection, int pageNumber = 0);

// The pages (0 the first) whose fields are to be found once the
// composition is applied and the fields of the new form are in place.
void noteDetectPage(int page);
// Finds and adds the fields of every page noted, reports each, forgets the
// notes. The number of fields added.
int addNotedDetections(Formular& form, QWidget* pageArea);

} // namespace zorvan
