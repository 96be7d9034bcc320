/*
 * Draws a random form page as a scan would show it and records where its fields truly are. A sheet
 * holds the image, the random generator and the truth; the part functions draw on it from top to
 * bottom, each passing on the height where the next begins. Layout is done in millimetres on an
 * upright page, and the painter's transform turns and scales it to pixels, while truth goes into
 * twips. After the last part the sheet is finished to grey, then optionally blurred and speckled,
 * and stored in the chosen format. The same recipe repeats the same draws, so the order of random
 * calls is part of the result.
 */
#include "scanned_form.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <random>
#include <tiffio.h>

namespace formgen {
namespace {

using detect::FieldKind;

constexpr double kPageWidthMm = 210, kPageHeightMm = 297;
constexpr double kMmPerInch = 25.4;
constexpr double kTwipsPerMm = 1440 / kMmPerInch;
// Parts are laid out between x = 20 and x = 190, which leaves 170 mm of width.
constexpr double kLeft = 20, kRight = 190, kBottom = 280;

// The field inside what is drawn, measured as the detector promises: text
// 0.5 mm inside a box, a field on a line as high as the font needs, one
// character centred in a check box.
constexpr double kMarginMm = 0.5;
constexpr double kLineSpacing = 1.25;
constexpr double kCharWidth = 0.75;

// The largest font height in twips whose line fits the room, kept between 1 and the default. A
// room of 3 mm is 170 twips, and 170 / 1.25 allows at most 136.
int fittingFont(double roomMm) {
    return std::max(
        1, std::min(kDefaultFontHeight, static_cast<int>(roomMm * kTwipsPerMm / kLineSpacing)));
}

const char* const kWords[] = {
    "Name",     "Vorname",  "Anschrift", "Ort",    "Datum",         "Telefon", "Betrag",
    "Konto",    "Steuer",   "Nummer",    "Antrag", "Unterschrift",  "Angaben", "Straße",
    "Postfach", "Zeitraum", "Einkommen", "Beruf",  "Familienstand", "Kinder",  "Bank"};
const char* const kHints[] = {"NR. 12", "AZ 7", "KZ 41", "ZEILE 3", "FELD 20", "EUR"};

struct MmRect {
    double x, y, w, h;
};

// The painter draws into `image_`, so `image_` must stay declared before `painter_`: members are
// destroyed in reverse order, and the painter has to go first. All drawing must come before
// `finish`, which ends the painter.
class Sheet {
public:
    Sheet(const Recipe& recipe, double turn)
        : rng_(recipe.seed), dpi_(recipe.dpi), wear_(recipe.wear),
          image_(static_cast<int>(std::lround(kPageWidthMm / kMmPerInch * dpi_)),
                 static_cast<int>(std::lround(kPageHeightMm / kMmPerInch * dpi_)),
                 QImage::Format_RGB32) {
        // A new QImage has undefined pixels, so the paper has to be painted.
        image_.fill(Qt::white);
        const double k = dpi_ / kMmPerInch;
        // Qt applies the last call first: the page centre moves to the origin, the page turns, and
        // the centre moves back.
        turn_.translate(kPageWidthMm / 2, kPageHeightMm / 2);
        turn_.rotate(turn);
        turn_.translate(-kPageWidthMm / 2, -kPageHeightMm / 2);
        painter_.begin(&image_);
        painter_.setRenderHint(QPainter::Antialiasing);
        painter_.setRenderHint(QPainter::TextAntialiasing);
        // The turn comes first and the scale to pixels second. `turn_` by itself thus stays
        // millimetres to millimetres, which `field` relies on.
        painter_.setTransform(turn_ * QTransform::fromScale(k, k));
        painter_.setPen(Qt::NoPen);
    }

    // The random choices of the layout share this one generator, so an added or removed draw
    // changes everything after it for the same seed.
    double uniform(double from, double to) {
        return std::uniform_real_distribution<double>(from, to)(rng_);
    }
    // Both ends are included, hence the `- 1` where an array is indexed.
    int between(int from, int to) { return std::uniform_int_distribution<int>(from, to)(rng_); }
    bool chance(double p) { return uniform(0, 1) < p; }
    std::string word() { return kWords[between(0, std::size(kWords) - 1)]; }

