// The compose-form dialog driven as a user drives it: the template's
// controls, typing sizes and leaving the fields, units, the range check at
// OK, pages and pictures, the named formats, and the enabling rules.
#include "compose_support.h"
#include "scanimage.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "ansi_text.h"
#include "dialog_resource.h"
#include "image.h"
#include "paper_numbers.h"
#include "read_file.h"
#include "units.h"

using namespace zorvan;

namespace {

using platform::filepart::fileList;
using platform::filepart::fileName;

const std::string kNotANumberText = "Es mu\xdf eine Zahl eingegeben werden";

class BitmapLoad : public ComposeFixture {};

} // namespace

TEST_F(BitmapLoad, EveryControlOfTheTemplateStandsAtItsPlace) {
    openDialog();
    const platform::DialogTemplate* bitmapLoad = programDialog("BitmapLoad");
    ASSERT_NE(bitmapLoad, nullptr);
    const platform::DialogBaseUnits units = dialog->controls().baseUnits();
    EXPECT_EQ(dialog->size(), QSize(346 * units.averageWidth / 4, 200 * units.height / 8));
    EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8("Formular zusammenstellen"));
    for (const platform::DialogControl& control : bitmapLoad->controls) {
        if (control.id == -1)
            continue;
        const QWidget* widget = dialog->controls().control(control.id);
        ASSERT_NE(widget, nullptr) << control.id;
        const QRect place = dialog->controls().pixelRect(control.rect);
        EXPECT_EQ(widget->pos(), place.topLeft()) << control.id;
        EXPECT_EQ(widget->width(), place.width()) << control.id;
    }
    EXPECT_EQ(ui.control<QAbstractButton>(kInsertImage)->text(),
              QString::fromUtf8("Bild einfügen"));
    EXPECT_TRUE(dialog->controls().control(platform::filepart::help)->isVisible());
    // The page list: ten pages without pictures, the first selected.
    const QStringList pages = ui.entries(kPageList);
    ASSERT_EQ(pages.size(), 10);
    EXPECT_EQ(pages.front(), "1: ohne Bild");
    EXPECT_EQ(pages.back(), "10: ohne Bild");
    EXPECT_EQ(ui.selected(kPageList), 0);
    EXPECT_EQ(ui.entries(kUnitBox), (QStringList{"cm", "zoll"}));
    EXPECT_EQ(ui.entries(kSizeBox), (QStringList{"DINA4"}));
    EXPECT_EQ(ui.text(kSizeBox), "DINA4");
    EXPECT_EQ(ui.text(kWidthField), "21");
    EXPECT_EQ(ui.text(kHeightField), "29,5");
    // The file part: bitmaps of the images directory, its subdirectories.
    EXPECT_EQ(ui.entries(fileList), (QStringList{"im1.bmp", "im4.bmp", "im8.bmp", "netpbm24.bmp",
                                                 "netpbm8.bmp", "notiz.bmp"}));
    EXPECT_EQ(ui.entries(platform::filepart::directoryList), (QStringList{"..", "alt"}));
    EXPECT_EQ(ui.entries(platform::filepart::fileTypes),
              (QStringList{"Bilder (*.bmp *.pcx *.png *.jpg *.jpeg *.tif *.tiff *.pdf)",
                           "Bitmap (*.bmp)", "Alle (*.*)"}));
    EXPECT_EQ(dialog->directory(), images);
    EXPECT_EQ(ui.entries(platform::filepart::drives).front(), QDir::homePath());
    // Nothing to insert yet, nothing typed; the current format is DINA4.
    EXPECT_FALSE(ui.enabled(kInsertImage));
    EXPECT_TRUE(ui.enabled(kDeleteImage));
    EXPECT_FALSE(ui.enabled(kAddSize));
    EXPECT_TRUE(ui.enabled(kRemoveSize));
    EXPECT_TRUE(ui.enabled(kOverwriteSize));
    EXPECT_EQ(composeState().dialogFlags, sizeSelected);
}

