// Scanned form pages made up for the field detector, with their truth: an
// A4 page of labels, boxes (plain, shaded, with a printed hint), lines
// (solid, dotted, beside a box), check boxes, combs and tables (header row,
// row names), and what is no field (a heading, paragraphs, thick rules, a
// dark title bar, a logo, a frame round the page); then turned, blurred,
// sprinkled with noise and worn as a scanner and an old copy would, and
// stored as a scanner stores it.
#pragma once

#include <string>
#include <vector>

#include "field_detect.h"

using namespace zorvan;

namespace formgen {

enum class Storage { bilevelPng, greyPng, jpeg, g4Tiff };

struct Recipe {
    unsigned seed = 1; // the layout and the damage
    int dpi = 300;
    Storage storage = Storage::greyPng;
    int jpegQuality = 75;
    double maxTurnDegrees = 1; // the page is turned by up to this, either way
    bool blur = true;
    bool noise = true;
    bool wear = true;
    bool serif = false; // labels and text in Liberation Serif, else Liberation Sans
};

struct TruthField {
    detect::TwipsRect rect;
    detect::FieldKind kind;
};

struct MadeForm {
    std::vector<TruthField> truth; // in twips on the A4 paper, where they lie on the turned page
    double turnDegrees = 0;
    bool written = false;
};

constexpr int kA4WidthTwips = 11906, kA4HeightTwips = 16838;
// The default font the truth's fields are measured for (10 pt).
constexpr int kDefaultFontHeight = 200;

// Draws the page of `recipe` and writes it to `path`.
MadeForm makeScannedForm(const Recipe& recipe, const std::string& path);

const char* storageName(Storage storage);

} // namespace formgen
