// The commands around printing, printed into PDF files and read back with
// poppler's tools: the calibration sheet and dialog, the correction of the
// print job, the proof print and the PDF export.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <cmath>
#include <fcntl.h>
#include <libdeflate.h>
#include <memory>
#include <unistd.h>

#include "calibration_dialog.h"
#include "calibration_rules.h"
#include "calibration_sheet.h"
#include "dialog_builder.h"
#include "formular_print.h"
#include "german_locale.h"
#include "image.h"
#include "menu_commands.h"
#include "pdf_export.h"
#include "print_commands.h"
#include "print_dialog_record.h"
#include "print_support.h"
#include "profile_file.h"
#include "progress.h"
#include "proof_print.h"
#include "scan_pixels.h"
#include "settings.h"

using namespace zorvan;

namespace {

// An inch is 25.4 mm or 72 points, so 1 mm is about 2.83 points. The 25.4 makes this a
// floating-point division.
constexpr double kPointsPerMm = 72 / 25.4;

// A grey scan of an A4 page at 150 dpi as ImageMagick writes a BMP: 8 bits
// with a table of the greys used.
std::string makeScan(const PrintForm& form, const QString& name = "scan.bmp") {
    const QString path = QString::fromStdString(form.file(name));
    // At 150 dots per inch, 1240 x 1754 pixels are 210 x 297 mm, a whole A4 page. The BMP3 prefix
    // fixes the file format whatever the name ends in.
    runTool("convert", {"-size",
                        "1240x1754",
                        "gradient:white-black",
                        "-fill",
                        "black",
                        "-draw",
                        "rectangle 100,100 600,160",
                        "-type",
                        "Palette",
                        "-colors",
                        "256",
                        "-compress",
                        "none",
                        "-depth",
                        "8",
                        "-units",
                        "PixelsPerInch",
                        "-density",
                        "150",
                        "BMP3:" + path});
    return path.toStdString();
}

// Reads a bitmap file into a page image with its DIB.
Image* loadScan(const std::string& path) {
    // The header is read by path first and creates the image; its pixels follow from a descriptor
    // opened separately. Null means that one of the two steps failed.
    Image* image = Image::processHeader(path.c_str());
    if (!image)
        return nullptr;
    const int fd = ::open(path.c_str(), O_RDONLY);
    SilentProgress meter;
    const int result = image->readImage(fd, meter);
    ::close(fd);
    if (result != 0) {
        // Until it is returned the image belongs to this function, so a failed read has to free it
        // here. On success the caller gets it.
        delete image;
        return nullptr;
    }
    return image;
}

// The lines of a poppler tool's table after its two header lines.
std::vector<QStringList> toolRows(const QString& tool, const QStringList& arguments) {
    std::vector<QStringList> rows;
    // Runs of spaces count as one separator, so a cell is found by its position among the words of
    // its line. A cell that is blank or contains a space shifts those after it.
    const QStringList lines = runTool(tool, arguments).split('\n', Qt::SkipEmptyParts);
    // With no more than the two header lines the result is empty, which the tests notice by
    // checking the count before they index.
    for (int i = 2; i < lines.size(); ++i)
        rows.push_back(lines[i].split(' ', Qt::SkipEmptyParts));
    return rows;
}

class PrintExtrasTest : public ::testing::Test {
protected:
    QString out(const QString& name) const { return QString::fromStdString(form.file(name)); }

    // Where `word` lands when theForm's first page is printed on the PDF
    // pseudo printer.
    PdfWord printedWord(const QString& file, const QString& word) {
        // One copy of pages 1 to 1.
        print(theForm, &owner, form.pdfNames(file), 1, 1, 1);
        const auto found = findWord(pdfWords(out(file)), word);
        // ASSERT cannot be used in a function that returns a value. A missing word is reported
        // here and the caller goes on with an empty PdfWord.
        EXPECT_TRUE(found) << word.toStdString();
        return found.value_or(PdfWord{});
    }

