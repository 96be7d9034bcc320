/*
 * Turns the pages of theForm that carry fields or a scan into one PDF. writeFormPdf gathers those
 * pages, has their scans compressed on worker threads batch by batch, and lays down each page in
 * form order: scan first, then the texts that exportField sets while mapToAllField walks the
 * fields. FontSet gives each text its font number, taking the font program from embeddableFont
 * once per face and process. The PDF is complete in memory before the target file is opened, and
 * exportPdfCommand wraps this with the file dialog and the messages.
 */
#include "pdf_export.h"

#include <QApplication>
#include <QFontInfo>
#include <QGuiApplication>
#include <QRawFont>
#include <algorithm>
#include <future>
#include <map>
#include <thread>

#include "ansi_text.h"
#include "dialog_seam.h"
#include "field.h"
#include "field_print.h"
#include "fieldsto.h"
#include "fieldwin.h"
#include "formdia.h"
#include "formular.h"
#include "image.h"
#include "imageview.h"
#include "qt_text.h"
#include "safe_file.h"
#include "scan_pixels.h"
#include "string_ids.h"
#include "util.h"

namespace zorvan {

namespace {

// A twip is 1/1440 inch and a PDF point 1/72 inch, so 240 twips become 12 points.
constexpr double kTwipsPerPoint = 20;
constexpr const char* kFallbackFace = "Liberation Sans";

// The tables a TrueType font program needs to draw its glyphs in a viewer.
constexpr const char* kFontTables[] = {"OS/2", "cmap", "cvt ", "fpgm", "glyf", "head", "hhea",
                                       "hmtx", "loca", "maxp", "name", "post", "prep"};

// Font tables are big-endian: the bytes 08 00 give 2048. A read past the end gives 0, so a short
// table needs no check of its own here.
std::uint16_t be16(const QByteArray& table, int at) {
    if (at + 2 > table.size())
        return 0;
    return static_cast<std::uint16_t>((std::uint8_t(table[at]) << 8) | std::uint8_t(table[at + 1]));
}

// For measures that may lie below the baseline: FF 38 reads as -200, not 65336.
std::int16_t signed16(const QByteArray& table, int at) {
    return static_cast<std::int16_t>(be16(table, at));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// Adds the table up as big-endian 32-bit words, wrapping on overflow. A short last word is filled
// with zeros, like the padding sfntOf writes: 00 00 00 01 02 gives 1 + 0x02000000.
std::uint32_t checksum(const QByteArray& table) {
    std::uint32_t sum = 0;
    for (int i = 0; i < table.size(); i += 4) {
        std::uint32_t word = 0;
        for (int k = 0; k < 4; ++k)
            word = (word << 8) | (i + k < table.size() ? std::uint8_t(table[i + k]) : 0);
        sum += word;
    }
    return sum;
}

// A font file made of the tables the font engine hands out.
std::vector<std::uint8_t> sfntOf(const std::vector<std::pair<const char*, QByteArray>>& tables) {
    std::vector<std::uint8_t> out;
    const auto count = static_cast<std::uint16_t>(tables.size());
    // The header wants the largest power of two not above the table count, and its logarithm. With
    // 13 tables: power 8, log 3, searchRange 128, rangeShift 208 - 128 = 80.
    int power = 1;
    int log = 0;
    while (power * 2 <= count) {
        power *= 2;
        ++log;
    }
    put32(out, 0x00010000);
    out.push_back(static_cast<std::uint8_t>(count >> 8));
    out.push_back(static_cast<std::uint8_t>(count));
    const int searchRange = power * 16;
    const int rangeShift = count * 16 - searchRange;
    for (const int value : {searchRange, log, rangeShift}) {
        out.push_back(static_cast<std::uint8_t>(value >> 8));
        out.push_back(static_cast<std::uint8_t>(value));
    }
    // Table data begins after the 12-byte header and 16 bytes per directory entry, at 220 for 13
    // tables.
    std::uint32_t offset = 12 + 16u * count;
    // The directory must be sorted by tag. The entries come in the order of kFontTables, which is
    // ascending, so a tag added there has to go in its sorted place.
    for (const auto& [tag, data] : tables) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<std::uint8_t>(tag[i]));
        put32(out, checksum(data));
        put32(out, offset);
        put32(out, static_cast<std::uint32_t>(data.size()));
        // The entry keeps the true length while the next offset is rounded up to 4: a table of 54
        // bytes takes 56. The padding loop below must agree with this.
        offset += (static_cast<std::uint32_t>(data.size()) + 3) & ~3u;
    }
    for (const auto& [tag, data] : tables) {
        out.insert(out.end(), data.begin(), data.end());
        while (out.size() % 4)
            out.push_back(0);
    }
    return out;
}

// Leaves out spaces and non-ASCII characters, as the name has to be a plain PDF name: "Liberation
// Sans" with style "Bold" becomes "LiberationSans-Bold".
std::string postScriptName(const QRawFont& raw) {
    std::string name;
    for (const QChar c : raw.familyName() + QLatin1Char('-') + raw.styleName())
        if (c.isLetterOrNumber() && c.unicode() < 128)
            name += static_cast<char>(c.unicode());
        else if (c == QLatin1Char('-'))
            name += '-';
    return name;
}

// A font of the document, keyed by the face it resolves to.
class FontSet {
public:
    // The numbers belong to this one writer, which is held by reference and must outlive the set.
    explicit FontSet(PdfWriter& writer) : writer_(writer) {}
    // The writer's number of `font`; -1 when it cannot be embedded.
    int number(const QFont& font) {
        // The key is the face Qt resolves to, without the size, so one face in 10 and 12 points is
        // embedded once. The size goes with each text instead.
        const QRawFont raw = QRawFont::fromFont(font);
        const QString key = raw.familyName() + QLatin1Char('/') + raw.styleName();
        if (const auto known = numbers_.find(key); known != numbers_.end())
            return known->second;
        const std::optional<PdfFont>& embeddable = programOf(key, font);
        const int number = embeddable ? writer_.addFont(*embeddable) : -1;
        // A -1 is remembered too, so a face that failed is not tried again for each field.
        numbers_.emplace(key, number);
        return number;
    }

private:
    // The font program of a face, made once for all the documents the
    // process writes (many when a table's rows are exported), compressed
    // by the first document that embeds it.
    static const std::optional<PdfFont>& programOf(const QString& key, const QFont& font) {
        // References into a std::map stay valid when faces are added, so the result can be handed
        // out. There is no lock: the scan workers must not come here.
        static std::map<QString, std::optional<PdfFont>> programs;
        if (const auto known = programs.find(key); known != programs.end())
            return known->second;
        auto embeddable = embeddableFont(font);
        if (!embeddable) {
            // A face without TrueType outlines: its texts in a face that
            // has them, rather than not at all.
            QFont fallback(QString::fromLatin1(kFallbackFace));
            fallback.setPixelSize(font.pixelSize());
            fallback.setWeight(font.weight());
            fallback.setItalic(font.italic());
            embeddable = embeddableFont(fallback);
        }
        // The buffer starts empty and is held by a shared pointer, so a copy of this PdfFont
        // refers to the same bytes.
        if (embeddable)
            embeddable->packedFile = std::make_shared<std::vector<std::uint8_t>>();
        return programs.emplace(key, std::move(embeddable)).first->second;
    }