TEST_F(BitmapLoad, ANumberLeftIsShownAsTakenOrRefused) {
    struct Case {
        const char* typed;
        const char* shown; // null: refused with kMsgEnterNumber
        unsigned short width;
    };
    const Case cases[] = {
        {"21", "21", 210},      {"21,0", "21", 210},   {"21,5", "21,5", 215},
        {" 2 1 ", "21", 210},   {"21,05", nullptr, 0}, {"21.5", nullptr, 0},
        {"", nullptr, 0},       {"-5", nullptr, 0},    {"6553,5", "6553,5", 65535},
        {"6553,6", nullptr, 0}, {"99999", nullptr, 0}, {"21,", "21", 210},
    };
    openDialog();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        boxes.clear();
        composeState().workPages[0].paper.width = 999;
        composeState().shownFormat.width = 999;
        ui.type(kWidthField, c.typed);
        ui.tab();
        if (c.shown != nullptr) {
            EXPECT_TRUE(boxes.shown().empty());
            EXPECT_EQ(ui.text(kWidthField), c.shown);
            EXPECT_EQ(composeState().workPages[0].paper.width, c.width);
            EXPECT_EQ(ui.focus(), dialog->controls().control(kHeightField));
        } else {
            EXPECT_EQ(messages(), std::vector<std::string>{kNotANumberText});
            EXPECT_EQ(boxes.last().icon, platform::BoxIcon::Exclamation);
            EXPECT_EQ(composeState().workPages[0].paper.width, 999);
            EXPECT_EQ(ui.focus(), dialog->controls().control(kWidthField));
            EXPECT_TRUE(composeState().checkArmed); // the field has the focus again
        }
    }
}

TEST_F(BitmapLoad, AMatchingSizeSelectsItsNameAndAnyOtherIsFreelyDefined) {
    openDialog();
    ui.type(kHeightField, "25");
    ui.tab();
    EXPECT_EQ(ui.text(kSizeBox), QString::fromUtf8("Frei definiert"));
    EXPECT_EQ(paperFormats().actual, &paperFormats().freeDefined);
    EXPECT_EQ(paperFormats().freeDefined.height, 250);
    EXPECT_FALSE(ui.enabled(kRemoveSize));
    EXPECT_FALSE(ui.enabled(kOverwriteSize));
    ui.type(kHeightField, "29,5");
    ui.tab();
    EXPECT_EQ(ui.text(kSizeBox), "DINA4");
    EXPECT_EQ(paperFormats().actual, paperFormats().list.front().get());
    EXPECT_TRUE(ui.enabled(kRemoveSize));
}

TEST_F(BitmapLoad, AnotherUnitKeepsTheDigits) {
    openDialog();
    ui.step(kUnitBox); // cm to zoll
    EXPECT_EQ(ui.text(kUnitBox), "zoll");
    EXPECT_EQ(ui.text(kWidthField), "21");
    EXPECT_EQ(ui.text(kHeightField), "29,50");
    EXPECT_EQ(composeState().workPages[0].paper, NamedParameter(Unit::inch, 2100, 2950, "DINA4"));
    EXPECT_EQ(composeState().workPages[0].paper.unit, Unit::inch);
    ui.step(kUnitBox, false); // and back
    EXPECT_EQ(ui.text(kWidthField), "21");
    EXPECT_EQ(ui.text(kHeightField), "29,5");
    EXPECT_EQ(composeState().workPages[0].paper.unit, Unit::cm);
    EXPECT_EQ(ui.text(kSizeBox), "DINA4");

    ui.step(kUnitBox);
    ui.type(kWidthField, "8,55");
    ui.tab();
    ui.step(kUnitBox, false);
    EXPECT_EQ(ui.text(kWidthField), "8,5");
    EXPECT_EQ(composeState().workPages[0].paper.width, 85);
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(BitmapLoad, OkChecksTheRangeOfTheShownPage) {
    struct Case {
        bool inch;
        const char* width;
        const char* height;
        int field;           // where the focus goes
        const char* message; // null: accepted
    };
    const Case cases[] = {
        {false, "4,9", "29,5", kWidthField, "Mindestweite eines Formulars:\n\t5 cm"},
        {false, "50,1", "29,5", kWidthField, "Maximalma\xdf eines Formulars:\n\t50 cm"},
        {false, "21", "60", kHeightField, "Maximalma\xdf eines Formulars:\n\t50 cm"},
        {false, "21", "1", 0, nullptr},
        {false, "5", "50", 0, nullptr},
        {true, "1,99", "11", kWidthField, "Mindestweite eines Formulars:\n\t2 zoll"},
        {true, "8,5", "22,01", kHeightField, "Maximalma\xdf eines Formulars:\n\t22 zoll"},
        {true, "22", "0", 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.width) + " x " + c.height);
        // The format last shown is the next new form's: start from DINA4.
        useMeasures("DINA4 210 295 cm\n");
        openDialog();
        if (c.inch)
            ui.step(kUnitBox);
        ui.type(kWidthField, c.width);
        ui.type(kHeightField, c.height);
        boxes.clear();
        ui.click(platform::filepart::ok);
        if (c.message == nullptr) {
            EXPECT_EQ(messages(), std::vector<std::string>{});
            EXPECT_FALSE(dialog->isVisible());
            EXPECT_EQ(dialog->result(), 1);
        } else {
            EXPECT_EQ(messages(), std::vector<std::string>{c.message});
            EXPECT_TRUE(dialog->isVisible());
            EXPECT_EQ(ui.focus(), dialog->controls().control(c.field));
        }
        dialog.reset();
    }
}