    PrintForm form;
    QWidget owner;
};

// Types `measured` (one pair of texts per mark) into the calibration dialog
// when it opens, then presses `button`.
void answerCalibrationDialog(const std::vector<std::pair<const char*, const char*>>& measured,
                             int button, QString* caption = nullptr) {
    // The dialog blocks its caller, so this has to be called first: the timer fires once the
    // dialog's own event loop runs. The texts are captured by value because the caller's list is
    // gone by then; `caption` is only a copied pointer, and its target must live until the dialog
    // closes.
    QTimer::singleShot(0, [=] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        if (caption)
            *caption = dialog->windowTitle();
        auto* controls = dialog->findChild<platform::DialogControls*>();
        ASSERT_NE(controls, nullptr);
        // The controls of the marks have consecutive numbers, so mark i sits at the first number
        // plus i. `measured` is indexed without a check and needs an entry for each of the
        // kMarkCount marks.
        for (int i = 0; i < kMarkCount; ++i) {
            controls->control<QLineEdit>(kMeasuredLeft + i)->setText(measured[i].first);
            controls->control<QLineEdit>(kMeasuredTop + i)->setText(measured[i].second);
        }
        controls->control<QPushButton>(button)->click();
    });
}

TEST_F(PrintExtrasTest, CalibrationRoundTripCorrectsTheTextsOfThatPrinterOnly) {
    PrintForm::addField(0, 2000, 3000, "Kalibriert");
    // Printed before any correction is stored; the later positions are measured against it.
    const PdfWord plain = printedWord("plain.pdf", "Kalibriert");

    // Another printer's correction does not touch this one.
    {
        platform::ProfileFile settings(settingsFilePath());
        // Had these 2 mm been applied, the word would have moved by about 5.7 points, far more
        // than the 0.01 allowed below.
        writeCalibration(settings, "Laser im Flur", {{2 * kTwipsPerMm, 1}, {2 * kTwipsPerMm, 1}});
        ASSERT_TRUE(settings.save());
    }
    const PdfWord other = printedWord("other.pdf", "Kalibriert");
    EXPECT_NEAR(other.xMin, plain.xMin, 0.01);
    EXPECT_NEAR(other.yMin, plain.yMin, 0.01);

    // The sheet, printed on the PDF pseudo printer: its title and marks.
    const auto sheet = printCalibrationSheet(&owner, form.pdfNames("sheet.pdf"), nullptr);
    // The sheet is dereferenced from here on, so the test cannot go on without one.
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->device, platform::kPdfDevice);
    // The tolerance is in twips: 20 of them are one point, about a third of a millimetre.
    EXPECT_NEAR(sheet->paperWidth, 210 * kTwipsPerMm, 20);
    const auto sheetWords = pdfWords(out("sheet.pdf"));
    EXPECT_TRUE(findWord(sheetWords, "Kalibrierblatt"));
    EXPECT_TRUE(findWord(sheetWords, "PDF-Datei"));

    // The printer put every mark 1 mm to the right and 0,5 mm higher.
    QString caption;
    // In centimetres, from the left and from the top. The undisturbed places are 2,50, 10,50 and
    // 18,50 across and 2,50, 14,85 and 27,20 down. So 2,60 instead of 2,50 is 1 mm to the right,
    // and 2,45 instead of 2,50 is 0,5 mm higher.
    answerCalibrationDialog({{"2,60", "2,45"},
                             {"18,60", "2,45"},
                             {"10,60", "14,80"},
                             {"2,60", "27,15"},
                             {"18,60", "27,15"}},
                            kCalibrationSave, &caption);
    EXPECT_EQ(calibrationDialog(&owner, *sheet, Unit::cm), 1);
    EXPECT_EQ(caption, QString("Drucker kalibrieren: Druck in PDF-Datei"));
    EXPECT_TRUE(form.boxes.shown().empty());

    const PdfWord corrected = printedWord("corrected.pdf", "Kalibriert");
    // The correction moves against the error: 1 mm too far right becomes about -2.83 points in x,
    // and 0,5 mm too high about +1.42 in y, which grows downwards here. Both may be off by a tenth
    // of a millimetre.
    EXPECT_NEAR(corrected.xMin - plain.xMin, -1.0 * kPointsPerMm, 0.1 * kPointsPerMm);
    EXPECT_NEAR(corrected.yMin - plain.yMin, 0.5 * kPointsPerMm, 0.1 * kPointsPerMm);
}