    PdfWriter& writer_;
    std::map<QString, int> numbers_;
};

bool hasFields(int page) {
    return countField(theForm.store(page)) > 0;
}

Image* scanOf(int page) {
    return theForm.page(page)();
}

// The scan's pixels: the DIB as scanned, else the device bitmap the form
// file held.
std::optional<PdfImage> scanPixels(const Image& image) {
    if (auto pixels = dibPixels(image.dibBytes(), image.dibByteCount()))
        return pixels;
    const QImage picture = memoryImage(image).convertToFormat(QImage::Format_RGB888);
    if (picture.isNull())
        return std::nullopt;
    PdfImage pixels;
    pixels.width = picture.width();
    pixels.height = picture.height();
    pixels.colors = PdfImage::Colors::Rgb;
    const auto rowBytes = static_cast<std::size_t>(pixels.rowBytes());
    pixels.rows.resize(rowBytes * static_cast<std::size_t>(pixels.height));
    // Copied line by line because QImage pads its lines to a multiple of 4 bytes: at 101 pixels,
    // 303 bytes of colour sit in a line of 304.
    for (int y = 0; y < pixels.height; ++y)
        std::copy_n(picture.constScanLine(y), rowBytes,
                    pixels.rows.data() + rowBytes * static_cast<std::size_t>(y));
    return pixels;
}

// The mapToAllField callback: sets one text field's pieces.
struct PageText {
    PdfWriter& writer;
    FontSet& fonts;
};

int exportField(Field* field, QWidget*, void* param) {
    // Returning 0 lets the walk go on to the next field, where printTextField's -1 would end the
    // page. The check also has to precede the cast to TextField.
    if (fieldGetType(field) != textFieldType)
        return 0;
    auto& page = *static_cast<PageText*>(param);
    const Rect rect = fieldGetRect(field);
    const FieldTextLayout layout =
        layoutFieldText(*static_cast<TextField*>(field), rect.left, rect.top);
    if (layout.runs.empty())
        return 0;
    const int font = page.fonts.number(layout.font);
    if (font < 0)
        return 0;
    // The layout is in twips, the font's pixel size included, so size and positions are all
    // divided by 20.
    const double size = layout.font.pixelSize() / kTwipsPerPoint;
    const std::uint32_t rgb = layout.color.rgb() & 0xFFFFFF;
    for (const FieldTextRun& run : layout.runs)
        page.writer.text(font, size, rgb, run.x / kTwipsPerPoint, run.baseline / kTwipsPerPoint,
                         run.text);
    return 0;
}

} // namespace