TEST_F(BitmapLoad, ABadNumberLeftForAButtonWaitsForTheButtonsOwnCheck) {
    openDialog();
    ui.type(kWidthField, "2x");
    ui.click(kDeleteImage); // a button takes the focus: no message now
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_TRUE(composeState().checkArmed);
    ui.click(platform::filepart::ok); // OK checks the field itself
    EXPECT_EQ(messages(), std::vector<std::string>{kNotANumberText});
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(ui.focus(), dialog->controls().control(kWidthField));
    // Leaving it for a list shows the message at once.
    boxes.clear();
    ui.pickPage(4);
    EXPECT_EQ(messages(), std::vector<std::string>{kNotANumberText});
    EXPECT_EQ(ui.focus(), dialog->controls().control(kWidthField));
}

TEST_F(BitmapLoad, APageLeftKeepsItsSizeAndTheRangeCheckIsTheShownPagesOnly) {
    openDialog();
    ui.type(kWidthField, "60");
    ui.pickPage(1);
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(composeState().workPages[0].paper.width, 600);
    EXPECT_EQ(ui.text(kWidthField), "21");
    ui.click(platform::filepart::ok);
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(dialog->result(), 1);
}

TEST_F(BitmapLoad, InsertingMovesToTheNextPageWithTheSameValues) {
    openDialog();
    ui.pickPage(2);
    ui.type(kWidthField, "20");
    ui.pickFile("im8.bmp");
    EXPECT_EQ(ui.text(fileName), "im8.bmp");
    EXPECT_EQ(composeState().pendingPath, images + "/im8.bmp");
    EXPECT_EQ(composeState().dialogFlags & bitmapReady, bitmapReady);
    EXPECT_TRUE(ui.enabled(kInsertImage));
    ui.click(kInsertImage);

    EXPECT_EQ(ui.entries(kPageList)[2], "3: im8.bmp");
    EXPECT_EQ(ui.selected(kPageList), 3);
    EXPECT_EQ(composeState().currentPage, 3);
    EXPECT_EQ(ui.selected(fileList), -1);
    EXPECT_FALSE(ui.enabled(kInsertImage));
    ASSERT_NE(composeState().workPages[2](), nullptr);
    EXPECT_FALSE(composeState().workPages[2]()->complete()); // only its header is read
    EXPECT_STREQ(composeState().workPages[2].getImageName(), "im8.bmp");
    EXPECT_EQ(composeState().imagePaths[2], images + "/im8.bmp");
    EXPECT_EQ(composeState().workPages[2].paper.width, 200);
    // Page 4 shows page 3's values, and takes them when it is left.
    EXPECT_EQ(ui.text(kWidthField), "20");
    EXPECT_EQ(composeState().workPages[3].paper.width, 210);
    ui.pickPage(4);
    EXPECT_EQ(composeState().workPages[3].paper.width, 200);
    EXPECT_EQ(ui.text(kWidthField), "21");
}