    void ink(const MmRect& r, int grey = 20) {
        painter_.fillRect(QRectF(r.x, r.y, r.w, r.h), QColor(grey, grey, grey));
    }
    // A stroke, worn: short breaks as an old copy shows them.
    void stroke(const MmRect& r) {
        ink(r);
        if (!wear_)
            return;
        const bool across = r.w >= r.h;
        const double length = across ? r.w : r.h;
        // Shorter strokes stay whole, among them the sides of check boxes, which are 5 mm at most.
        if (length < 6)
            return;
        // A stroke of 170 mm gets from 0 to 5 breaks.
        const int breaks = between(0, 1 + static_cast<int>(length / 40));
        for (int i = 0; i < breaks; ++i) {
            // A break starts at least 2 mm from one end and stops at least 2.05 mm from the other,
            // so the corners of an outline stay closed.
            const double at = uniform(2, length - 2.5), gap = uniform(0.2, 0.45);
            // Kept for `finish` rather than painted now, or a crossing stroke drawn later could
            // fill the break. The extra 0.05 mm on both sides takes the stroke's soft edge with
            // it.
            gaps_.push_back(across ? MmRect{r.x + at, r.y - 0.05, gap, r.h + 0.1}
                                   : MmRect{r.x - 0.05, r.y + at, r.w + 0.1, gap});
        }
    }
    // A box's outline of strokes `t` thick; its inside.
    MmRect outline(const MmRect& r, double t) {
        // The strokes lie within `r` and overlap at the corners. A box 50 mm wide with strokes of
        // 0.3 mm has an inside of 49.4 mm.
        stroke({r.x, r.y, r.w, t});
        stroke({r.x, r.y + r.h - t, r.w, t});
        stroke({r.x, r.y, t, r.h});
        stroke({r.x + r.w - t, r.y, t, r.h});
        return {r.x + t, r.y + t, r.w - 2 * t, r.h - 2 * t};
    }
    void shade(const MmRect& r, int grey) { ink(r, grey); }

    // Text with its baseline at `baseline`; its width in mm.
    double text(double x, double baseline, double points, const std::string& s, bool bold = false,
                int grey = 20) {
        QFont font(serif_ ? "Liberation Serif" : "Liberation Sans");
        // Points become pixels at the page's resolution: 9 points at 300 dpi are 37.5, rounded to
        // 38.
        font.setPixelSize(std::max(1, static_cast<int>(std::lround(points / 72 * dpi_))));
        font.setBold(bold);
        const double k = dpi_ / kMmPerInch;
        painter_.save();
        // Undoes the millimetre scale but keeps the turn. The font size is in pixels and would
        // otherwise be enlarged once more, which is also why the position is multiplied by `k`.
        painter_.setTransform(QTransform::fromScale(1 / k, 1 / k) * painter_.transform());
        painter_.setFont(font);
        painter_.setPen(QColor(grey, grey, grey));
        const QString q = QString::fromStdString(s);
        painter_.drawText(QPointF(x * k, baseline * k), q);
        // Measured along the baseline, before the turn, so callers can add it to their upright x.
        const double width = QFontMetricsF(font).horizontalAdvance(q) / k;
        // Brings back the millimetre transform and the empty pen that the shapes are drawn with.
        painter_.restore();
        return width;
    }
    void disk(double cx, double cy, double r) {
        painter_.setBrush(QColor(30, 30, 30));
        painter_.drawEllipse(QPointF(cx, cy), r, r);
        painter_.setBrush(Qt::NoBrush);
    }

    // Just the centre is turned; width and height stay, because a true field is an upright
    // rectangle even on a turned page. With a turn of 1 degree, a field 100 mm beside the page
    // centre moves about 1.75 mm up or down.
    void field(double left, double top, double right, double bottom, FieldKind kind) {
        const QPointF centre = turn_.map(QPointF((left + right) / 2, (top + bottom) / 2));
        const double halfW = (right - left) / 2, halfH = (bottom - top) / 2;
        auto twips = [](double mm) { return static_cast<int>(std::lround(mm * kTwipsPerMm)); };
        truth_.push_back({{twips(centre.x() - halfW), twips(centre.y() - halfH),
                           twips(centre.x() + halfW), twips(centre.y() + halfH)},
                          kind});
    }
    // `top` is given apart from `inner` because print inside a box can push the start of the field
    // down, as in `hintBox`.
    void boxField(const MmRect& inner, double top, FieldKind kind) {
        field(inner.x + kMarginMm, top + kMarginMm, inner.x + inner.w - kMarginMm,
              inner.y + inner.h - kMarginMm, kind);
    }
    // The height follows from the font and not from the box. An inside of 4 mm leaves 3 mm between
    // the margins, and a font height of 136 then gives a field 3 mm high and 1.8 mm wide, centred
    // in the box.
    void checkField(const MmRect& inner) {
        const int font = fittingFont(inner.h - 2 * kMarginMm);
        const double h = font * kLineSpacing / kTwipsPerMm;
        const double w = std::min(inner.w - 2 * kMarginMm, font * kCharWidth / kTwipsPerMm);
        const double cx = inner.x + inner.w / 2, cy = inner.y + inner.h / 2;
        field(cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2, FieldKind::checkBox);
    }
    // The field stands on the upper edge of the line and reaches up by one line of text in the
    // default font.
    void lineField(double from, double to, double top) {
        field(from, top - kDefaultFontHeight * kLineSpacing / kTwipsPerMm, to, top,
              FieldKind::line);
    }

