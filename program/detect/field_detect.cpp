#include "field_detect.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <numeric>

#include "page_pixels.h"
#include "page_skew.h"
#include "page_strokes.h"
#include "row_runs.h"
#include "run_components.h"

namespace zorvan {

namespace detect {
namespace {

constexpr double kTwipsPerInch = 1440;
constexpr double kMmPerInch = 25.4;
constexpr double kAssumedDpi = 300; // a scan's usual resolution, for DIBs that state none
constexpr double kFinestWorkingDpi = 250;

// Straightening below this turn changes no stroke's run by a pixel.
constexpr double kSmallestTurnDegrees = 0.04;
constexpr double kLargestTurnDegrees = 3;
constexpr double kTurnSearchMargin = 0.5;

// Text sits this far inside a box's inner edge.
constexpr double kMarginMm = 0.5;
// Line height per font height; a field on a line is that high.
constexpr double kLineSpacing = 1.25;
// One character's width per font height, the field of a check box.
constexpr double kCharWidth = 0.75;

constexpr double kShortestLineMm = 15;
constexpr double kThickestLineMm = 0.6;
constexpr double kEdgeToleranceMm = 1.0;
constexpr double kCellGapMm = 1.5;
constexpr double kSmallestRoomMm = 2.4;
constexpr double kLargestCheckBoxMm = 8;
constexpr double kWidestCombCellMm = 10;
constexpr double kHighestCombCellMm = 14;
constexpr int kFewestCombCells = 3;
// Specks of noise are smaller than any printed character.
constexpr double kSmallestPrintMm = 0.8;
// The share of a dotted line's length its dots cover at the least; and
// the share of a stretch at its ends below which its ends are trimmed.
constexpr double kLeastDotCover = 0.1;
constexpr double kTrimCover = 0.2;
constexpr double kTrimWindowMm = 2;
// Pieces of a line on the same base this close together are one line.
constexpr double kSameBaseMm = 1.0;
constexpr double kLineBreakMm = 6;
// The paper above a line (and below a dotted one), and how much ink may lie
// there.
constexpr double kClearBandMm = 1.5;
constexpr double kMostInkBesideLine = 0.04;
// Right below a solid line, from this far for as far again, and how much
// ink may lie there.
constexpr double kUnderLineGapMm = 0.5;
constexpr double kMostInkUnderLine = 0.15;
// The ticks of a scale below its line: at least this long, this many.
constexpr double kTickMm = 1.2;
constexpr int kFewestTicks = 3;
// Noise darkens less of an empty room than this.
constexpr double kMostSpeckShare = 0.04;
// A hint printed in a box's top left leaves room below it for a line.
constexpr double kRoomBelowHintMm = 3.5;
constexpr double kHintShareOfBox = 0.5;

struct Scale {
    double dpi = 0;    // working pixels per inch
    double twipsX = 0; // twips per working pixel
    double twipsY = 0;
    int factor = 1; // picture pixels per working pixel
    double mm(double v) const { return v * dpi / kMmPerInch; }
};

// A field in working pixels of the straightened page.
struct Candidate {
    double left, top, right, bottom;
    FieldKind kind;
    int fontHeight;
};

struct Print {
    bool any = false;
    PxRect extent;
};

// The printed marks inside `room` (noise and the strokes' rims left out).
Print printIn(PIX* ink, const PxRect& room, const Scale& s) {
    const int inset = static_cast<int>(std::lround(s.mm(0.3))) + 1;
    Print print;
    if (room.w <= 2 * inset || room.h <= 2 * inset)
        return print;
    BOX* area = boxCreate(room.x + inset, room.y + inset, room.w - 2 * inset, room.h - 2 * inset);
    PixPtr inside(pixClipRectangle(ink, area, nullptr));
    boxDestroy(&area);
    if (inside == nullptr)
        return print;
    // From the runs: a seed fill for each mark would cost its area.
    const std::vector<Component> marks = componentsOf(inside.get(), true);
    const double smallest = s.mm(kSmallestPrintMm);
    int left = room.right(), top = room.bottom(), right = room.x, bottom = room.y;
    long inked = 0;
    for (const Component& m : marks) {
        inked += m.pixels;
        if (std::max(m.w, m.h) < smallest)
            continue;
        print.any = true;
        left = std::min(left, room.x + inset + m.x);
        top = std::min(top, room.y + inset + m.y);
        right = std::max(right, room.x + inset + m.x + m.w);
        bottom = std::max(bottom, room.y + inset + m.y + m.h);
    }
    if (print.any)
        print.extent = {left, top, right - left, bottom - top};
    // Pieces of letters, each too small to count, that darken the room
    // together: the room lies inside print.
    if (static_cast<double>(inked) >
        kMostSpeckShare * pixGetWidth(inside.get()) * pixGetHeight(inside.get())) {
        print.any = true;
        print.extent = room;
    }
    return print;
}

int fittingFont(double roomTwips, int defaultHeight) {
    return std::max(1, std::min(defaultHeight, static_cast<int>(roomTwips / kLineSpacing)));
}

Candidate inBox(const PxRect& room, double top, FieldKind kind, const Scale& s, int font) {
    const double m = s.mm(kMarginMm);
    Candidate c{room.x + m, top + m, room.right() - m, room.bottom() - m, kind, 0};
    c.fontHeight = fittingFont((c.bottom - c.top) * s.twipsY, font);
    return c;
}

Candidate inCheckBox(const PxRect& room, const Scale& s, int font) {
    const double m = s.mm(kMarginMm);
    const int height = fittingFont((room.h - 2 * m) * s.twipsY, font);
    const double h = height * kLineSpacing / s.twipsY;
    const double w = std::min(room.w - 2 * m, height * kCharWidth / s.twipsX);
    const double cx = room.x + room.w / 2.0, cy = room.y + room.h / 2.0;
    return {cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2, FieldKind::checkBox, height};
}

struct Cell {
    PxRect box;
    Print print;
    bool bare = false;
    int group = -1;
    bool rowNeighbour = false, columnNeighbour = false;
};

bool near(int a, int b, double tolerance) {
    return std::abs(a - b) <= tolerance;
}

bool sideBySide(const PxRect& a, const PxRect& b, const Scale& s) {
    const double tol = s.mm(kEdgeToleranceMm), gap = b.x - a.right();
    return near(a.y, b.y, tol) && near(a.bottom(), b.bottom(), tol) && gap >= 0 &&
           gap <= s.mm(kCellGapMm);
}

bool stacked(const PxRect& a, const PxRect& b, const Scale& s) {
    const double tol = s.mm(kEdgeToleranceMm), gap = b.y - a.bottom();
    return near(a.x, b.x, tol) && near(a.right(), b.right(), tol) && gap >= 0 &&
           gap <= s.mm(kCellGapMm);
}

int rootOf(std::vector<int>& parent, int i) {
    while (parent[i] != i)
        i = parent[i] = parent[parent[i]];
    return i;
}

// Cells that share their strokes form groups: a grid of rows and columns is
// a table, a single row of small equal cells a comb.
void groupCells(std::vector<Cell>& cells, const Scale& s) {
    std::vector<int> parent(cells.size());
    std::iota(parent.begin(), parent.end(), 0);
    for (std::size_t i = 0; i < cells.size(); ++i)
        for (std::size_t j = 0; j < cells.size(); ++j) {
            if (i == j)
                continue;
            const bool row = sideBySide(cells[i].box, cells[j].box, s);
            const bool column = stacked(cells[i].box, cells[j].box, s);
            if (!row && !column)
                continue;
            cells[i].rowNeighbour |= row;
            cells[j].rowNeighbour |= row;
            cells[i].columnNeighbour |= column;
            cells[j].columnNeighbour |= column;
            parent[rootOf(parent, static_cast<int>(i))] = rootOf(parent, static_cast<int>(j));
        }
    for (std::size_t i = 0; i < cells.size(); ++i)
        cells[i].group = rootOf(parent, static_cast<int>(i));
}

struct Group {
    int cells = 0;
    bool rows = false, columns = false;
    int narrowest = INT32_MAX, widest = 0, highest = 0;
};

bool isComb(const Group& g, const Scale& s) {
    return g.rows && !g.columns && g.cells >= kFewestCombCells &&
           g.widest <= s.mm(kWidestCombCellMm) && g.highest <= s.mm(kHighestCombCellMm) &&
           g.widest <= 1.35 * g.narrowest;
}

bool isCheckBox(const PxRect& b, const Scale& s) {
    const double largest = s.mm(kLargestCheckBoxMm);
    return b.w <= largest && b.h <= largest && b.w <= 1.35 * b.h && b.h <= 1.35 * b.w;
}

void roomFields(const PageStrokes& strokes, PIX* ink, const Scale& s, int font,
                std::vector<Candidate>& out) {
    const int pageW = pixGetWidth(ink), pageH = pixGetHeight(ink);
    std::vector<Cell> cells;
    for (const Room& room : strokes.rooms) {
        const PxRect& b = room.box;
        if (!room.rectangular || b.w < s.mm(kSmallestRoomMm) || b.h < s.mm(kSmallestRoomMm))
            continue;
        if (b.w > 0.8 * pageW && b.h > 0.5 * pageH)
            continue; // a frame round the page
        cells.push_back({b, printIn(ink, b, s), room.bare});
    }
    groupCells(cells, s);
    std::vector<Group> groups(cells.size());
    for (const Cell& c : cells) {
        Group& g = groups[static_cast<std::size_t>(c.group)];
        ++g.cells;
        g.rows |= c.rowNeighbour;
        g.columns |= c.columnNeighbour;
        g.narrowest = std::min(g.narrowest, c.box.w);
        g.widest = std::max(g.widest, c.box.w);
        g.highest = std::max(g.highest, c.box.h);
    }
    for (const Cell& c : cells) {
        const Group& g = groups[static_cast<std::size_t>(c.group)];
        FieldKind kind = FieldKind::box;
        if (g.rows && g.columns)
            kind = FieldKind::tableCell;
        else if (isComb(g, s))
            kind = FieldKind::comb;
        else if (g.cells == 1 && isCheckBox(c.box, s)) {
            if (!c.bare)
                continue; // a room among letters, no box
            kind = FieldKind::checkBox;
        }
        double top = c.box.y;
        if (c.print.any) {
            // A hint in the top left leaves the room below it to write in;
            // any other print fills the box (a title, a header, a row name).
            const PxRect& p = c.print.extent;
            const bool hint = kind != FieldKind::checkBox && kind != FieldKind::comb &&
                              p.bottom() <= c.box.y + kHintShareOfBox * c.box.h &&
                              c.box.bottom() - p.bottom() >= s.mm(kRoomBelowHintMm) &&
                              p.x <= c.box.x + 0.5 * c.box.w;
            if (!hint)
                continue;
            top = p.bottom();
        }
        out.push_back(kind == FieldKind::checkBox ? inCheckBox(c.box, s, font)
                                                  : inBox(c.box, top, kind, s, font));
    }
}

struct Span {
    int from, to;
};

// The parts of a stroke that are no room's top or bottom edge.
std::vector<Span> freeParts(const Stroke& stroke, const std::vector<Room>& rooms, const Scale& s) {
    const double tol = s.mm(kEdgeToleranceMm);
    std::vector<Span> free{{stroke.box.x, stroke.box.right()}};
    const int top = stroke.box.y, bottom = stroke.box.bottom();
    for (const Room& room : rooms) {
        const PxRect& r = room.box;
        if (r.w < s.mm(1) || r.h < s.mm(1))
            continue;
        const bool below = r.y >= top - tol && r.y <= bottom + tol;
        const bool above = r.bottom() >= top - tol && r.bottom() <= bottom + tol;
        if (!below && !above)
            continue;
        const int from = r.x - static_cast<int>(tol), to = r.right() + static_cast<int>(tol);
        std::vector<Span> rest;
        for (const Span& f : free) {
            if (to <= f.from || from >= f.to) {
                rest.push_back(f);
                continue;
            }
            if (from > f.from)
                rest.push_back({f.from, from});
            if (to < f.to)
                rest.push_back({to, f.to});
        }
        free.swap(rest);
    }
    return free;
}

// A scale's ticks hang from its line; no one writes on it.
bool hasTicks(const Span& part, const Stroke& line, PIX* ink, const Scale& s) {
    const int from = line.box.bottom(), to = from + std::max(2, static_cast<int>(s.mm(kTickMm)));
    int ticks = 0;
    bool inTick = false;
    // The columns inked in every row of the ticks' height: the rows ANDed.
    const int wpl = pixGetWpl(ink);
    std::vector<Word> rows(static_cast<std::size_t>(wpl), ~Word{0});
    for (int y = from; y < to; ++y) {
        if (y < 0 || y >= pixGetHeight(ink)) {
            std::fill(rows.begin(), rows.end(), 0);
            break;
        }
        const Word* row = pixGetData(ink) + static_cast<std::size_t>(y) * wpl;
        for (int i = 0; i < wpl; ++i)
            rows[static_cast<std::size_t>(i)] &= row[i];
    }
    for (int x = part.from; x < part.to; ++x) {
        const bool down =
            x >= 0 && x < pixGetWidth(ink) &&
            ((rows[static_cast<std::size_t>(x / kBits)] >> (kBits - 1 - x % kBits)) & 1);
        if (down && !inTick)
            ++ticks;
        inTick = down;
    }
    return ticks >= kFewestTicks;
}

bool madeOfDots(const Stroke& stroke, const std::vector<Stroke>& dotted) {
    for (const Stroke& d : dotted)
        if (d.box.x < stroke.box.right() && stroke.box.x < d.box.right() &&
            d.box.y < stroke.box.bottom() && stroke.box.y < d.box.bottom())
            return true;
    return false;
}

// Where one writes on a line, above it, lies paper; a row of dots also has
// paper below. Right below a solid line there may be print, but not much:
// the tops of a bold heading's letters, which can merge into a stroke,
// have the letters below them.
enum class Sides { above, both };

double inkShare(PIX* ink, int left, int top, int w, int h) {
    BOX* box = boxCreate(left, top, w, h);
    l_int32 count = 0;
    pixCountPixelsInRect(ink, box, &count, bitCounts());
    boxDestroy(&box);
    return count / std::max(1.0, static_cast<double>(w) * h);
}

bool clearAround(const Span& part, const Stroke& line, PIX* ink, const Scale& s, Sides sides) {
    const int band = std::max(2, static_cast<int>(s.mm(kClearBandMm)));
    const int w = part.to - part.from;
    if (inkShare(ink, part.from, line.box.y - band, w, band) > kMostInkBesideLine)
        return false;
    if (sides == Sides::both)
        return inkShare(ink, part.from, line.box.bottom(), w, band) <= kMostInkBesideLine;
    const int gap = std::max(1, static_cast<int>(s.mm(kUnderLineGapMm)));
    return inkShare(ink, part.from, line.box.bottom() + gap, w, gap) <= kMostInkUnderLine;
}

// Which columns of the line's rows hold ink, from `from` to `to`.
std::vector<bool> inkedColumns(int from, int to, const Stroke& line, PIX* ink) {
    std::vector<bool> inked(static_cast<std::size_t>(std::max(0, to - from)));
    // The line's rows ORed.
    const int wpl = pixGetWpl(ink);
    std::vector<Word> rows(static_cast<std::size_t>(wpl), 0);
    for (int y = std::max(0, line.box.y); y < std::min(pixGetHeight(ink), line.box.bottom()); ++y) {
        const Word* row = pixGetData(ink) + static_cast<std::size_t>(y) * wpl;
        for (int i = 0; i < wpl; ++i)
            rows[static_cast<std::size_t>(i)] |= row[i];
    }
    for (int x = std::max(0, from); x < std::min(to, pixGetWidth(ink)); ++x)
        inked[static_cast<std::size_t>(x - from)] =
            (rows[static_cast<std::size_t>(x / kBits)] >> (kBits - 1 - x % kBits)) & 1;
    return inked;
}

// The dots of a line to write on cover a good part of its length; specks
// of noise that happen to line up, much less.
bool denseDots(const Span& part, const Stroke& line, PIX* ink) {
    const auto inked = inkedColumns(part.from, part.to, line, ink);
    const auto covered = std::count(inked.begin(), inked.end(), true);
    return covered >= kLeastDotCover * (part.to - part.from);
}

// The line without the specks of noise that its ends were joined to: from
// either end, as long as two millimetres hold less ink than a line of dots.
Span trimmedToInk(const Span& part, const Stroke& line, PIX* ink, const Scale& s) {
    const auto inked = inkedColumns(part.from, part.to, line, ink);
    const int n = static_cast<int>(inked.size());
    const int window = std::max(2, static_cast<int>(s.mm(kTrimWindowMm)));
    if (n <= window)
        return part;
    auto sparse = [&](int at) {
        const auto begin = inked.begin() + at;
        return std::count(begin, begin + window, true) < kTrimCover * window;
    };
    int first = 0, last = n - window;
    while (first < last && sparse(first))
        ++first;
    while (last > first && sparse(last))
        --last;
    // The window's first inked column on the left, its last on the right.
    while (first < n && !inked[static_cast<std::size_t>(first)])
        ++first;
    int end = last + window;
    while (end > first && !inked[static_cast<std::size_t>(end - 1)])
        --end;
    return {part.from + first, part.from + end};
}

// `page` is all the page's ink, `strokes` found on it.
void lineFields(const PageStrokes& strokes, PIX* page, const Scale& s, int font,
                std::vector<Candidate>& out) {
    PIX* ink = strokes.thinInk.get();
    const double height = font * kLineSpacing / s.twipsY;
    for (const Stroke& stroke : strokes.horizontal) {
        if (stroke.box.w < s.mm(kShortestLineMm) || stroke.thickness > s.mm(kThickestLineMm))
            continue;
        for (Span part : freeParts(stroke, strokes.rooms, s)) {
            if (part.to - part.from < s.mm(kShortestLineMm) || hasTicks(part, stroke, ink, s))
                continue;
            part = trimmedToInk(part, stroke, page, s);
            if (part.to - part.from < s.mm(kShortestLineMm))
                continue;
            const bool dots = madeOfDots(stroke, strokes.dotted);
            if (!clearAround(part, stroke, page, s, dots ? Sides::both : Sides::above) ||
                (dots && !denseDots(part, stroke, page)))
                continue;
            // The stroke's top row: the line's upper edge where the text sits.
            const double base = stroke.box.y + stroke.box.h / 2.0 - stroke.thickness / 2.0;
            out.push_back({static_cast<double>(part.from), base - height,
                           static_cast<double>(part.to), base, FieldKind::line, font});
        }
    }
}

// Pieces of one line, broken where a few of its dots or a stretch of its
// stroke were lost, become one field again.
void joinLinePieces(std::vector<Candidate>& lines, const Scale& s) {
    std::sort(lines.begin(), lines.end(),
              [](const Candidate& a, const Candidate& b) { return a.left < b.left; });
    std::vector<Candidate> joined;
    for (const Candidate& c : lines) {
        auto piece = std::find_if(joined.begin(), joined.end(), [&](const Candidate& j) {
            return std::abs(j.bottom - c.bottom) <= s.mm(kSameBaseMm) && c.left >= j.left &&
                   c.left - j.right <= s.mm(kLineBreakMm);
        });
        if (piece == joined.end())
            joined.push_back(c);
        else
            piece->right = std::max(piece->right, c.right);
    }
    lines.swap(joined);
}

// Turns a point of the straightened page back to where it is on the picture.
struct Unturn {
    double cx, cy, cosA, sinA;
    void apply(double& x, double& y) const {
        const double dx = x - cx, dy = y - cy;
        x = cx + dx * cosA + dy * sinA;
        y = cy - dx * sinA + dy * cosA;
    }
};

FoundField onPaper(const Candidate& c, const Unturn& unturn, const Scale& s) {
    double x = (c.left + c.right) / 2, y = (c.top + c.bottom) / 2;
    unturn.apply(x, y);
    const double halfW = (c.right - c.left) / 2, halfH = (c.bottom - c.top) / 2;
    FoundField f;
    f.kind = c.kind;
    f.fontHeight = c.fontHeight;
    f.rect.left = static_cast<int>(std::lround((x - halfW) * s.twipsX));
    f.rect.right = static_cast<int>(std::lround((x + halfW) * s.twipsX));
    f.rect.top = static_cast<int>(std::lround((y - halfH) * s.twipsY));
    f.rect.bottom = static_cast<int>(std::lround((y + halfH) * s.twipsY));
    return f;
}

// Rows first, top to bottom; in a row left to right, so that the next field
// walks a comb cell by cell.
void readingOrder(std::vector<FoundField>& fields) {
    std::sort(fields.begin(), fields.end(),
              [](const FoundField& a, const FoundField& b) { return a.rect.top < b.rect.top; });
    std::vector<FoundField> ordered;
    std::size_t i = 0;
    while (i < fields.size()) {
        const TwipsRect& first = fields[i].rect;
        std::size_t end = i + 1;
        while (end < fields.size()) {
            const TwipsRect& r = fields[end].rect;
            const int middle = (r.top + r.bottom) / 2;
            if (middle < first.top || middle > first.bottom)
                break;
            ++end;
        }
        std::sort(
            fields.begin() + static_cast<std::ptrdiff_t>(i),
            fields.begin() + static_cast<std::ptrdiff_t>(end),
            [](const FoundField& a, const FoundField& b) { return a.rect.left < b.rect.left; });
        i = end;
    }
}

void quietLeptonica() {
    static std::once_flag once;
    std::call_once(once, [] { setMsgSeverity(L_SEVERITY_NONE); });
}

} // namespace

Detection detectFields(const PagePicture& page, const DetectOptions& options) {
    quietLeptonica();
    Detection result;
    const auto size = measureDib(page.dib);
    if (!size) {
        result.fault = DetectFault::damaged;
        return result;
    }
    double twipsX = kTwipsPerInch / (size->xDpi > 0 ? size->xDpi : kAssumedDpi);
    double twipsY = kTwipsPerInch / (size->yDpi > 0 ? size->yDpi : kAssumedDpi);
    if (page.paperWidth > 0 && page.paperHeight > 0) {
        twipsX = static_cast<double>(page.paperWidth) / size->width;
        twipsY = static_cast<double>(page.paperHeight) / size->height;
    }
    const double dpi = kTwipsPerInch / twipsX;
    int factor = 1;
    while (dpi / factor >= kFinestWorkingDpi && factor < 8)
        factor *= 2;
    WorkingPage work = inkOf(page.dib, *size, factor);
    if (work.ink == nullptr) {
        result.fault = DetectFault::damaged;
        return result;
    }
    Scale s{dpi / factor, twipsX * factor, twipsY * factor, factor};

    // Looked for a little past the largest turn straightened, so that a page
    // turned further is seen as such and left as it is.
    double angle = straighteningDegrees(work.ink.get(), kLargestTurnDegrees + kTurnSearchMargin);
    PixPtr straight;
    if (std::abs(angle) >= kSmallestTurnDegrees && std::abs(angle) <= kLargestTurnDegrees)
        straight.reset(pixRotate(work.ink.get(), static_cast<l_float32>(angle * M_PI / 180),
                                 L_ROTATE_SHEAR, L_BRING_IN_WHITE, 0, 0));
    if (straight == nullptr)
        angle = 0;
    // The turn that straightens the page is the opposite of its own.
    result.skewDegrees = -angle;
    PIX* ink = straight ? straight.get() : work.ink.get();

    const PageStrokes strokes = findStrokes(ink, s.dpi);
    std::vector<Candidate> candidates;
    roomFields(strokes, strokes.thinInk.get(), s, options.defaultFontHeight, candidates);
    std::vector<Candidate> lines;
    lineFields(strokes, ink, s, options.defaultFontHeight, lines);
    joinLinePieces(lines, s);
    candidates.insert(candidates.end(), lines.begin(), lines.end());

    const double radians = angle * M_PI / 180;
    const Unturn unturn{pixGetWidth(ink) / 2.0, pixGetHeight(ink) / 2.0, std::cos(radians),
                        std::sin(radians)};
    for (const Candidate& c : candidates)
        result.fields.push_back(onPaper(c, unturn, s));
    readingOrder(result.fields);
    return result;
}

} // namespace detect

} // namespace zorvan
