/*
 * Draws a one-page test sheet and sends it to a printer as a document of its own.
 * printCalibrationSheet opens the printer, reads the paper's size from its page layout and gives a
 * PrintJob a callback that runs drawCalibrationSheet. The drawing helpers share one painter and
 * work in twips, with millimetre measures converted by twips(). Text is set and measured in the
 * font the painter holds at that moment, so each font is set just before the parts that use it.
 * The returned PrintedSheet keeps the paper's size, from which calibrationMarks gives the same
 * places again.
 */
#include "calibration_sheet.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <cmath>

#include "calibration_rules.h"
#include "formular_print.h"
#include "print_job.h"
#include "qt_text.h"
#include "string_ids.h"
#include "stringtable.h"
#include "text_format.h"
#include "util.h"

namespace zorvan {

namespace {

// The longest text taken from the string table.
constexpr std::size_t kTextChars = 255;

// Measures of the drawing, in millimetres.
constexpr double kLineWidth = 0.2;
constexpr double kArm = 5;         // half the length of a cross's bars
constexpr double kRing = 2;        // radius of the ring round a cross
constexpr double kRulerEdge = 8;   // distance of a ruler's base line from its edge
// The ticks of one ruler end 8 + 4 = 12 mm from its edge, so a start at 15 mm keeps the two rulers
// from crossing in their shared corner.
constexpr double kRulerEnds = 15;  // where the rulers begin and end, from the edges
constexpr double kTitleTop = 40;   // baseline of the title
constexpr double kTickShort = 1.5; // ticks of every millimetre,
constexpr double kTickHalf = 2.5;  // every five,
constexpr double kTickLong = 4;    // and every ten

constexpr int kMarkPoints = 10;
constexpr int kRulerPoints = 7;
constexpr int kTitlePoints = 14;
constexpr int kTextPoints = 10;

double twips(double mm) {
    return mm * kTwipsPerMm;
}

// The size is set in pixels because one painter unit is a twip: 10 points become 200. A size set
// in points would follow the device's resolution instead.
QFont sheetFont(int points) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(points * 20); // the painter draws in twips
    font.setKerning(false);
    return font;
}

std::string sheetText(unsigned id, std::initializer_list<platform::FormatArg> args) {
    return platform::formatText(loadString(id, kTextChars), args, kTextChars);
}

// Draws `text` with its centre at `x` and its baseline at `y`.
void centredText(QPainter& painter, double x, double y, const QString& text) {
    const double width = QFontMetricsF(painter.font()).horizontalAdvance(text);
    painter.drawText(QPointF(x - width / 2, y), text);
}

// The ring relies on the caller having cleared the brush; a filled one would cover the crossing
// the user measures from. The number stands 2.5 mm right of and above the centre, clear of bars
// and ring.
void drawMark(QPainter& painter, PaperPoint at, int number) {
    painter.drawLine(QPointF(at.x - twips(kArm), at.y), QPointF(at.x + twips(kArm), at.y));
    painter.drawLine(QPointF(at.x, at.y - twips(kArm)), QPointF(at.x, at.y + twips(kArm)));
    painter.drawEllipse(QPointF(at.x, at.y), twips(kRing), twips(kRing));
    painter.drawText(QPointF(at.x + twips(kRing + 0.5), at.y - twips(kRing + 0.5)),
                     QString::number(number));
}

// A ruler along one edge: `along` is the length of the edge; the ticks
// grow away from the edge. Labels give centimetres from the paper's edge.
void drawRuler(QPainter& painter, double along, bool horizontal) {
    const auto point = [horizontal](double alongMm, double acrossMm) {
        return horizontal ? QPointF(twips(alongMm), twips(acrossMm))
                          : QPointF(twips(acrossMm), twips(alongMm));
    };
    const int first = static_cast<int>(kRulerEnds);
    // Whole millimetres only: paper 11906 twips wide is about 210.01 mm, less 15 gives 195, so the
    // ticks run from 15 to 195 and the labels from 2 to 19.
    const int last = static_cast<int>(std::floor(along / kTwipsPerMm - kRulerEnds));
    painter.drawLine(point(first, kRulerEdge), point(last, kRulerEdge));
    const QFontMetricsF metrics(painter.font());
    for (int mm = first; mm <= last; ++mm) {
        // Tens are tested before fives, since they divide by five as well: 20 gets the long tick,
        // 25 the middle one, 23 the short one.
        const double tick = mm % 10 == 0 ? kTickLong : mm % 5 == 0 ? kTickHalf : kTickShort;
        painter.drawLine(point(mm, kRulerEdge), point(mm, kRulerEdge + tick));
        if (mm % 10 != 0)
            continue;
        const QString label = QString::number(mm / 10);
        const QPointF end = point(mm, kRulerEdge + kTickLong);
        // Under the top ruler the baseline lies a full ascent below the tick; beside the left
        // ruler the smaller shift sets the digits about level with it.
        if (horizontal)
            centredText(painter, end.x(), end.y() + metrics.ascent(), label);
        else
            painter.drawText(QPointF(end.x() + twips(0.5), end.y() + metrics.ascent() / 2.5),
                             label);
    }
}

} // namespace