TEST_F(PrintExtrasTest, CalibrationDialogAsksAboutAMistypedMarkAndKeepsNothingOnCancel) {
    // The dialog needs only the printer's name and the paper size, so a sheet made up by hand will
    // do and nothing is printed.
    const PrintedSheet sheet{"Tintenstrahler", 210 * kTwipsPerMm, 297 * kTwipsPerMm};
    // Only the third pair is off: 11,50 across where 10,50 is expected, a whole centimetre. The
    // others are exactly in place.
    const std::vector<std::pair<const char*, const char*>> mistyped = {{"2,50", "2,50"},
                                                                       {"18,50", "2,50"},
                                                                       {"11,50", "14,85"},
                                                                       {"2,50", "27,20"},
                                                                       {"18,50", "27,20"}};
    // "No" to saving anyway leaves the dialog open; cancel then.
    form.boxes.answer(platform::IDNO);
    answerCalibrationDialog(mistyped, kCalibrationSave);
    // Runs after the first timer has pressed the save button and the question was answered.
    // Without it the dialog would stay open and the call below would not return. Should the dialog
    // have closed already, there is nothing left to reject.
    QTimer::singleShot(50, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    EXPECT_EQ(calibrationDialog(&owner, sheet, Unit::cm), 0);
    ASSERT_EQ(form.boxes.shown().size(), 1u);
    // The message counts the marks from 1, so the entry at index 2 is "Marke 3".
    EXPECT_NE(form.boxes.last().text.find("Marke 3"), std::string::npos);
    // Neither the refused save nor the cancel may leave an entry for this printer.
    EXPECT_FALSE(readCalibration(platform::ProfileFile(settingsFilePath()), "Tintenstrahler"));

    // Letters where a number belongs.
    form.boxes.clear();
    // The places are all right this time; only the x in the first text is wrong. That gives a
    // message of its own and not the question about saving anyway.
    answerCalibrationDialog({{"2,5x", "2,50"},
                             {"18,50", "2,50"},
                             {"10,50", "14,85"},
                             {"2,50", "27,20"},
                             {"18,50", "27,20"}},
                            kCalibrationSave);
    QTimer::singleShot(50, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    EXPECT_EQ(calibrationDialog(&owner, sheet, Unit::cm), 0);
    ASSERT_EQ(form.boxes.shown().size(), 1u);
    // The escape is the Latin-1 byte of the sharp s, ended by the space after it.
    EXPECT_EQ(form.boxes.last().text, "Es mu\xDF eine Zahl eingegeben werden");
}

TEST_F(PrintExtrasTest, ProofPrintHasTheScanUnderTheTextsAtTheirPlaces) {
    Image* scan = loadScan(makeScan(form));
    ASSERT_NE(scan, nullptr);
    theForm.page(0).setImage(scan);
    PrintForm::addField(0, 2000, 3000, "Probe");
    // The normal print gives the reference position that the proof has to match.
    const PdfWord printed = printedWord("print.pdf", "Probe");

    proofPrint(&owner, form.pdfNames("proof.pdf"), 1, 1);
    // The form is shared between tests, so the scan is taken off the page before the first ASSERT
    // that could end this one early.
    theForm.page(0).setImage(nullptr);
    const auto proof = findWord(pdfWords(out("proof.pdf")), "Probe");
    ASSERT_TRUE(proof);
    EXPECT_NEAR(proof->xMin, printed.xMin, 0.5);
    EXPECT_NEAR(proof->yMin, printed.yMin, 0.5);
    EXPECT_TRUE(pdfInfo(out("proof.pdf"), "Title").startsWith("Probedruck: "));

    // page num type width height color comp bpc enc interp object ID x-ppi y-ppi
    const auto images = toolRows("pdfimages", {"-list", out("proof.pdf")});
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0][3], "1240");
    EXPECT_EQ(images[0][4], "1754");
    // The resolution follows from the size on the page: 1240 pixels across 210 mm are 150 per
    // inch. A scan placed smaller would show a higher figure, a stretched one a lower.
    EXPECT_EQ(images[0][12], "150"); // over the whole A4 page
    EXPECT_EQ(images[0][13], "150");
}