TEST_F(BitmapLoad, TheTenthPageStaysSelectedAfterInserting) {
    openDialog();
    ui.pickPage(9);
    ui.pickFile("im1.bmp");
    ui.click(kInsertImage);
    EXPECT_EQ(composeState().currentPage, 9);
    EXPECT_EQ(ui.selected(kPageList), 9);
    EXPECT_EQ(ui.entries(kPageList)[9], "10: im1.bmp");
    // Inserting again replaces the picture of the tenth page.
    ui.pickFile("im4.bmp");
    ui.click(kInsertImage);
    EXPECT_EQ(ui.entries(kPageList)[9], "10: im4.bmp");
    EXPECT_EQ(composeState().imagePaths[9], images + "/im4.bmp");
}

TEST_F(BitmapLoad, APdfOfThreePagesOnPageEightFillsPagesEightToTen) {
    std::filesystem::copy_file(std::string(ZV_TEST_DATA_DIR) + "/scans/pdf3pages.pdf",
                               images + "/scan.pdf");
    openDialog();
    ui.pickPage(7);
    ui.pickFile("scan.pdf");
    ASSERT_TRUE(ui.enabled(kInsertImage));
    ui.click(kInsertImage);
    for (int i = 7; i < 10; ++i) {
        EXPECT_EQ(ui.entries(kPageList)[i], QString("%1: scan.pdf").arg(i + 1));
        const auto* scan = dynamic_cast<const ScanImage*>(composeState().workPages[i]());
        ASSERT_NE(scan, nullptr) << "page " << i + 1;
        EXPECT_EQ(scan->header().page, i - 7);
        EXPECT_EQ(composeState().imagePaths[i], images + "/scan.pdf");
    }
    EXPECT_EQ(composeState().workPages[6](), nullptr);
    EXPECT_EQ(composeState().currentPage, 9);
    EXPECT_EQ(ui.selected(kPageList), 9);

    // On page ten only its first page goes in.
    ui.pickFile("scan.pdf");
    ui.click(kInsertImage);
    EXPECT_EQ(dynamic_cast<const ScanImage*>(composeState().workPages[9]())->header().page, 0);
}

// Why a file gives no picture: a table of files written by ImageMagick
// and netpbm, and of files that are none.
TEST_F(BitmapLoad, AFileThatIsNoPictureSaysWhyWhenItIsChosen) {
    const std::string scans = std::string(ZV_TEST_DATA_DIR) + "/scans/";
    for (const char* kind : {"jpg", "tif", "pdf"})
        std::filesystem::copy_file(scans + "damaged." + kind, images + "/kaputt." + kind);
    dir.writeText("bilder/leer.png", "");
    // A bitmap with the 124-byte header of later Windows versions.
    std::string v5 = readFile(images + "/im8.bmp");
    v5[14] = 124;
    dir.writeText("bilder/v5.bmp", v5);
    const std::string cannot = " kann nicht als Bild gelesen werden:\n";
    const std::string damaged =
        "-Datei ist besch\xe4"
        "digt oder in einer Form gespeichert, die nicht gelesen werden kann.";
    const struct {
        const char* file;
        std::string reason;
    } cases[] = {
        {"kaputt.jpg", "Die JPEG" + damaged},
        {"kaputt.tif", "Die TIFF" + damaged},
        {"kaputt.pdf", "Die PDF" + damaged},
        {"leer.png", "Sie ist leer."},
        {"v5.bmp",
         "Ihr Bitmap-Kopf hat 124 Bytes; gelesen werden Bitmaps mit dem Kopf von 40 Bytes."},
    };
    openDialog();
    for (const auto& c : cases) {
        boxes.clear();
        ui.pickFile(c.file);
        EXPECT_FALSE(ui.enabled(kInsertImage)) << c.file;
        ASSERT_EQ(boxes.shown().size(), 1u) << c.file;
        EXPECT_EQ(boxes.last().text, "Die Datei " + images + "/" + c.file + cannot + c.reason);
        // Chosen again, or its name left, it is not reported twice.
        ui.type(fileName, c.file);
        ui.tab();
        EXPECT_EQ(boxes.shown().size(), 1u) << c.file;
    }
    // A pattern or a directory typed into the name field is no file.
    boxes.clear();
    for (const char* typed : {"*.png", "alt"}) {
        ui.type(fileName, typed);
        ui.tab();
    }
    EXPECT_TRUE(boxes.shown().empty());
}