std::optional<PdfFont> embeddableFont(const QFont& font) {
    const QRawFont raw = QRawFont::fromFont(font);
    if (!raw.isValid())
        return std::nullopt;
    std::vector<std::pair<const char*, QByteArray>> tables;
    for (const char* tag : kFontTables) {
        QByteArray table = raw.fontTable(tag);
        if (!table.isEmpty())
            tables.emplace_back(tag, std::move(table));
    }
    const auto find = [&tables](std::string_view tag) -> QByteArray {
        for (const auto& [name, data] : tables)
            if (tag == name)
                return data;
        return {};
    };
    const QByteArray head = find("head");
    const QByteArray hhea = find("hhea");
    const QByteArray hmtx = find("hmtx");
    // Without glyf and loca there are no outlines to embed. The minimum sizes cover the fixed
    // offsets read below, up to the metrics count at bytes 34 and 35 of hhea.
    if (find("glyf").isEmpty() || find("loca").isEmpty() || head.size() < 54 || hhea.size() < 36)
        return std::nullopt;
    const int unitsPerEm = be16(head, 18);
    const int metrics = be16(hhea, 34);
    // One is the divisor below, and the other less 1 is the last index into hmtx, so neither may
    // be 0.
    if (unitsPerEm == 0 || metrics == 0)
        return std::nullopt;
    // PDF font measures count in thousandths of the em: with 2048 units per em, 1024 units become
    // 500. Fractions are cut off.
    const auto thousandths = [unitsPerEm](int units) { return units * 1000 / unitsPerEm; };

    PdfFont pdf;
    pdf.name = postScriptName(raw);
    pdf.italic = font.italic();
    pdf.bbox = {thousandths(signed16(head, 36)), thousandths(signed16(head, 38)),
                thousandths(signed16(head, 40)), thousandths(signed16(head, 42))};
    pdf.ascent = thousandths(signed16(hhea, 4));
    pdf.descent = thousandths(signed16(hhea, 6));
    pdf.capHeight = pdf.ascent;
    // Each code is decoded as a single Windows-1252 byte and stored at code - 32, so 'A' (65) is
    // at index 33. A character without a glyph takes the width of glyph 0.
    for (int code = 32; code < 256; ++code) {
        const char byte = static_cast<char>(code);
        const QString character = platform::toQString(std::string_view(&byte, 1));
        const QList<quint32> glyphs = raw.glyphIndexesForString(character);
        const int glyph = glyphs.isEmpty() ? 0 : static_cast<int>(glyphs[0]);
        // hmtx holds `metrics` entries of 4 bytes, and later glyphs share the last advance width:
        // with 3 entries, glyph 10 uses entry 2 at byte 8.
        const int entry = std::min(glyph, metrics - 1);
        pdf.widths[static_cast<std::size_t>(code - 32)] = thousandths(be16(hmtx, entry * 4));
    }
    pdf.file = sfntOf(tables);
    return pdf;
}