TEST_F(PrintExtrasTest, ExportedPdfHasSelectableTextWhereThePrintPutsIt) {
    Image* scan = loadScan(makeScan(form));
    ASSERT_NE(scan, nullptr);
    theForm.page(0).setImage(scan);
    // Another paper size on the second page makes the export set the size page by page.
    theForm.page(1).paper = NamedParameter(Unit::cm, 148, 210, "DINA5");
    struct Case {
        int page;
        std::int16_t left, top;
        const char* word;
        const char* face;
        int points;
    };
    // Each word occurs once, so a search by text finds the right field. The faces and sizes vary
    // because a wrong font or size shows in the right and bottom edges of a word, even when its
    // left edge is correct.
    const Case cases[] = {
        {0, 1440, 1440, "Sans", "Arial", 12},
        {0, 5000, 8000, "Serif", "Times New Roman", 9},
        {0, 700, 15000, "Mono", "Courier New", 20},
        {1, 1000, 2000, "Zweite", "Arial", 14},
        {1, 4000, 9000, "Seite", "Times New Roman", 11},
    };
    for (const Case& c : cases)
        PrintForm::addField(c.page, c.left, c.top, c.word, c.face, c.points);
    // The literal is split because a hexadecimal escape takes every digit that follows, and the e
    // after \xDF would be read as one. The tab lies between "mit" and "Tab", so both can be looked
    // up as words of their own.
    PrintForm::addField(0, 3000, 12000,
                        "Gr\xFC\xDF"
                        "e\tmit Tab");

    // Pages 1 to 2 in one copy. The second page goes into a file of its own, print-2.pdf, while
    // the export holds both pages in one.
    print(theForm, &owner, form.pdfNames("print.pdf"), 1, 1, 2);
    ASSERT_EQ(writeFormPdf(form.file("export.pdf")), 0);
    theForm.page(0).setImage(nullptr);

    const auto first = pdfWords(out("print.pdf"));
    const auto second = pdfWords(out("print-2.pdf"));
    const auto exported = pdfWords(out("export.pdf"));
    for (const QString word : {"Sans", "Serif", "Mono", "Grüße", "mit", "Tab", "Zweite", "Seite"}) {
        SCOPED_TRACE(word.toStdString());
        // The words of both form pages are in one list, so each is looked for on the first printed
        // page and then on the second. "Grüße" is found only if the Latin-1 text of the field was
        // written with the right characters.
        auto printed = findWord(first, word);
        if (!printed)
            printed = findWord(second, word);
        const auto found = findWord(exported, word);
        ASSERT_TRUE(printed && found);
        EXPECT_NEAR(found->xMin, printed->xMin, 0.5);
        EXPECT_NEAR(found->yMin, printed->yMin, 0.5);
        // The right and lower edges depend on the widths and height of the font, so they show that
        // the export uses the same face and size as the print.
        EXPECT_NEAR(found->xMax, printed->xMax, 0.5);
        EXPECT_NEAR(found->yMax, printed->yMax, 0.5);
    }

    const QString pages = runTool("pdfinfo", {"-f", "1", "-l", "2", out("export.pdf")});
    // A4 is 595.28 x 841.89 points. The pattern leaves the last digits open, so values rounded to
    // a tenth, 595.3 and 841.9, match too.
    EXPECT_TRUE(
        pages.contains(QRegularExpression("Page +1 size: +595\\.[23]\\d* x 841\\.[89]\\d* pts")))
        << pages.toStdString();
    // A5 is 148 x 210 mm, which makes 419.53 x 595.28 points.
    EXPECT_TRUE(
        pages.contains(QRegularExpression("Page +2 size: +419\\.[56]\\d* x 595\\.[23]\\d* pts")))
        << pages.toStdString();
    EXPECT_EQ(pdfInfo(out("export.pdf"), "Pages"), "2");

    // name type encoding emb sub uni object ID
    const auto fonts = toolRows("pdffonts", {out("export.pdf")});
    // Six fields on two pages in several sizes, but three faces: each may be in the file only
    // once.
    ASSERT_EQ(fonts.size(), 3u);
    for (const QStringList& font : fonts) {
        SCOPED_TRACE(font.join(' ').toStdString());
        EXPECT_EQ(font[1], "TrueType");
        // Counted from the end, where five words follow the encoding, because the last heading,
        // object ID, covers two numbers. The number of words in the encoding then does not matter.
        EXPECT_EQ(font[font.size() - 5], "yes"); // embedded
    }

    const auto images = toolRows("pdfimages", {"-list", out("export.pdf")});
    ASSERT_EQ(images.size(), 1u);
    // The only image belongs to page 1; the second page has no scan and must not get one.
    EXPECT_EQ(images[0][0], "1");
    EXPECT_EQ(images[0][3], "1240");
    EXPECT_EQ(images[0][4], "1754");
    // The scan comes with a colour table of greys, yet the export has to store it as plain grey
    // with 8 bits.
    EXPECT_EQ(images[0][5], "gray");
    EXPECT_EQ(images[0][7], "8");
    EXPECT_EQ(images[0][12], "150");
}

