// Fillable PDF forms (AcroForms) as the program's own forms: each page as
// the paper the form is printed on (rendered without the fields' own
// appearances) and one field per widget of a text field, a check box or a
// radio button, at its place on the page as shown. Poppler reads the file;
// its Qt binding tells the fields, and its own form classes the two facts
// the binding keeps to itself (the comb flag and the default appearance's
// font). The same list of fields, in the same order, serves the import and
// the filling of the original file, so that a data set of the imported form
// lands in the PDF field it came from.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "scan_dib.h"

namespace zorvan {

namespace pdfform {

enum class WidgetKind {
    text,      // one line
    multiline, // several lines
    combCell,  // one cell of a comb field
    checkBox,
    radioButton,
};

// One field of the program made of a widget (or a comb cell) of the PDF.
struct Widget {
    std::string pdfName; // the PDF field's full name (UTF-8)
    // The program's name of the field: the PDF name, with "#n" (n from 1)
    // behind it for each cell of a comb and each button of a radio group.
    std::string name;
    WidgetKind kind = WidgetKind::text;
    int page = 0;  // 0 the first
    int index = 0; // n - 1 of "#n": the cell or the button of the group
    int count = 1; // cells of the comb, buttons of the group
    // Twips from the top left corner of the page as shown (crop box, page
    // turned as the file says).
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    // Points as precise as the file gives them; the twips above are these
    // rounded.
    double leftPt = 0, topPt = 0, widthPt = 0, heightPt = 0;
    std::string face;  // "Arial", "Times New Roman" or "Courier New"
    double sizePt = 0; // the default appearance's size; 0: fit the height
    std::string value; // UTF-8; "X" for a button that is on, else empty
};

enum class Fault {
    none,
    unreadable, // no PDF, or damaged beyond Poppler's repair
    locked,     // protected by a password
};

struct Fields {
    Fault fault = Fault::none;
    int pages = 0;
    std::vector<double> pageWidthPt;  // as shown
    std::vector<double> pageHeightPt; // as shown
    std::vector<Widget> widgets;      // page by page, each page in the file's order
};

// The fields of the PDF `bytes`. A PDF without form fields gives none.
Fields readFields(std::span<const std::uint8_t> bytes);

// The size of a font that fills a single line of `heightPt` (the
// default appearance's size 0), in whole points of at least 4.
double fittedSizePt(double heightPt);

// The font face of the program for the PDF font `baseFont` (a standard
// font's name, a subset's name, or the short resource names form tools
// give the standard fonts: Helv, TiRo, Cour).
std::string faceOf(const std::string& baseFont);

// Page `page` as the paper: rendered at 300 dpi without annotations, as a
// DIB of 1 bit for a black and white page, 8 bits for grey, 24 for colour.
// None when the page cannot be rendered or packed (kMsgOutOfMemory shown
// for the latter).
std::optional<PackedDib> renderPaper(std::span<const std::uint8_t> bytes, int page,
                                     std::uint64_t largestDib);

// The paper of page `page` when that page holds fields of the form; none
// for a page without (it is a picture like any other PDF page).
std::optional<PackedDib> formPaper(std::span<const std::uint8_t> bytes, int page,
                                   std::uint64_t largestDib);

} // namespace pdfform

} // namespace zorvan