    QImage finish() {
        // Painted last, in white, so the breaks cut through whatever lies there, shading included.
        // They pass through the same transform as the strokes and so stay on them when the page is
        // turned.
        for (const MmRect& g : gaps_)
            ink(g, 255);
        painter_.end();
        // One byte per pixel is what `blur`, `sprinkle` and `writeG4` count on when they walk the
        // rows.
        return image_.convertToFormat(QImage::Format_Grayscale8);
    }
    std::vector<TruthField> truth() const { return truth_; }

private:
    std::mt19937 rng_;
    double dpi_;
    bool wear_;
    QImage image_;
    QTransform turn_;
    QPainter painter_;
    std::vector<MmRect> gaps_;
    std::vector<TruthField> truth_;

public:
    // Read at each call of `text`, so it has to be set before the first print on the page.
    bool serif_ = false; // the page's print in a serif face
};

// ---- The parts of a page; each draws from `y` down and gives the next `y`.

double boxRow(Sheet& s, double y, bool shaded) {
    const int boxes = s.between(1, 3);
    const double h = s.uniform(7, 10), t = s.uniform(0.25, 0.35), gap = 8;
    // Three boxes with two gaps of 8 mm get (170 - 16) / 3, about 51.3 mm each.
    const double w = (kRight - kLeft - gap * (boxes - 1)) / boxes;
    // Drawn for plain rows too, so both variants use up the same random numbers.
    const int shade = s.between(215, 235);
    for (int i = 0; i < boxes; ++i) {
        const double x = kLeft + i * (w + gap);
        s.text(x, y + 2.5, 8, s.word());
        const MmRect outer{x, y + 4, w * s.uniform(0.7, 1), h};
        // Shading goes under the outline; painted afterwards it would cover the strokes.
        if (shaded)
            s.shade(outer, shade);
        s.boxField(s.outline(outer, t), outer.y + t, FieldKind::box);
    }
    return y + 4 + h + s.uniform(5, 9);
}

double hintBox(Sheet& s, double y) {
    const double h = s.uniform(12, 15), t = s.uniform(0.25, 0.35);
    const double w = s.uniform(70, kRight - kLeft);
    s.text(kLeft, y + 2.5, 8, s.word());
    const MmRect inner = s.outline({kLeft, y + 4, w, h}, t);
    // The baseline lies 1 mm plus three quarters of the 6 point size below the inner edge, about
    // 2.6 mm in all.
    const double baseline = inner.y + 1 + 6.0 / 72 * kMmPerInch * 0.75;
    s.text(inner.x + 1, baseline, 6, kHints[s.between(0, std::size(kHints) - 1)]);
    // The field begins below the hint's baseline, so the printed hint takes away part of the box.
    s.boxField(inner, baseline, FieldKind::box);
    return y + 4 + h + s.uniform(5, 9);
}

// A line to write on after its label; dotted or solid.
double lineRow(Sheet& s, double y) {
    const double base = y + 6;
    const double label = s.text(kLeft, base - 0.8, 9, s.word() + ":");
    // The line starts after the label's measured width, so long words push it to the right.
    const double from = kLeft + label + s.uniform(3, 6);
    const double to = std::min(kRight, from + s.uniform(40, 140));
    if (s.chance(0.35)) {
        const double dot = s.uniform(0.3, 0.4), period = s.uniform(0.9, 1.3);
        double x = from;
        for (; x + dot <= to; x += period)
            s.ink({x, base, dot, dot});
        // The loop leaves `x` one period past the last dot, so this is that dot's right edge. Dots
        // of 0.3 mm at 50, 51 and 52 leave `x` at 53 and end the field at 52.3, not at `to`.
        s.lineField(from, x - period + dot, base);
    } else {
        s.stroke({from, base, to - from, s.uniform(0.2, 0.3)});
        s.lineField(from, to, base);
    }
    return base + s.uniform(5, 9);
}

// A box and, at the height of its bottom, a line to write on beside it.
double boxBesideLine(Sheet& s, double y) {
    const double h = s.uniform(7, 9), t = s.uniform(0.25, 0.35), w = s.uniform(45, 80);
    s.text(kLeft, y + 2.5, 8, s.word());
    const MmRect outer{kLeft, y + 4, w, h};
    s.boxField(s.outline(outer, t), outer.y + t, FieldKind::box);
    const double from = kLeft + w + s.uniform(4, 8);
    s.text(from, y + 2.5, 8, s.word());
    // The upper edge of the box's bottom stroke. With the same thickness, the line runs level with
    // the bottom of the box.
    const double top = outer.y + h - t;
    s.stroke({from, top, kRight - from, t});
    s.lineField(from, kRight, top);
    return y + 4 + h + s.uniform(5, 9);
}

double checkBoxes(Sheet& s, double y) {
    const int boxes = s.between(2, 4);
    const double side = s.uniform(3.5, 5), t = s.uniform(0.25, 0.35);
    for (int i = 0; i < boxes; ++i) {
        // Four boxes start at 20, 62, 104 and 146 mm, so the last stays inside the right margin.
        const double x = kLeft + i * 42;
        s.checkField(s.outline({x, y, side, side}, t));
        s.text(x + side + 2, y + side - 0.6, 9, s.word());
    }
    return y + side + s.uniform(6, 9);
}

double comb(Sheet& s, double y) {
    const int cells = s.between(5, 14);
    const double cw = s.uniform(5, 6.5), h = s.uniform(6.5, 8), t = s.uniform(0.25, 0.3);
    s.text(kLeft, y + 2.5, 8, s.word());
    const double top = y + 4, x0 = kLeft;
    // The added `t` covers the last divider, which starts at `cells * cw`.
    s.stroke({x0, top, cells * cw + t, t});
    s.stroke({x0, top + h - t, cells * cw + t, t});
    for (int i = 0; i <= cells; ++i)
        s.stroke({x0 + i * cw, top, t, h});
    // Neighbouring cells share one divider, so the inside is the pitch less one stroke, not two.
    for (int i = 0; i < cells; ++i)
        s.boxField({x0 + i * cw + t, top + t, cw - t, h - 2 * t}, top + t, FieldKind::comb);
    return top + h + s.uniform(5, 9);
}

double table(Sheet& s, double y) {
    const int cols = s.between(3, 5), rows = s.between(3, 5);
    // Without a header the first column is given names, so a table has at least one printed edge.
    // The second chance is drawn just when there is a header.
    const bool header = s.chance(0.7), names = !header || s.chance(0.5);
    const double t = s.uniform(0.25, 0.35), rh = s.uniform(7, 9);
    std::vector<double> gx{kLeft};
    const double first = names ? s.uniform(35, 50) : 0;
    // With 4 columns and a first one of 40 mm, the other three share 130 mm, about 43.3 mm each.
    const double rest = (kRight - kLeft - first) / (names ? cols - 1 : cols);
    for (int c = 0; c < cols; ++c)
        gx.push_back(gx.back() + (c == 0 && names ? first : rest));
    // Grid positions are the left edges of strokes; moving the last one in by `t` puts its right
    // edge on the margin.
    gx.back() -= t;
    std::vector<double> gy;
    for (int r = 0; r <= rows; ++r)
        gy.push_back(y + r * rh);
    // The grid lines run through the whole table as single strokes, lengthened by `t` to close the
    // last corner.
    for (const double x : gx)
        s.stroke({x, gy.front(), t, gy.back() - gy.front() + t});
    for (const double ry : gy)
        s.stroke({gx.front(), ry, gx.back() - gx.front() + t, t});
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            const MmRect inner{gx[c] + t, gy[r] + t, gx[c + 1] - gx[c] - t, rh - t};
            // Printed cells get no truth, so a field found in one counts against precision. Just
            // the header row is bold.
            if ((header && r == 0) || (names && c == 0)) {
                s.text(inner.x + 1.5, inner.y + inner.h / 2 + 1.2, 9, s.word(), r == 0);
                continue;
            }
            s.boxField(inner, inner.y, FieldKind::tableCell);
        }
    return gy.back() + s.uniform(6, 10);
}

// What is no field.
double paragraph(Sheet& s, double y) {
    const int lines = s.between(2, 4);
    for (int i = 0; i < lines; ++i) {
        double x = kLeft;
        // A word may start up to x = 160, which leaves it 30 mm before the margin and makes the
        // line ends ragged.
        while (x < kRight - 30)
            x += s.text(x, y + 3.5 + i * 4.5, 9, s.word() + " ") + 0.5;
    }
    return y + lines * 4.5 + s.uniform(4, 7);
}

double thickRule(Sheet& s, double y) {
    // Drawn with `ink`, so it has no breaks even on a worn page. No truth is recorded for it.
    s.ink({kLeft, y, kRight - kLeft, s.uniform(1.2, 2)});
    return y + 2 + s.uniform(5, 8);
}

double titleBar(Sheet& s, double y) {
    const double h = s.uniform(7, 9);
    s.ink({kLeft, y, kRight - kLeft, h}, s.between(20, 70));
    // White print on the dark bar, so it must come after the bar.
    s.text(kLeft + 3, y + h - 2, 11, "Abschnitt " + s.word(), true, 255);
    return y + h + s.uniform(5, 8);
}

double heading(Sheet& s, double y) {
    s.text(kLeft, y + 6, 16, "Antrag auf " + s.word(), true);
    // The disk and the square are marks that are no fields; they meet at x = 176.
    s.disk(kRight - 8, y + 3, 6);
    s.ink({kRight - 22, y - 2, 8, 8}, 40);
    return y + 12;
}

} // namespace

