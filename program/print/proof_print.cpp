/*
 * Prints proof pages, each as a job of its own, by layering three things on one painter: the
 * page's scan, a dashed outline of the printable area and the field texts. proofPrint prepares the
 * printer, hands it to the job and walks the page range; for each page the job gets a callback
 * that calls drawProofPage. The scan reaches the painter as a QImage, built from its DIB where
 * that can be read and scaled down to the printer's resolution. The correction stored in the
 * device context applies to scan and texts alike.
 */
#include "proof_print.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "field.h"
#include "field_print.h"
#include "fieldsto.h"
#include "formular.h"
#include "formular_print.h"
#include "image.h"
#include "imageview.h"
#include "print_job.h"
#include "print_rules.h"
#include "scan_pixels.h"
#include "string_ids.h"
#include "stringtable.h"
#include "text_format.h"
#include "util.h"

namespace zorvan {

namespace {

constexpr std::size_t kTitleChars = 255;
constexpr double kTwipsPerInch = 1440;
constexpr double kOutlineMm = 0.3;

// The scan as a picture: the DIB as scanned, else the device bitmap.
QImage scanPicture(const Image& image) {
    // qImageOf fills a new picture from the pixels; the other way ends in copy(), so the result
    // owns its pixels in both cases.
    if (const auto pixels = dibPixels(image.dibBytes(), image.dibByteCount()))
        return qImageOf(*pixels);
    return memoryImage(image).copy();
}

// The picture at `dpi` over a page of `width` x `height` twips, unless it
// is coarser already.
QImage atResolution(const QImage& picture, double dpi, int width, int height) {
    const QSize wanted(static_cast<int>(std::lround(width * dpi / kTwipsPerInch)),
                       static_cast<int>(std::lround(height * dpi / kTwipsPerInch)));
    // One side that would not shrink is enough to keep the picture. A page of 11906 x 16838 twips
    // at 600 dpi wants 4961 x 7016 pixels, so a scan 2480 pixels wide is returned unscaled.
    if (wanted.width() >= picture.width() || wanted.height() >= picture.height() ||
        wanted.isEmpty())
        return picture;
    return picture.scaled(wanted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void drawProofPage(PrinterDC& dc, int page) {
    QPainter& painter = dc.painter;
    const int width = theForm.getWidth(page);
    const int height = theForm.getHeight(page);
    if (const Image* scan = theForm.page(page)()) {
        const QImage picture = scanPicture(*scan);
        if (!picture.isNull()) {
            // Both corners pass through the correction, so the scan is moved and stretched with it
            // instead of only being shifted.
            const PaperPoint topLeft = correctedPlace(dc, 0, 0);
            const PaperPoint bottomRight = correctedPlace(dc, width, height);
            painter.setRenderHint(QPainter::LosslessImageRendering);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(
                QRectF(QPointF(topLeft.x, topLeft.y), QPointF(bottomRight.x, bottomRight.y)),
                atResolution(picture, dc.printer.resolution(), width, height));
        }
    }
    // The printable area, in the printer's pixels, drawn just inside.
    const QRect printable =
        dc.printable.isEmpty()
            ? QRect(QPoint(0, 0),
                    dc.printer.pageLayout().fullRectPixels(dc.printer.resolution()).size())
            : dc.printable;
    // The outline is measured in printer pixels, so the painter's mapping is dropped for it.
    // Without the restore the texts below would be drawn in pixels too.
    painter.save();
    painter.resetTransform();
    const double pen = kOutlineMm / 25.4 * dc.printer.resolution();
    painter.setPen(QPen(Qt::red, pen, Qt::DashLine));
    painter.setBrush(Qt::NoBrush);
    // A pen is centred on its rectangle; moving each side in by half the pen width, about 3.5
    // pixels at 600 dpi, keeps the whole line inside the area.
    painter.drawRect(QRectF(printable).adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2));
    painter.restore();
    // The texts come last so that they lie on top of the scan and the outline.
    mapToAllField(theForm.store(page), nullptr, printTextField, nullptr, &dc);
}

} // namespace

QImage qImageOf(const PdfImage& pixels) {
    QImage picture;
    const auto rowBytes = static_cast<std::size_t>(pixels.rowBytes());
    // Rows are copied one at a time because QImage pads its scan lines to four bytes, while the
    // source rows follow each other at `rowBytes`.
    auto copyRows = [&](QImage::Format format) {
        picture = QImage(pixels.width, pixels.height, format);
        for (int y = 0; y < pixels.height; ++y)
            std::copy_n(pixels.rows.data() + rowBytes * static_cast<std::size_t>(y), rowBytes,
                        picture.scanLine(y));
    };
    if (pixels.colors == PdfImage::Colors::Rgb) {
        copyRows(QImage::Format_RGB888);
        return picture;
    }
    const int bits = pixels.bitsPerComponent;
    QList<QRgb> table;
    for (int i = 0; i < (1 << bits); ++i) {
        if (pixels.colors == PdfImage::Colors::Gray) {
            // Spreads the levels over 0 to 255: 2 bits give 0, 85, 170 and 255.
            const int grey = i * 255 / ((1 << bits) - 1);
            table.push_back(qRgb(grey, grey, grey));
        } else {
            // The palette must hold three bytes for every index the depth allows, 768 of them at 8
            // bits.
            const std::size_t at = static_cast<std::size_t>(i) * 3;
            table.push_back(
                qRgb(pixels.palette[at], pixels.palette[at + 1], pixels.palette[at + 2]));
        }
    }
    if (bits == 8 || bits == 1) {
        copyRows(bits == 8 ? QImage::Format_Indexed8 : QImage::Format_Mono);
    } else { // 2 or 4 bits: one index a byte
        picture = QImage(pixels.width, pixels.height, QImage::Format_Indexed8);
        const int perByte = 8 / bits;
        for (int y = 0; y < pixels.height; ++y) {
            const std::uint8_t* row = pixels.rows.data() + rowBytes * static_cast<std::size_t>(y);
            std::uint8_t* out = picture.scanLine(y);
            for (int x = 0; x < pixels.width; ++x) {
                // The leftmost pixel sits in the highest bits. At 2 bits, pixel 5 is the second of
                // byte 1, so the shift is 8 - 2 * 2 = 4.
                const int shift = 8 - bits * (x % perByte + 1);
                out[x] = static_cast<std::uint8_t>((row[x / perByte] >> shift) & ((1 << bits) - 1));
            }
        }
    }
    picture.setColorTable(table);
    return picture;
}

void proofPrint(QWidget* owner, const std::vector<std::uint8_t>& devNames, int from, int to) {
    if (!spoolerEnabled()) {
        printError(kMsgPrintsOnlyViaSpooler);
        return;
    }
    // Must come before openPrinter, which is handed this same setup unless the form's flags say to
    // go without one.
    takeUserPaperSize(theForm.devMode, theForm.getWidth(-1), theForm.getHeight(-1));
    std::unique_ptr<PrinterDC> dc = openPrinter(
        devNames, (theForm.flags & Formular::noPrinterSetup) ? nullptr : &theForm.devMode);
    if (!dc)
        return;
    // Set while `dc` is still held here; the next step moves it into the job, and drawing reaches
    // it through job.dc().
    dc->correction = storedCorrection(dc->device);

    PrintJob job(owner, std::move(dc));
    // The range is clamped and made 0-based: 0 to 3 becomes pages 0 to 2, and a reversed range
    // prints nothing.
    const int first = std::max(from, 1) - 1;
    const int last = std::min(to, int(Formular::maxPages)) - 1;
    for (int p = first; p <= last && !printJobState().printAbort; ++p) {
        if (countField(theForm.store(p)) == 0 && !theForm.page(p)())
            continue;
        const std::string title = platform::formatText(loadString(kMsgProofPrintTitle, kTitleChars),
                                                       {theForm.getTitle(p, 0)}, kTitleChars);
        if (!job.document(title, [&] { drawProofPage(job.dc(), p); }))
            break;
    }
}

} // namespace zorvan
