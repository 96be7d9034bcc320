/*
 * Carries printer settings between setup records and Qt printers: applyDevMode writes a setup into
 * a QPrinter, devModeOf reads a printer back into a setup. Both use one table of paper codes, so a
 * paper listed there keeps its code on the way through, and other sizes travel as measures in
 * tenths of a millimetre. Apart from the device name, applying touches only what dmFields marks.
 */
#include "printer_setup.h"

#include <QPageLayout>
#include <QPrinter>
#include <cmath>

#include "qt_text.h"

namespace platform {
namespace {

struct PaperCode {
    std::int16_t code;
    QPageSize::PageSizeId id;
};

// Searched by code and by id, first match winning, so each of the two should appear only once.
constexpr PaperCode kPaperCodes[] = {
    {DMPAPER_LETTER, QPageSize::Letter},
    {DMPAPER_LEGAL, QPageSize::Legal},
    {DMPAPER_EXECUTIVE, QPageSize::Executive},
    {DMPAPER_A3, QPageSize::A3},
    {DMPAPER_A4, QPageSize::A4},
    {DMPAPER_A5, QPageSize::A5},
    {DMPAPER_B4, QPageSize::B4},
    {DMPAPER_B5, QPageSize::B5},
    {DMPAPER_ENV_DL, QPageSize::EnvelopeDL},
    {DMPAPER_ENV_C5, QPageSize::EnvelopeC5},
};

// Windows gives a quality either as a resolution in dots per inch or as one
// of four negative steps; the steps become typical resolutions.
int resolutionOf(std::int16_t quality) {
    switch (quality) {
    case DMRES_DRAFT:
        return 150;
    case DMRES_LOW:
        return 200;
    case DMRES_MEDIUM:
        return 300;
    case DMRES_HIGH:
        return 600;
    default:
        // A positive value already is a resolution, 1200 staying 1200; zero or an unknown negative
        // step gives 0, on which applyDevMode leaves the printer's resolution alone.
        return quality > 0 ? quality : 0;
    }
}

} // namespace

QPageSize pageSizeOf(const DevMode& devMode) {
    // 2159 by 2794 becomes 215.9 by 279.4 mm; dividing by 10.0 keeps the tenths. ExactMatch stops
    // Qt from taking a nearly equal size for a standard one.
    if (devMode.dmPaperSize == DMPAPER_USER)
        return QPageSize(QSizeF(devMode.dmPaperWidth / 10.0, devMode.dmPaperLength / 10.0),
                         QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    for (const auto& p : kPaperCodes)
        if (p.code == devMode.dmPaperSize)
            return QPageSize(p.id);
    // A code outside the table falls back to A4.
    return QPageSize(QPageSize::A4);
}

std::int16_t paperSizeCodeOf(const QPageSize& size) {
    for (const auto& p : kPaperCodes)
        if (p.id == size.id())
            return p.code;
    return DMPAPER_USER;
}

void applyDevMode(QPrinter& printer, const DevMode& d) {
    const std::string name = d.deviceName();
    // Qt switches to PDF output on an empty name and to native output on a valid one, so the guard
    // keeps the output format unchanged. The name comes first so that the settings below go to the
    // printer it names.
    if (!name.empty() && printer.outputFormat() == QPrinter::NativeFormat)
        printer.setPrinterName(toQString(name));
    if (d.dmFields & DM_ORIENTATION)
        printer.setPageOrientation(d.dmOrientation == DMORIENT_LANDSCAPE ? QPageLayout::Landscape
                                                                         : QPageLayout::Portrait);
    if (d.dmFields & DM_PAPERSIZE)
        printer.setPageSize(pageSizeOf(d));
    if ((d.dmFields & DM_COPIES) && d.dmCopies > 0)
        printer.setCopyCount(d.dmCopies);
    if (d.dmFields & DM_DUPLEX)
        printer.setDuplex(d.dmDuplex == DMDUP_VERTICAL     ? QPrinter::DuplexLongSide
                          : d.dmDuplex == DMDUP_HORIZONTAL ? QPrinter::DuplexShortSide
                                                           : QPrinter::DuplexNone);
    if (d.dmFields & DM_COLOR)
        printer.setColorMode(d.dmColor == DMCOLOR_COLOR ? QPrinter::Color : QPrinter::GrayScale);
    if (d.dmFields & DM_PRINTQUALITY)
        if (const int dpi = resolutionOf(d.dmPrintQuality); dpi > 0)
            printer.setResolution(dpi);
}

DevMode devModeOf(const QPrinter& printer) {
    DevMode d;
    // Left empty for PDF output, where printerSetupOf fills in its own name, and for a name that
    // cannot be converted.
    if (printer.outputFormat() == QPrinter::NativeFormat)
        d.setDeviceName(fromQString(printer.printerName()).value_or(std::string()));
    d.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES | DM_PRINTQUALITY | DM_COLOR | DM_DUPLEX;
    d.dmOrientation = printer.pageLayout().orientation() == QPageLayout::Landscape
                          ? DMORIENT_LANDSCAPE
                          : DMORIENT_PORTRAIT;
    const QPageSize size = printer.pageLayout().pageSize();
    d.dmPaperSize = paperSizeCodeOf(size);
    if (d.dmPaperSize == DMPAPER_USER) {
        const QSizeF mm = size.size(QPageSize::Millimeter);
        // Rounded, since a product such as 215.9 * 10 may land just below 2159 and a plain cast
        // would lose a tenth.
        d.dmPaperWidth = static_cast<std::int16_t>(std::lround(mm.width() * 10));
        d.dmPaperLength = static_cast<std::int16_t>(std::lround(mm.height() * 10));
        d.dmFields |= DM_PAPERLENGTH | DM_PAPERWIDTH;
    }
    d.dmCopies = static_cast<std::int16_t>(printer.copyCount());
    d.dmPrintQuality = static_cast<std::int16_t>(printer.resolution());
    d.dmColor = printer.colorMode() == QPrinter::Color ? DMCOLOR_COLOR : DMCOLOR_MONOCHROME;
    switch (printer.duplex()) {
    case QPrinter::DuplexLongSide:
        d.dmDuplex = DMDUP_VERTICAL;
        break;
    case QPrinter::DuplexShortSide:
        d.dmDuplex = DMDUP_HORIZONTAL;
        break;
    // Qt's automatic duplex also ends here, as it names no binding edge.
    default:
        d.dmDuplex = DMDUP_SIMPLEX;
        break;
    }
    return d;
}

} // namespace platform