const char* storageName(Storage storage) {
    switch (storage) {
    case Storage::bilevelPng:
        return "1-bit PNG";
    case Storage::greyPng:
        return "grey PNG";
    case Storage::jpeg:
        return "JPEG";
    case Storage::g4Tiff:
        return "G4 TIFF";
    }
    return "";
}

namespace {

// A 1-2-1 blur each way: the softness of a scanner's optics.
void blur(QImage& grey) {
    const int w = grey.width(), h = grey.height();
    // Sums are kept aside because a pixel's old value is still needed by its right neighbour. At
    // the borders the edge pixel stands in for the missing one. A single pixel of 20 between two
    // of 255 becomes (255 + 40 + 255 + 2) / 4 = 138.
    std::vector<int> row(static_cast<std::size_t>(w));
    for (int y = 0; y < h; ++y) {
        uchar* p = grey.scanLine(y);
        for (int x = 0; x < w; ++x)
            row[x] = p[std::max(0, x - 1)] + 2 * p[x] + p[std::min(w - 1, x + 1)];
        for (int x = 0; x < w; ++x)
            p[x] = static_cast<uchar>((row[x] + 2) / 4);
    }
    // Rows are overwritten in place, so the old values of the row above and of this one are kept
    // here. The first row serves as its own row above.
    std::vector<uchar> above(static_cast<std::size_t>(w)), here(static_cast<std::size_t>(w));
    std::copy_n(grey.constScanLine(0), w, above.begin());
    for (int y = 0; y < h; ++y) {
        uchar* p = grey.scanLine(y);
        std::copy_n(p, w, here.begin());
        // The row below is still unblurred. For the last row it is the row itself, whose pixel is
        // read before it is written.
        const uchar* below = grey.constScanLine(std::min(h - 1, y + 1));
        for (int x = 0; x < w; ++x)
            p[x] = static_cast<uchar>((above[x] + 2 * here[x] + below[x] + 2) / 4);
        // This row's old values become the row above for the next turn.
        above.swap(here);
    }
}

void sprinkle(QImage& grey, unsigned seed) {
    // A generator of its own, so noise leaves the layout of a seed unchanged.
    std::mt19937 rng(seed * 7919u + 13u);
    const long long pixels = static_cast<long long>(grey.width()) * grey.height();
    std::uniform_int_distribution<long long> where(0, pixels - 1);
    // One speck for every 500 pixels, by turns black and white; places may repeat. An A4 page at
    // 300 dpi has 8,699,840 pixels and gets 17,399 specks.
    for (long long i = 0; i < pixels / 500; ++i) {
        const long long at = where(rng);
        grey.scanLine(static_cast<int>(at / grey.width()))[at % grey.width()] = (i & 1) ? 255 : 0;
    }
}

bool writeG4(const QImage& grey, const std::string& path, int dpi) {
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    if (tiff == nullptr)
        return false;
    const int w = grey.width(), h = grey.height();
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, w);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, h);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 1);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
    // With this setting a 0 bit is white, which fits rows that are cleared to 0 and get a bit set
    // for each dark pixel.
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
    // The whole page is one strip.
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, h);
    TIFFSetField(tiff, TIFFTAG_XRESOLUTION, static_cast<float>(dpi));
    TIFFSetField(tiff, TIFFTAG_YRESOLUTION, static_cast<float>(dpi));
    TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    std::vector<std::uint8_t> row(static_cast<std::size_t>((w + 7) / 8));
    bool ok = true;
    for (int y = 0; y < h && ok; ++y) {
        // Bits are just added below, so the previous row has to be wiped first.
        std::fill(row.begin(), row.end(), 0);
        const uchar* p = grey.constScanLine(y);
        // The leftmost pixel is the highest bit of its byte: x = 10 sets 0x20 in byte 1. Grey
        // below 128 becomes black.
        for (int x = 0; x < w; ++x)
            if (p[x] < 128)
                row[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
        ok = TIFFWriteScanline(tiff, row.data(), static_cast<std::uint32_t>(y), 0) == 1;
    }
    // Reached after a failed row too, so the handle is released either way.
    TIFFClose(tiff);
    return ok;
}