TEST_F(PrintExtrasTest, ExportCodesBlackAndWhiteScansAsCcittGroup4WithoutLoss) {
    // Both colour tables a black-and-white BMP can have.
    const QString white = out("bw.bmp");
    // Rectangle, large circle and lettering give rows with long, short and gradually changing
    // runs, which Group 4 codes in different ways.
    runTool("convert", {"-size",
                        "1240x1754",
                        "xc:white",
                        "-fill",
                        "black",
                        "-draw",
                        "rectangle 100,100 600,160",
                        "-draw",
                        "circle 620,877 620,1400",
                        "-pointsize",
                        "60",
                        "-annotate",
                        "+150+1600",
                        "Schwarz auf Weiss",
                        "-monochrome",
                        "-compress",
                        "none",
                        "-units",
                        "PixelsPerInch",
                        "-density",
                        "150",
                        "BMP3:" + white});
    const QString inverted = out("bw-negated.bmp");
    runTool("convert", {white, "-negate", "-monochrome", "BMP3:" + inverted});
    // Each file is compared with itself after the way through the PDF, so black and white swapped
    // for either colour table would show as a difference in every pixel.
    for (const QString& scanFile : {white, inverted}) {
        SCOPED_TRACE(scanFile.toStdString());
        Image* scan = loadScan(scanFile.toStdString());
        ASSERT_NE(scan, nullptr);
        theForm.page(0).setImage(scan);
        ASSERT_EQ(writeFormPdf(form.file("bw.pdf")), 0);
        theForm.page(0).setImage(nullptr);

        const auto images = toolRows("pdfimages", {"-list", out("bw.pdf")});
        ASSERT_EQ(images.size(), 1u);
        EXPECT_EQ(images[0][7], "1");
        // One bit per pixel alone would not prove the coding, so the filter is checked by name as
        // well.
        EXPECT_EQ(images[0][8], "ccitt");
        runTool("pdfimages", {"-png", out("bw.pdf"), out("bw-back")});
        // The AE metric counts the pixels that differ. compare prints it on the error output,
        // hence the shell that joins both streams; null: throws the difference image away.
        const QString difference =
            runTool("sh", {"-c", "compare -metric AE '" + scanFile + "' '" +
                                     out("bw-back-000.png") + "' null: 2>&1"});
        EXPECT_EQ(difference.trimmed(), "0");
    }
}