// A file of several pictures that lost pages since it was chosen: the pages
// it still fills get their pictures, the user learns which page failed, and
// the selection stops after the last page filled.
TEST_F(BitmapLoad, AFileThatFailsPartWayKeepsTheSelectionAfterTheLastPageFilled) {
    const std::string scans = std::string(ZV_TEST_DATA_DIR) + "/scans/";
    std::filesystem::copy_file(scans + "pdf3pages.pdf", images + "/scan.pdf");
    openDialog();
    ui.pickPage(2);
    ui.pickFile("scan.pdf");
    ASSERT_TRUE(ui.enabled(kInsertImage));
    std::filesystem::copy_file(scans + "pdfjpeg.pdf", images + "/scan.pdf",
                               std::filesystem::copy_options::overwrite_existing);
    ui.click(kInsertImage);
    ASSERT_NE(composeState().workPages[2](), nullptr);
    EXPECT_EQ(composeState().workPages[3](), nullptr);
    EXPECT_EQ(composeState().workPages[4](), nullptr);
    EXPECT_EQ(ui.entries(kPageList)[2], "3: scan.pdf");
    EXPECT_EQ(ui.entries(kPageList)[3], "4: ohne Bild");
    EXPECT_EQ(composeState().currentPage, 3);
    EXPECT_EQ(ui.selected(kPageList), 3);
    EXPECT_EQ(messages(), std::vector<std::string>{"Seite 2 der Datei " + images +
                                                   "/scan.pdf kann nicht als Bild gelesen "
                                                   "werden:\nDie PDF-Datei hat keine Seite 2."});
}

TEST_F(BitmapLoad, AScanOfANamedFormatShowsThatFormatForItsPage) {
    useMeasures("A5 148 210 cm\nDINA4 210 295 cm\n");
    // PNGs at 100 dpi: 583 x 827 pixels are 148,1 x 210,1 mm, within 2 mm of
    // A5; 700 x 827 pixels (177,8 mm wide) fit no format and give their page
    // their own size.
    const auto writeScan = [&](const char* name, int width) {
        QImage scan(width, 827, QImage::Format_Grayscale8);
        scan.fill(255);
        scan.setDotsPerMeterX(3937);
        scan.setDotsPerMeterY(3937);
        ASSERT_TRUE(scan.save(QString::fromStdString(images + "/" + name), "PNG"));
    };
    writeScan("a5.png", 583);
    writeScan("breit.png", 700);
    openDialog();
    ui.pickPage(1);
    ui.pickFile("breit.png");
    ui.click(kInsertImage);
    EXPECT_EQ(composeState().workPages[1].paper,
              NamedParameter(Unit::cm, 178, 210, "Frei definiert"));
    EXPECT_EQ(ui.text(kSizeBox), "Frei definiert");

    ui.pickPage(2);
    ui.pickFile("a5.png");
    ui.click(kInsertImage);
    EXPECT_EQ(composeState().workPages[2].paper, NamedParameter(Unit::cm, 148, 210, "A5"));
    EXPECT_EQ(ui.text(kSizeBox), "A5");
    EXPECT_EQ(ui.text(kWidthField), "14,8");
    // The next page shows the values carried on, as after any insertion.
    EXPECT_EQ(composeState().currentPage, 3);
    ui.pickPage(5);
    EXPECT_EQ(composeState().workPages[3].paper, NamedParameter(Unit::cm, 148, 210, "A5"));
}