int writeFormPdf(const std::string& path) {
    std::vector<int> pages;
    // Pages with neither are left out, so form pages 0 and 2 can become the first and second page
    // of the PDF.
    for (int p = 0; p < theForm.pageCount && p < Formular::maxPages; ++p)
        if (hasFields(p) || scanOf(p))
            pages.push_back(p);
    if (pages.empty())
        return kMsgNothingToExport;

    PdfWriter writer;
    FontSet fonts(writer);
    // The scans are compressed a few at a time side by side: that is where
    // the time goes.
    const auto batch = static_cast<std::size_t>(std::max(1u, std::thread::hardware_concurrency()));
    // Ten pages with a batch of 4 run as 0-3, 4-7 and 8-9, which limits how many threads and
    // uncollected scans exist at once.
    for (std::size_t start = 0; start < pages.size(); start += batch) {
        const std::size_t end = std::min(pages.size(), start + batch);
        std::vector<std::future<std::optional<PreparedImage>>> scans;
        // scanOf runs here, in the capture, on the calling thread; the worker gets just the
        // pointer, so the image must stay alive until its result is collected.
        for (std::size_t i = start; i < end; ++i)
            scans.push_back(std::async(std::launch::async, [scan = scanOf(pages[i])] {
                std::optional<PreparedImage> prepared;
                if (scan)
                    if (const auto pixels = scanPixels(*scan))
                        prepared = prepareImage(*pixels);
                return prepared;
            }));
        for (std::size_t i = start; i < end; ++i) {
            const int p = pages[i];
            const double width = theForm.getWidth(p) / kTwipsPerPoint;
            const double height = theForm.getHeight(p) / kTwipsPerPoint;
            writer.beginPage(width, height);
            // get() waits for this page's worker, which keeps the page order whichever scan is
            // done first. The scan must precede the text, since later PDF content covers earlier
            // content.
            if (const auto scan = scans[i - start].get())
                writer.image(*scan, 0, 0, width, height);
            PageText text{writer, fonts};
            mapToAllField(theForm.store(p), nullptr, exportField, nullptr, &text);
        }
    }
    const std::vector<std::uint8_t> bytes = writer.finish(theForm.getTitle(0, 1));
    platform::SafeFile file;
    // The chain stops at the first failure, so commit is reached only after a complete write.
    if (!file.open(path) || !file.write(bytes.data(), bytes.size()) || !file.commit())
        return kMsgCannotWriteFile;
    return 0;
}

std::string offeredPdfName(const std::string& dataFile, const std::string& formFile) {
    const std::string& base = !dataFile.empty() ? dataFile : formFile;
    if (base.empty())
        return "formular.pdf";
    const auto slash = base.rfind('/');
    // A dot counts only behind the last slash: "/a.b/data" becomes "/a.b/data.pdf", while
    // "/a/data.x" becomes "/a/data.pdf".
    const auto dot = base.rfind('.');
    const bool hasExtension =
        dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasExtension ? base.substr(0, dot) : base) + ".pdf";
}

void exportPdfCommand(QWidget* owner) {
    // The record is shared dialog state, so the fields this dialog relies on are set again on each
    // call.
    platform::OpenFileName& record = dialogState().fileDialogRecord;
    const std::string offered = offeredPdfName(theForm.getDName(), theForm.getName());
    const auto slash = offered.rfind('/');
    record.owner = owner;
    record.file = slash == std::string::npos ? offered : offered.substr(slash + 1);
    record.initialDir = slash == std::string::npos ? std::string() : offered.substr(0, slash);
    record.filters = platform::filterPairs(mkFilter(kMsgPdfFilter));
    record.filterIndex = 1;
    const char* title = mkTitle(kMsgExportPdfTitle);
    record.title = title ? title : "";
    record.defaultExtension = "pdf";
    record.flags = platform::OFN_HIDEREADONLY | platform::OFN_OVERWRITEPROMPT;
    // Any result but 1 ends the command without a file or a message.
    if (platform::dialogSeam().getSaveFileName(record) != 1)
        return;
    const std::string path = record.file;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const int error = writeFormPdf(path);
    // Override cursors stack up, so the one set above is taken off here, before a message box can
    // appear under it.
    QGuiApplication::restoreOverrideCursor();
    if (error == kMsgCannotWriteFile)
        printError(kMsgCannotWriteFile, platform::hostNameForText(path));
    else if (error != 0)
        printError(static_cast<unsigned short>(error));
}

} // namespace zorvan