// The page descriptions of a PDF: every stream of nothing but Flate data,
// inflated.
std::vector<std::string> contentStreams(const QByteArray& pdf) {
    std::vector<std::string> streams;
    // Matches a dictionary with nothing but these two entries in this order and spacing. Streams
    // that need further entries, as images do, are left out.
    static const QRegularExpression head(R"(<</Filter /FlateDecode /Length (\d+) >>\nstream\n)");
    std::unique_ptr<libdeflate_decompressor, decltype(&libdeflate_free_decompressor)> inflater(
        libdeflate_alloc_decompressor(), &libdeflate_free_decompressor);
    // Latin-1 turns each byte into exactly one character, so the offsets of a match are also byte
    // offsets in `pdf`. Decoding as UTF-8 would shift them behind the first binary data.
    for (auto it = head.globalMatch(QString::fromLatin1(pdf)); it.hasNext();) {
        const auto m = it.next();
        const QByteArray data = pdf.mid(m.capturedEnd(), m.captured(1).toInt());
        // Room for 1 MiB of text. A stream that inflates to more, or is damaged, is not added to
        // the result, so callers should check how many they got.
        std::string text(1 << 20, '\0');
        std::size_t size = 0;
        if (libdeflate_zlib_decompress(inflater.get(), data.constData(),
                                       static_cast<std::size_t>(data.size()), text.data(),
                                       text.size(), &size) == LIBDEFLATE_SUCCESS)
            streams.push_back(text.substr(0, size));
    }
    return streams;
}