bool store(QImage grey, const Recipe& recipe, const std::string& path) {
    // Qt wants dots per metre: 300 dpi become 11811.
    const int dpm = static_cast<int>(std::lround(recipe.dpi / kMmPerInch * 1000));
    grey.setDotsPerMeterX(dpm);
    grey.setDotsPerMeterY(dpm);
    switch (recipe.storage) {
    case Storage::greyPng:
        return QImageWriter(QString::fromStdString(path), "png").write(grey);
    case Storage::jpeg: {
        QImageWriter writer(QString::fromStdString(path), "jpeg");
        writer.setQuality(recipe.jpegQuality);
        return writer.write(grey);
    }
    case Storage::bilevelPng: {
        // A plain threshold; diffusing the error would turn grey shading into a pattern of dots.
        QImage mono = grey.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
        mono.setDotsPerMeterX(dpm);
        mono.setDotsPerMeterY(dpm);
        return QImageWriter(QString::fromStdString(path), "png").write(mono);
    }
    case Storage::g4Tiff:
        return writeG4(grey, path, recipe.dpi);
    }
    return false;
}

} // namespace

MadeForm makeScannedForm(const Recipe& recipe, const std::string& path) {
    // The turn is needed to build the sheet, before the sheet's own generator exists, so it comes
    // from a second one derived from the seed.
    std::mt19937 turnRng(recipe.seed * 31u + 5u);
    MadeForm made;
    made.turnDegrees = std::uniform_real_distribution<double>(-recipe.maxTurnDegrees,
                                                              recipe.maxTurnDegrees)(turnRng);
    Sheet s(recipe, made.turnDegrees);
    s.serif_ = recipe.serif;
    // On about half the pages a frame runs 8 mm inside the paper's edge. It is no field, so the
    // inside that `outline` returns is dropped.
    if (s.chance(0.5))
        s.outline({8, 8, kPageWidthMm - 16, kPageHeightMm - 16}, 0.5);
    double y = heading(s, 16);
    y = titleBar(s, y);
    using Part = double (*)(Sheet&, double);
    // The lambdas fix the third argument of `boxRow` so that it fits the common signature.
    // `lineRow` is listed twice and thus comes up in 2 of 12 draws.
    static const Part parts[] = {[](Sheet& s, double y) { return boxRow(s, y, false); },
                                 [](Sheet& s, double y) { return boxRow(s, y, true); },
                                 hintBox,
                                 lineRow,
                                 boxBesideLine,
                                 checkBoxes,
                                 comb,
                                 table,
                                 paragraph,
                                 thickRule,
                                 titleBar,
                                 lineRow};
    // Tall parts need this much room below them.
    constexpr double kTallest = 52;
    // The last part starts above 228 mm. The tallest table has 5 rows of 9 mm, about 45 mm, and so
    // still ends above 280.
    while (y < kBottom - kTallest)
        y = parts[s.between(0, std::size(parts) - 1)](s, y);
    made.truth = s.truth();
    QImage grey = s.finish();
    // Blur comes before noise so that the specks stay sharp.
    if (recipe.blur)
        blur(grey);
    if (recipe.noise)
        sprinkle(grey, recipe.seed);
    // A failed write shows in `written` alone; the truth and the turn are filled in regardless.
    made.written = store(grey, recipe, path);
    return made;
}

} // namespace formgen