// An A4 page scanned at 300 dpi, as ImageMagick writes it: 2480 x 3508
// pixels, 209,97 x 297,01 mm. Its page is never squeezed onto a shorter
// format: it takes the named format it fits within 2 mm, else its own size.
// A measures file of the user's that says 29,5 cm keeps what it says, and
// the scan, 2,01 mm longer, is not squeezed onto it.
TEST_F(BitmapLoad, AnA4ScanAt300DpiKeepsItsTrueSize) {
    const std::string scan = images + "/a4.png";
    QProcess convert;
    convert.start("convert", {"-size", "2480x3508", "xc:white", "-fill", "black", "-draw",
                              "rectangle 100,2950 2380,2955", "-type", "Grayscale", "-units",
                              "PixelsPerInch", "-density", "300", QString::fromStdString(scan)});
    ASSERT_TRUE(convert.waitForFinished(60000));
    ASSERT_EQ(convert.exitCode(), 0) << convert.readAllStandardError().toStdString();
    struct Case {
        const char* measures; // null: no measures file, the built-in default
        NamedParameter paper;
        const char* shown;
    };
    const Case cases[] = {
        {nullptr, NamedParameter(Unit::cm, 210, 297, "DINA4"), "DINA4"},
        {"Letter 850 1100 inch\nDINA5 148 210 cm\n",
         NamedParameter(Unit::cm, 210, 297, "Frei definiert"), "Frei definiert"},
        {"DINA4 210 295 cm\n", NamedParameter(Unit::cm, 210, 297, "Frei definiert"),
         "Frei definiert"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.measures ? c.measures : "(no measures file)");
        useMeasures(c.measures);
        openDialog();
        ui.pickPage(0);
        ui.pickFile("a4.png");
        ui.click(kInsertImage);
        EXPECT_EQ(composeState().workPages[0].paper, c.paper);
        EXPECT_EQ(composeState().workPages[0].paper.unit, Unit::cm);
        EXPECT_EQ(ui.text(kSizeBox), c.shown);
        EXPECT_EQ(sizeToTwips(composeState().workPages[0].paper.unit,
                              composeState().workPages[0].paper.height),
                  16838);
        const auto entry =
            std::find_if(paperFormats().list.begin(), paperFormats().list.end(),
                         [](const auto& e) { return e->name == std::string("DINA4"); });
        if (entry != paperFormats().list.end()) {
            EXPECT_EQ((*entry)->height, c.measures ? 295 : 297); // the list keeps what it says
        }
        dialog.reset();
        freshComposeState();
    }
}

TEST_F(BitmapLoad, OnlyARecognisedBitmapCanBeInserted) {
    openDialog();
    ui.pickFile("notiz.bmp");
    EXPECT_FALSE(ui.enabled(kInsertImage));
    EXPECT_TRUE(composeState().pendingPath.empty());
    ui.pickFile("netpbm24.bmp");
    EXPECT_TRUE(ui.enabled(kInsertImage));
    // A name typed into the name field is checked when the field is left.
    ui.type(fileName, "fehlt.bmp");
    ui.tab();
    EXPECT_FALSE(ui.enabled(kInsertImage));
    ui.type(fileName, "im4.bmp");
    ui.tab();
    EXPECT_TRUE(ui.enabled(kInsertImage));
    EXPECT_EQ(composeState().pendingPath, images + "/im4.bmp");
    // Each file that is no picture was reported once, with the reason.
    const std::string cannot = " kann nicht als Bild gelesen werden:\n";
    EXPECT_EQ(messages(), (std::vector<std::string>{
                              "Die Datei " + images + "/notiz.bmp" + cannot +
                                  "Sie ist kein Bild der Arten BMP, PCX, PNG, JPEG, TIFF oder PDF.",
                              "Die Datei " + images + "/fehlt.bmp" + cannot +
                                  "Sie kann nicht ge\xf6"
                                  "ffnet werden (" +
                                  platform::hostNameForText(std::strerror(ENOENT)) + ")."}));
    for (const auto& box : boxes.shown())
        EXPECT_EQ(box.icon, platform::BoxIcon::Exclamation);
    // A double click in the file list does not end the dialog.
    auto* files = ui.control<QListWidget>(fileList);
    QTest::mouseDClick(files->viewport(), Qt::LeftButton, {},
                       files->visualItemRect(files->item(0)).center());
    QApplication::processEvents();
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(BitmapLoad, DeletingAPictureLeavesThePageWithout) {
    openDialog();
    ui.pickFile("im8.bmp");
    ui.click(kInsertImage);
    ui.pickPage(0);
    ui.click(kDeleteImage);
    EXPECT_EQ(composeState().workPages[0](), nullptr);
    EXPECT_STREQ(composeState().workPages[0].getImageName(), "");
    EXPECT_TRUE(composeState().imagePaths[0].empty());
    EXPECT_EQ(ui.entries(kPageList)[0], "1: ohne Bild");
    EXPECT_EQ(ui.selected(kPageList), 0);
}

TEST_F(BitmapLoad, PlusAddsTheTypedNameWithTheShownSize) {
    openDialog();
    ui.type(kSizeBox, "Brief");
    EXPECT_TRUE(ui.enabled(kAddSize));
    ui.click(kAddSize);
    EXPECT_TRUE(boxes.shown().empty());
    ASSERT_EQ(paperFormats().list.size(), 2u);
    const NamedParameter& added = *paperFormats().list.front();
    EXPECT_EQ(added, NamedParameter(Unit::cm, 210, 295, "Brief"));
    EXPECT_EQ(paperFormats().actual, &added);
    EXPECT_EQ(paperFormats().unchanged, 0);
    EXPECT_EQ(ui.entries(kSizeBox), (QStringList{"Brief", "DINA4"}));
    EXPECT_EQ(ui.text(kSizeBox), "Brief");
    EXPECT_FALSE(ui.enabled(kAddSize)); // until the user types again
    EXPECT_TRUE(ui.enabled(kRemoveSize));
    EXPECT_STREQ(composeState().shownFormat.name, "DINA4");
    // Choosing DINA4 in the box makes it the format of the page again.
    ui.step(kSizeBox);
    EXPECT_EQ(ui.text(kSizeBox), "DINA4");
    EXPECT_EQ(paperFormats().actual, paperFormats().list.back().get());
    EXPECT_STREQ(composeState().workPages[0].paper.name, "DINA4");
    EXPECT_TRUE(ui.enabled(kRemoveSize));
}

TEST_F(BitmapLoad, PlusRefusesNamesTheMeasuresFileCannotHold) {
    struct Case {
        const char* typed;
        const char* message;
    };
    const Case cases[] = {
        {"   ", "Bitte geben Sie einen Namen f\xfcr die neue Standardgr\xf6\xdf"
                "e ein."},
        {"Brief 2", "Der Name 'Brief 2' kann so nicht in der Ma\xdf"
                    "datei stehen:\nnur sein erstes Wort darf mit einer Ziffer beginnen,\nund \" "
                    "ist nicht erlaubt."},
        {"A \"B\"", nullptr},
    };
    openDialog();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        boxes.clear();
        ui.type(kSizeBox, c.typed);
        ui.click(kAddSize);
        ASSERT_EQ(boxes.shown().size(), 1u);
        if (c.message) {
            EXPECT_EQ(boxes.last().text, c.message);
        }
        EXPECT_EQ(paperFormats().list.size(), 1u);
        EXPECT_EQ(paperFormats().unchanged, 1);
    }
    // Blanks around and between words are what the file keeps; a first word
    // may begin with a digit; the name holds 14 characters.
    ui.type(kSizeBox, "  4 Seiten   quer und lang ");
    ui.click(kAddSize);
    EXPECT_STREQ(paperFormats().list.front()->name, "4 Seiten quer");
}