// A German desktop makes printf write decimal commas; a PDF reader takes
// only the point, and with a comma it finds another page size and no text.
TEST_F(PrintExtrasTest, ExportOnAGermanDesktopWritesItsNumbersWithThePoint) {
    GermanLocale german;
    ZV_EXPECT_GERMAN_LOCALE(german);
    // 1275 twips divided by 20 are 63.75 points, a value that cannot be written without a decimal
    // sign.
    PrintForm::addField(0, 1275, 1275, "Wort", "Arial", 12); // 63,75 pt from the top left
    ASSERT_EQ(writeFormPdf(form.file("de.pdf")), 0);

    QFile file(out("de.pdf"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    // An A4 page of 11906 x 16838 twips.
    EXPECT_TRUE(pdf.contains("/MediaBox [0 0 595.3 841.9]"));
    const std::vector<std::string> streams = contentStreams(pdf);
    // One page with a text has one description; the count is checked before streams[0] is used.
    ASSERT_EQ(streams.size(), 1u);
    // Only the x value is fixed; y may be any number as long as its decimals follow a point.
    static const QRegularExpression placed(R"(rg 1 0 0 1 63\.75 [0-9]+(\.[0-9]+)? Tm \(Wort\) Tj)");
    EXPECT_TRUE(placed.match(QString::fromStdString(streams[0])).hasMatch()) << streams[0];
    // The one text on the page has no comma of its own, so any comma found would come from a
    // number.
    EXPECT_EQ(streams[0].find(','), std::string::npos) << streams[0];

    const QString size = pdfInfo(out("de.pdf"), "Page size");
    // Here it is pdfinfo that writes the numbers, and it may follow the locale, so either sign is
    // accepted.
    EXPECT_TRUE(size.contains(QRegularExpression("^595[.,]3 x 841[.,]9 pts")))
        << size.toStdString();
    const auto word = findWord(pdfWords(out("de.pdf")), "Wort");
    ASSERT_TRUE(word);
    EXPECT_NEAR(word->xMin, 63.75, 0.5);
}

TEST_F(PrintExtrasTest, ExportTellsWhenThereIsNothingAndOffersTheDataFilesName) {
    // Nothing to export gives 124 instead of 0, and no empty file is left behind.
    EXPECT_EQ(writeFormPdf(form.file("empty.pdf")), 124);
    EXPECT_FALSE(QFileInfo::exists(out("empty.pdf")));
    EXPECT_FALSE(printCommandEnabled(kCmdExportPdf).value());
    EXPECT_FALSE(printCommandEnabled(kCmdProofPrint).value());
    // One field on any page is enough, here on the fourth, counted from 0.
    PrintForm::addField(3, 100, 100, "x");
    EXPECT_TRUE(printCommandEnabled(kCmdExportPdf).value());
    // An empty optional is not the same as false: for a command that is not its own, the function
    // gives no answer at all.
    EXPECT_FALSE(printCommandEnabled(kCmdPrint).has_value());

    // The data file's name goes before the form's; the form's is used only without a data file,
    // and a fixed name when both are missing. The folder is kept and the extension replaced.
    EXPECT_EQ(offeredPdfName("/home/a/daten/meier.dat", "/home/a/form/steuer.frm"),
              "/home/a/daten/meier.pdf");
    EXPECT_EQ(offeredPdfName("", "/home/a/form/steuer.frm"), "/home/a/form/steuer.pdf");
    // The dot belongs to the folder a.b, not to an extension, so .pdf is added to the whole path.
    EXPECT_EQ(offeredPdfName("/home/a.b/meier", ""), "/home/a.b/meier.pdf");
    EXPECT_EQ(offeredPdfName("", ""), "formular.pdf");
}

// A page's DIB whose header states sizes no picture can have is refused
// before any row is measured, whatever the bytes behind it.
TEST(ScanPixels, RefusesHeadersWhoseRowsOrHeightLeaveTheIntRange) {
    struct Case {
        std::int32_t width;
        std::int32_t height;
        std::uint16_t bits;
        bool read;
    };
    // The products matter here. 0x0AAAAAAB x 24 is 4294967304, which is 2^32 + 8, so 32-bit
    // arithmetic would keep just 8 bits and the row would seem to fit. INT32_MAX / 8 stays in
    // range but asks for about 268 million bytes. INT32_MIN has no positive counterpart, so it
    // cannot be turned into a number of rows.
    const Case cases[] = {
        {4, 2, 24, true},             // a small picture is read
        {4, -2, 8, true},             // top-down rows too
        {INT32_MAX, 1, 24, false},    // the 32-bit stride wraps to a few bytes
        {0x0AAAAAAB, 1, 24, false},   // width x 24 just past 2^31
        {INT32_MAX / 8, 1, 8, false}, // a row longer than the file
        {4, INT32_MIN, 8, false},     // a height without a size
    };
    for (const Case& c : cases) {
        BitmapInfoHeader header;
        header.biSize = BitmapInfoHeader::kSize;
        header.biWidth = c.width;
        header.biHeight = c.height;
        header.biPlanes = 1;
        header.biBitCount = c.bits;
        // Header, 256 colour entries of 4 bytes and 64 bytes of pixels. That is plenty for the two
        // good pictures: 4 pixels of 24 bits make 12 bytes a row, 24 for both rows, and with 8
        // bits it is 8 bytes.
        std::vector<std::uint8_t> dib(BitmapInfoHeader::kSize + 256 * 4 + 64, 0);
        header.store(dib.data());
        const auto pixels = dibPixels(dib.data(), static_cast<std::uint32_t>(dib.size()));
        EXPECT_EQ(pixels.has_value(), c.read) << c.width << " x " << c.height;
        if (pixels) {
            // The height given back must be positive for the top-down picture too; -2 carried
            // through would turn into a huge size here.
            EXPECT_EQ(pixels->rows.size(), static_cast<std::size_t>(pixels->rowBytes()) *
                                               static_cast<std::size_t>(pixels->height));
        }
    }
}

} // namespace