void drawCalibrationSheet(QPainter& painter, double width, double height,
                          const std::string& printer) {
    painter.save();
    painter.setPen(QPen(Qt::black, twips(kLineWidth)));
    painter.setBrush(Qt::NoBrush);

    painter.setFont(sheetFont(kRulerPoints));
    drawRuler(painter, width, true);
    drawRuler(painter, height, false);

    painter.setFont(sheetFont(kMarkPoints));
    const auto marks = calibrationMarks(width, height);
    for (int i = 0; i < kMarkCount; ++i)
        drawMark(painter, marks[i], i + 1);

    painter.setFont(sheetFont(kTitlePoints));
    // The spacing is that of the text font, not of the title font now on the painter, because it
    // serves the lines below the title.
    const double lineHeight = QFontMetricsF(sheetFont(kTextPoints)).height();
    centredText(painter, width / 2, twips(kTitleTop),
                platform::toQString(sheetText(kMsgCalibrationSheetTitle, {printer})));
    painter.setFont(sheetFont(kTextPoints));
    double y = twips(kTitleTop) + 2 * lineHeight;
    for (const QString& line :
         platform::toQString(loadString(kMsgCalibrationHowTo, kTextChars)).split('\n')) {
        centredText(painter, width / 2, y, line);
        y += lineHeight;
    }
    const std::string paperWidth = printMeasure(std::lround(width / kTwipsPerMm), 0);
    const std::string paperHeight = printMeasure(std::lround(height / kTwipsPerMm), 0);
    // After the loop y is already one line below the last instruction, so the added line height
    // leaves a blank line before the paper's size.
    centredText(painter, width / 2, y + lineHeight,
                platform::toQString(sheetText(kMsgCalibrationPaper, {paperWidth, paperHeight})));
    painter.restore();
}

std::optional<PrintedSheet> printCalibrationSheet(QWidget* owner,
                                                  const std::vector<std::uint8_t>& devNames,
                                                  const platform::DevMode* setup) {
    if (!spoolerEnabled()) {
        printError(kMsgPrintsOnlyViaSpooler);
        return std::nullopt;
    }
    std::unique_ptr<PrinterDC> dc = openPrinter(devNames, setup);
    if (!dc)
        return std::nullopt;
    // The full rectangle includes the margins, so places count from the paper's corner. A point is
    // 20 twips: 595 points give 11900.
    const QRectF paper = dc->printer.pageLayout().fullRect(QPageLayout::Point);
    // Filled before dc is moved into the job; from then on the printer is reached through job.dc()
    // only.
    const PrintedSheet sheet{dc->device, paper.width() * 20, paper.height() * 20};

    PrintJob job(owner, std::move(dc));
    const std::string title = sheetText(kMsgCalibrationSheetTitle, {sheet.device});
    const bool printed = job.document(title, [&] {
        drawCalibrationSheet(job.dc().painter, sheet.paperWidth, sheet.paperHeight, sheet.device);
    });
    // The abort flag is tested as well, so a cancelled sheet gives no result even if document()
    // reported success.
    if (!printed || printJobState().printAbort)
        return std::nullopt;
    return sheet;
}

} // namespace zorvan