TEST_F(BitmapLoad, MinusTakesTheCurrentEntryOutAndShowsTheNext) {
    useMeasures("A5 148 210 cm\nDINA4 210 295 cm\n");
    openDialog();
    EXPECT_EQ(ui.text(kSizeBox), "DINA4");
    ui.click(kRemoveSize);
    EXPECT_EQ(paperFormats().list.size(), 1u);
    EXPECT_EQ(ui.entries(kSizeBox), (QStringList{"A5"}));
    EXPECT_EQ(ui.text(kSizeBox), "A5");
    EXPECT_EQ(ui.text(kWidthField), "14,8");
    EXPECT_EQ(composeState().workPages[0].paper, NamedParameter(Unit::cm, 148, 210, "A5"));
    EXPECT_EQ(paperFormats().unchanged, 0);
    // An entry whose name the box lost is taken out all the same, after the
    // internal error.
    dialog->controls().resetContent(kSizeBox);
    ui.click(kRemoveSize);
    EXPECT_EQ(messages(),
              std::vector<std::string>{"interner Fehler in Modul FORMPAR an Zeile 372"});
    boxes.clear();
    EXPECT_TRUE(paperFormats().list.empty());
    EXPECT_EQ(paperFormats().actual, &paperFormats().freeDefined);
    EXPECT_FALSE(ui.enabled(kRemoveSize));
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(BitmapLoad, ExchangeStoresTheShownSizeInTheCurrentFormatOnly) {
    openDialog();
    ui.type(kHeightField, "30");
    ui.tab();
    // The re-match made the free format the current one: no entry changes.
    EXPECT_FALSE(ui.enabled(kOverwriteSize));
    ui.type(kHeightField, "29,5");
    ui.tab();
    ui.click(kOverwriteSize);
    EXPECT_EQ(*paperFormats().list.front(), NamedParameter(Unit::cm, 210, 295, "DINA4"));
    EXPECT_EQ(paperFormats().unchanged, 0);
    EXPECT_TRUE(composeState().checkArmed);
    // An entry out of range (from the measures file) is refused with the
    // range's message.
    useMeasures("Klein 30 40 cm\n");
    dialog.reset();
    openDialog();
    boxes.clear();
    ui.click(kOverwriteSize);
    EXPECT_EQ(messages(), std::vector<std::string>{"Mindestweite eines Formulars:\n\t5 cm"});
    EXPECT_TRUE(composeState().checkArmed);
}

TEST_F(BitmapLoad, AMissingMeasuresFileKeepsTheListAsItIs) {
    useMeasures(nullptr);
    openDialog();
    EXPECT_EQ(composeState().dialogFlags & listReadOnly, listReadOnly);
    ui.type(kSizeBox, "Brief");
    EXPECT_FALSE(ui.enabled(kAddSize));
    EXPECT_FALSE(ui.enabled(kRemoveSize));
    EXPECT_FALSE(ui.enabled(kOverwriteSize));
    // A file without write permission is the same.
    useMeasures("DINA4 210 295 cm\n");
    std::filesystem::permissions(settings().theMeasuresFile, std::filesystem::perms::owner_read);
    dialog.reset();
    openDialog();
    EXPECT_FALSE(ui.enabled(kRemoveSize));
}

namespace {

// An image that has only its device bitmap, as a system-dependent form
// file leaves it.
class DeviceBitmapOnly : public Image {
public:
    explicit DeviceBitmapOnly(const std::string& file) {
        std::unique_ptr<Image> read(Image::processHeader(file.c_str()));
        const int handle = ::open(file.c_str(), O_RDONLY);
        SilentProgress quiet;
        read->readImage(handle, quiet);
        ::close(handle);
        read->mkMemHdc(Device(96, 96), 11906, 16724, quiet);
        hbitmap = std::make_unique<DeviceBitmap>(*read->getBitmap());
    }
};

} // namespace

TEST_F(BitmapLoad, APageWithADeviceBitmapOnlyKeepsItsSize) {
    theForm.page(1).setImage(new DeviceBitmapOnly(testimg::fixture("im8.bmp")));
    ASSERT_TRUE(theForm.page(1)()->ddbOnly());
    openDialog(0);
    ui.pickPage(1);
    EXPECT_EQ(composeState().dialogFlags & (pageDdbOnly | sizeSelected | nameTyped), pageDdbOnly);
    for (const int id : {int(kSizeBox), int(kWidthField), int(kHeightField), int(kUnitBox)})
        EXPECT_FALSE(ui.enabled(id)) << id;
    EXPECT_FALSE(ui.enabled(kRemoveSize));
    EXPECT_TRUE(ui.enabled(kDeleteImage));
    ui.pickPage(2);
    for (const int id : {int(kSizeBox), int(kWidthField), int(kHeightField), int(kUnitBox)})
        EXPECT_TRUE(ui.enabled(id)) << id;
    // Inserting on page 1 moves to page 2 with page 1's values; a device
    // bitmap page reached so never takes them.
    ui.type(kWidthField, "20");
    ui.pickPage(0);
    ui.pickFile("im8.bmp");
    ui.click(kInsertImage);
    EXPECT_EQ(composeState().currentPage, 1);
    ui.pickPage(3);
    EXPECT_EQ(composeState().workPages[1].paper, theForm.page(1).paper);
}

TEST_F(BitmapLoad, ASizeNameThatIsNoEntryEndsTheDialog) {
    openDialog();
    dialog->controls().addString(kSizeBox, "Geist");
    ui.step(kSizeBox); // "Geist" sorts after "DINA4"
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), -1);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.last().text, "interner Fehler in Modul FORMPAR an Zeile 302");
}

TEST_F(BitmapLoad, EscapeCancels) {
    openDialog();
    ui.type(kWidthField, "x");
    QTest::keyClick(ui.focus(), Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), 0);
    EXPECT_TRUE(composeState().dialogCancelled);
    EXPECT_TRUE(boxes.shown().empty());
}
