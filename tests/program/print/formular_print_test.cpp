/*
 * Prints small forms into PDF files and checks the paper by reading those files back. Fields go
 * into the global theForm first, with places in twips. The print call then turns the pages into
 * jobs named out.pdf, out-2.pdf and so on, and the PDF tools report words, fonts, titles and page
 * sizes in points, 20 twips each. Cancelling is tested from inside the job: an object posts events
 * to itself, and the job's own event handling delivers them while the print-cancel box is up. Most
 * tests end by looking at what a job leaves behind: message boxes, the cancel box and the owner's
 * enabled state.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRawFont>
#include <QWidget>

#include "field_tabs.h"
#include "fieldwin.h"
#include "formular_print.h"
#include "print_job.h"
#include "print_support.h"
#include "qt_font.h"

using namespace zorvan;

namespace {

// Metrics of the Liberation fonts per em: ascent, ascent plus descent
// (tmHeight) and the space's advance.
struct FaceMetrics {
    const char* face;
    const char* pdfFont;
    double ascent, height, space;
};
// The numbers are fractions of the em, so a size in points scales them: the space of 569/2048 is
// 5.56 points wide at 20 points, and a line is 22.34 points high.
constexpr FaceMetrics kArial{"Arial", "LiberationSans", 0.905, 1.117, 569.0 / 2048};
constexpr FaceMetrics kTimes{"Times New Roman", "LiberationSerif", 0.891, 1.107, 512.0 / 2048};
constexpr FaceMetrics kCourier{"Courier New", "LiberationMono", 0.833, 1.133, 1229.0 / 2048};

class PrintTest : public ::testing::Test {
protected:
    QString out(const QString& name = "out.pdf") const {
        return QString::fromStdString(form.file(name));
    }
    // The range counts pages from 1, while addField, getTitle and curPage count from 0: the field
    // on page 0 is printed by the range 1 to 1.
    void print(int copies, int from, int to) {
        // The qualification is needed because this method's own name hides the free function
        // inside the class.
        zorvan::print(theForm, &owner, form.pdfNames(), copies, from, to);
    }
    // The titles of the jobs printed into out.pdf, out-2.pdf, ...
    std::vector<QString> printedTitles() const {
        std::vector<QString> titles;
        for (int job = 1;; ++job) {
            const QString name = job == 1 ? out() : out(QString("out-%1.pdf").arg(job));
            // The count ends at the first missing file, so a file after a gap is not seen. A test
            // that wants to rule one out has to look for it by name.
            if (!QFileInfo::exists(name))
                return titles;
            titles.push_back(pdfInfo(name, "Title"));
        }
    }
    // Takes the page index from 0. The same title serves as the PDF's Title entry and as the
    // window title of the print-cancel box.
    static QString title(int page) {
        return QString::fromLatin1(theForm.getTitle(page, 0).c_str());
    }

    PrintForm form;
    QWidget owner;
};

TEST_F(PrintTest, TextLandsAtTheFieldsPlaceInEveryFaceAndSize) {
    struct Case {
        FaceMetrics font;
        int points;
        std::int16_t left, top;
        const char* word;
    };
    // The places include ones that are no whole number of points, such as 2881 twips, which is
    // 144.05 points, and the very corner of the sheet, where a printer margin added to the place
    // would show.
    const Case cases[] = {
        {kArial, 8, 1440, 1440, "Sans8"},      {kArial, 12, 2881, 3000, "Sans12"},
        {kArial, 20, 567, 6000, "Sans20"},     {kTimes, 9, 7000, 1440, "Serif9"},
        {kTimes, 14, 5000, 4500, "Serif14"},   {kCourier, 10, 1000, 9000, "Mono10"},
        {kCourier, 24, 6000, 12000, "Mono24"}, {kTimes, 11, 0, 0, "Corner"},
    };
    for (const Case& c : cases)
        PrintForm::addField(0, c.left, c.top, c.word, c.font.face, c.points);
    // All the fields lie on page 0, so one job and one file hold every case.
    print(1, 1, 1);

    const auto words = pdfWords(out());
    const QString fonts = runTool("pdffonts", {out()});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        const auto word = findWord(words, c.word);
        // A word that is not found ends the test here, before the lines below read its box.
        ASSERT_TRUE(word);
        // Twips become points by dividing by 20: 1440 gives 72. Half a point of tolerance takes up
        // rounding on the way to the paper.
        EXPECT_NEAR(word->xMin, c.left / 20.0, 0.5);
        EXPECT_NEAR(word->yMin, c.top / 20.0, 0.5);
        EXPECT_TRUE(fonts.contains(c.font.pdfFont)) << fonts.toStdString();
    }
    EXPECT_EQ(pdfInfo(out(), "Page size").toStdString(), "595 x 842 pts (A4)");
    EXPECT_TRUE(form.boxes.shown().empty());
}

// The width in points of `text` set in `face` at `points` by the advance
// widths of the font file alone, as the printer's font resolves the face.
double advanceWidth(const char* face, int points, const QString& text) {
    platform::LogFont logFont;
    // A negative height asks for the em size and not for the height of the whole character cell.
    // It is in twips, so 11 points become -220.
    logFont.lfHeight = static_cast<std::int16_t>(-points * 20);
    logFont.lfWeight = 400;
    logFont.setFaceName(face);
    QRawFont raw = QRawFont::fromFont(platform::qFontOf(logFont));
    // With the pixel size equal to the units per em, one pixel is one font unit and the advances
    // come out unrounded by any real size.
    raw.setPixelSize(raw.unitsPerEm());
    double units = 0;
    for (const QPointF& advance :
         raw.advancesForGlyphIndexes(raw.glyphIndexesForString(text), QRawFont::UseDesignMetrics))
        units += advance.x();
    // Scales font units to points: in a font of 2048 units per em, an advance of 569 at 24 points
    // is 569 * 24 / 2048, or 6.67 points.
    return units * points / raw.unitsPerEm();
}

TEST_F(PrintTest, EveryWordStandsWhereTheAdvanceWidthsPutIt) {
    // Pairs like AV, Te and Wa are kerned in these fonts; the printout sets
    // them by their advance widths all the same.
    struct Case {
        const char* face;
        int points;
        const char* line;
    };
    const Case cases[] = {
        {"Arial", 11, "unterstrichen AVATAR Tee"},
        {"Arial", 24, "mein Auto. WAVE"},
        {"Times New Roman", 14, "Vater AWAY To"},
        {"Courier New", 9, "VAT Ted"},
    };
    // Each line gets its own inch of the page, at 1440, 2880, 4320 and 5760 twips, so that even
    // the 24-point one keeps clear of the next.
    std::int16_t top = 1440;
    for (const Case& c : cases) {
        PrintForm::addField(0, 1440, top, c.line, c.face, c.points);
        top = static_cast<std::int16_t>(top + 1440);
    }
    print(1, 1, 1);

    const auto words = pdfWords(out());
    for (const Case& c : cases) {
        const QString line = QString::fromLatin1(c.line);
        // Offset of the current word in the line. In "Vater AWAY To" it runs through 0, 6 and 11.
        qsizetype start = 0;
        for (const QString& text : line.split(' ')) {
            SCOPED_TRACE(text.toStdString());
            const auto word = findWord(words, text);
            ASSERT_TRUE(word);
            // The text before the word includes its spaces, so an error in any earlier advance
            // shows up in the place of every later word. The 72 is the field's left edge in
            // points.
            EXPECT_NEAR(word->xMin, 72 + advanceWidth(c.face, c.points, line.left(start)), 0.5);
            EXPECT_NEAR(word->xMax,
                        72 + advanceWidth(c.face, c.points, line.left(start + text.size())), 0.5);
            // Steps over the word and the one space after it, which holds as long as the lines
            // separate their words by single spaces.
            start += text.size() + 1;
        }
    }
}

// The first column of `image` in `rows` that starts ink after the widest
// run of blank columns between `from` and `to`: where the word after a tab
// begins. -1 when there is no ink.
int inkAfterWidestGap(const QImage& image, int from, int to, int top, int bottom) {
    // Tells whether a column has a pixel darker than grey 160, so that the faint edges of smoothed
    // letters don't count as ink. Only the rows are clamped to the image here; the loop below
    // keeps x inside it.
    auto inked = [&](int x) {
        for (int y = std::max(top, 0); y < std::min(bottom, image.height()); ++y)
            if (qGray(image.pixel(x, y)) < 160)
                return true;
        return false;
    };
    // Here last is the latest inked column, with -1 before the first. Ink in columns 3, 4, 9 and
    // 10 gives distances of 1, 5 and 1, so start ends at 9.
    int last = -1, widest = 0, start = -1;
    for (int x = std::max(from, 0); x < std::min(to, image.width()); ++x) {
        if (!inked(x))
            continue;
        // Blank columns before the first ink are no gap, hence the test of last. The strict
        // comparison keeps the first of two equally wide gaps.
        if (last >= 0 && x - last > widest) {
            widest = x - last;
            start = x;
        }
        last = x;
    }
    return start;
}

// Compares three renderings of one tab: the PDF, the field window's picture and the caret in the
// edit control. Each is measured from the field's left edge, in points on paper and in pixels at
// 96 dpi on screen.
TEST_F(PrintTest, ATabStandsAtTheSameStopOnPaperInTheFieldWindowAndWhileTyping) {
    struct Case {
        const char* face;
        int points;
        const char* text;
        const char* word; // the word after the tab
    };
    const Case cases[] = {
        {"Courier New", 9, "Tab\tnach", "nach"},
        {"Arial", 11, "Tab\tvorn", "vorn"},
        {"Times New Roman", 14, "Tabulator\thinten", "hinten"},
    };
    const std::int16_t left = 1440;
    std::vector<Field*> fields;
    std::int16_t top = 1440;
    for (const Case& c : cases) {
        // The pointers are kept in the order of the cases, as the loop below pairs fields[i] with
        // cases[i].
        fields.push_back(PrintForm::addField(0, left, top, c.text, c.face, c.points));
        top = static_cast<std::int16_t>(top + 1440);
    }
    print(1, 1, 1);
    const auto words = pdfWords(out());
    const QString prefix = QString::fromStdString(form.file("page"));
    // At 96 dpi a pixel is 15 twips, the scale used for the screen below. With -singlefile the
    // tool writes prefix.png and adds no page number to the name.
    runTool("pdftoppm", {"-r", "96", "-png", "-singlefile", out(), prefix});
    const QImage paper(prefix + ".png");
    ASSERT_FALSE(paper.isNull());

    QWidget pageArea; // a 96-dpi screen, as the paper's rendering
    // Larger than an A4 page at 96 dpi, which is about 794 by 1123 pixels, so the fields lie
    // wholly inside.
    pageArea.resize(900, 1200);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.face);
        auto* textField = asTextField(fields[i]);
        const int stop = textFieldTabDistance(textField); // twips; the words before are shorter
        ASSERT_GT(stop, 0);

        // On paper: the word starts at the stop.
        const auto word = findWord(words, c.word);
        ASSERT_TRUE(word);
        EXPECT_NEAR(word->xMin, (left + stop) / 20.0, 0.5);

        // In the field window: its ink starts where the paper's does.
        const Rect r = fieldGetRect(fields[i]);
        // Twips to pixels, 1440 to an inch and 96 pixels to an inch: a top of 2880 gives 192. The
        // integer division drops fractions, which the tolerance of one pixel below allows for.
        const int fieldLeft = r.left * 96 / 1440, fieldTop = r.top * 96 / 1440;
        const int fieldRight = r.right * 96 / 1440, fieldBottom = r.bottom * 96 / 1440;
        const int onPaper =
            inkAfterWidestGap(paper, fieldLeft, fieldRight, fieldTop, fieldBottom) - fieldLeft;
        QWidget* fieldWindow = createFieldWindow(&pageArea, fields[i]);
        const QImage shown = fieldWindow->grab().toImage();
        // The border is left out of the search, since its lines are ink as well and would make the
        // gap to the text look like the tab's. Taking off its width then gives a distance from the
        // inside edge, as on paper.
        const int inWindow =
            inkAfterWidestGap(shown, frameSizes().theWidthOfBorder, shown.width() - 1,
                              frameSizes().theHeightOfBorder, shown.height() - 1) -
            frameSizes().theWidthOfBorder;
        // When no ink is found the search gives -1, and less fieldLeft that is negative, so an
        // empty rendering fails here and cannot pass by matching another empty one.
        EXPECT_GT(onPaper, 0);
        EXPECT_NEAR(inWindow, onPaper, 1);

        // While typing: the caret after the tab stands at the stop.
        textFieldEditOn(fields[i], fieldWindow);
        QPlainTextEdit* control = fieldEditControl();
        ASSERT_NE(control, nullptr);
        QTextCursor afterTab(control->document());
        // The position just behind the tab: in "Tab\tnach" the tab has index 3 and the caret goes
        // to 4.
        afterTab.setPosition(static_cast<int>(std::strchr(c.text, '\t') - c.text) + 1);
        EXPECT_NEAR(control->cursorRect(afterTab).left(), stop * 96.0 / 1440, 1.0);
        // Editing is ended while the field window still exists; the next round then starts with a
        // window and a control of its own.
        textFieldEditExit();
        delete fieldWindow;
    }
}

TEST_F(PrintTest, LinesGoDownByTheCharacterHeightAndRightBySpaceWidths) {
    // The second line should begin two spaces in and one line down: at 72 + 2 * 5.56 = 83.1 points
    // across and 144 + 22.34 = 166.3 points down.
    PrintForm::addField(0, 1440, 2880, "ab\r\n  cd", "Arial", 20);
    PrintForm::addField(0, 1440, 8000, "   \r\nef", "Courier New", 10);
    // A carriage return without a line feed at the end must leave the word as plain "gh" and add
    // nothing to the page.
    PrintForm::addField(0, 1440, 11000, "gh\r", "Times New Roman", 12);
    print(1, 1, 1);

    const auto words = pdfWords(out());
    const auto ab = findWord(words, "ab");
    const auto cd = findWord(words, "cd");
    ASSERT_TRUE(ab && cd);
    EXPECT_NEAR(ab->xMin, 72, 0.5);
    EXPECT_NEAR(ab->yMin, 144, 0.5);
    EXPECT_NEAR(cd->xMin, 72 + 2 * kArial.space * 20, 0.5);
    EXPECT_NEAR(cd->yMin, 144 + kArial.height * 20, 0.5);

    // A line of spaces draws nothing but takes its height.
    const auto ef = findWord(words, "ef");
    ASSERT_TRUE(ef);
    EXPECT_NEAR(ef->xMin, 72, 0.5);
    // The field starts at 8000 twips, or 400 points, and the blank first line takes 1.133 * 10
    // points, which puts "ef" at 411.3.
    EXPECT_NEAR(ef->yMin, 400 + kCourier.height * 10, 0.5);

    ASSERT_TRUE(findWord(words, "gh"));
    // The words are ab, cd, ef and gh. A fifth would mean that a line end or a line of spaces had
    // been drawn as text.
    EXPECT_EQ(words.size(), 4u);
}

TEST_F(PrintTest, TextKeepsTheFieldsColour) {
    const platform::ColorRef red = platform::rgb(200, 0, 0);
    const platform::ColorRef blue = platform::rgb(0, 0, 255);
    PrintForm::addField(0, 1440, 1440, "HHHH", "Arial", 48, red);
    PrintForm::addField(0, 1440, 4320, "HHHH", "Arial", 48, blue);
    print(1, 1, 1);

    const QString prefix = QString::fromStdString(form.file("render"));
    // At 72 dpi one pixel is one point, so the areas below can be written in points.
    runTool("pdftoppm", {"-r", "72", "-png", "-singlefile", out(), prefix});
    const QImage page(prefix + ".png");
    ASSERT_FALSE(page.isNull());
    // Counts exact matches, without blended edge pixels. The loops include bottom() and right()
    // because a QRect's last row and column belong to it.
    auto countOf = [&](QRect area, QColor colour) {
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (page.pixelColor(x, y) == colour)
                    ++n;
        return n;
    };
    // Each field's lines lie 48 points high from its top; stems are several
    // pixels wide, so the colour shows unblended.
    EXPECT_GT(countOf(QRect(72, 72, 150, 50), QColor(200, 0, 0)), 50);
    // The second field starts at 4320 twips, 216 points down, well below this area; blue up here
    // would mean that one field's colour had been used for another.
    EXPECT_EQ(countOf(QRect(72, 72, 150, 50), QColor(0, 0, 255)), 0);
    EXPECT_GT(countOf(QRect(72, 216, 150, 50), QColor(0, 0, 255)), 50);
}

// The fields are added out of page order on purpose: the jobs must follow the pages and not the
// order of adding.
TEST_F(PrintTest, EachPageWithFieldsIsAJobOfItsOwnInPageOrder) {
    PrintForm::addField(9, 1440, 1440, "ten");
    PrintForm::addField(0, 1440, 1440, "one");
    PrintForm::addField(2, 1440, 1440, "three");
    PrintForm::addField(2, 1440, 2880, "more");
    print(1, 1, 10);

    // Pages without fields use up no file number, so page index 9 is the third job and lands in
    // out-3.pdf.
    EXPECT_EQ(printedTitles(), (std::vector<QString>{title(0), title(2), title(9)}));
    EXPECT_TRUE(findWord(pdfWords(out()), "one"));
    const auto third = pdfWords(out("out-2.pdf"));
    EXPECT_TRUE(findWord(third, "three") && findWord(third, "more"));
    EXPECT_TRUE(findWord(pdfWords(out("out-3.pdf")), "ten"));
    EXPECT_EQ(pdfInfo(out(), "Pages"), "1");
    EXPECT_TRUE(form.boxes.shown().empty());
    EXPECT_EQ(printCancelBox(), nullptr);
    EXPECT_TRUE(owner.isEnabled());
}

TEST_F(PrintTest, CopiesRepeatTheWholeRange) {
    PrintForm::addField(0, 1440, 1440, "one");
    PrintForm::addField(1, 1440, 1440, "two");
    print(2, 1, 2);
    EXPECT_EQ(printedTitles(), (std::vector<QString>{title(0), title(1), title(0), title(1)}));
    EXPECT_TRUE(findWord(pdfWords(out("out-4.pdf")), "two"));
}

// Counts the dialogs that are shown.
class ShownDialogs : public QObject {
public:
    // A filter on the application object sees the events of every widget in this thread. Qt drops
    // it when this object is destroyed, so it lasts as long as the test's local variable.
    ShownDialogs() { qApp->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && qobject_cast<QDialog*>(watched))
            ++count;
        // False lets the event go on to its widget; true would swallow it and change what is being
        // observed.
        return false;
    }
};

// Three ways to have nothing to print: a range that ends before it starts, zero copies, and a
// range whose pages have no fields. None of them is an error, so no message box may appear.
TEST_F(PrintTest, NothingIsPrintedForAnEmptyRangeOrNoCopies) {
    PrintForm::addField(0, 1440, 1440, "one");
    PrintForm::addField(1, 1440, 1440, "two");
    ShownDialogs shown;
    print(1, 2, 1);
    print(0, 1, 2);
    zorvan::print(theForm, &owner, form.pdfNames(), 1, 3, 10); // pages without fields
    EXPECT_EQ(shown.count, 3); // the print-cancel box came and went each time
    EXPECT_TRUE(printedTitles().empty());
    EXPECT_TRUE(form.boxes.shown().empty());
    EXPECT_EQ(printCancelBox(), nullptr);
    EXPECT_TRUE(owner.isEnabled());
}

TEST_F(PrintTest, AUserPaperSizeTakesTheCurrentPagesSize) {
    // Zero leaves out noPrinterSetup, so the setup filled in below counts as the form's own.
    theForm.flags = 0;
    theForm.devMode.dmFields = platform::DM_PAPERSIZE;
    theForm.devMode.dmPaperSize = platform::DMPAPER_USER;
    // Width comes before height here, so this page lies on its side while page 0 stays upright.
    theForm.page(1).paper = NamedParameter(Unit::cm, 297, 210, "quer");
    PrintForm::addField(0, 1440, 1440, "one");
    PrintForm::addField(1, 1440, 1440, "two");
    print(1, 1, 2);

    // The setup holds tenths of a millimetre: 297 mm is 2970. Page 0 is current, so its upright
    // sheet counts, although page 1 is in the range too.
    EXPECT_EQ(theForm.devMode.dmPaperLength, 2970);
    EXPECT_EQ(theForm.devMode.dmPaperWidth, 2100);
    // The print call fills in both measures and marks them as valid next to the paper size bit
    // that was set before.
    EXPECT_EQ(theForm.devMode.dmFields,
              platform::DM_PAPERSIZE | platform::DM_PAPERLENGTH | platform::DM_PAPERWIDTH);
    EXPECT_EQ(pdfInfo(out(), "Page size").toStdString(), "595 x 842 pts (A4)");

    // Every page of the job has the size of the page shown.
    theForm.curPage = 1;
    print(1, 1, 2);
    // With page 1 current, its height of 210 mm becomes the length and its width of 297 mm the
    // width. The job of page 0 is turned along with it.
    EXPECT_EQ(theForm.devMode.dmPaperLength, 2100);
    EXPECT_EQ(theForm.devMode.dmPaperWidth, 2970);
    EXPECT_EQ(pdfInfo(out(), "Page size").toStdString(), "842 x 595 pts (A4)");
    EXPECT_EQ(pdfInfo(out("out-2.pdf"), "Page size").toStdString(), "842 x 595 pts (A4)");
}

// The first file has the value No and the page is printed; the second has no in small letters and
// the print is refused with one message box.
TEST_F(PrintTest, OnlyASpoolerSwitchedOffWithNoRefuses) {
    PrintForm::addField(0, 1440, 1440, "one");
    form.writeWinIni("[windows]\r\nSpooler=No\r\n");
    print(1, 1, 1);
    EXPECT_EQ(printedTitles().size(), 1u);
    EXPECT_TRUE(form.boxes.shown().empty());

    // The file of the first print has to go, or the titles read after the refused print would
    // still contain it.
    QFile::remove(out());
    form.writeWinIni("[Windows]\r\nspooler=no\r\n");
    print(1, 1, 1);
    EXPECT_TRUE(printedTitles().empty());
    ASSERT_EQ(form.boxes.shown().size(), 1u);
    // The literal is split after \xfc because a hex escape takes in every hex digit that follows,
    // and the b and e of the next word are hex digits.
    EXPECT_EQ(form.boxes.last().text, "Zorvan 1.0 druckt nur \xfc"
                                      "ber den Druckmanager!");
}

// Presses the print-cancel box's button as soon as the box shows `title`,
// looking again each time the application handles its events.
class CancelAt : public QObject {
public:
    // key 0 clicks the button, else the key is pressed in the box.
    CancelAt(QString title, QWidget* owner, int key = 0)
        : title_(std::move(title)), owner_(owner), key_(key) {
        // The first look is queued here and happens once events are handled, so the object has to
        // be created before the print call, which returns only when printing is over.
        post();
    }
    bool ownerWasDisabled = false;
    bool boxWasEnabled = false;

protected:
    // Handles its own posted event and leaves all others to QObject. Each look either presses and
    // stops, or queues the next look.
    bool event(QEvent* event) override {
        if (event->type() != QEvent::User)
            return QObject::event(event);
        if (QWidget* box = printCancelBox()) {
            // Noted at each look while the box is up, whatever its title, so the values left at
            // the end are those from the moment of the cancel.
            ownerWasDisabled = !owner_->isEnabled();
            boxWasEnabled = box->isEnabled() && box->isVisible();
            if (box->windowTitle() == title_) {
                if (key_) {
                    QKeyEvent press(QEvent::KeyPress, key_, Qt::NoModifier);
                    // sendEvent delivers at once and does not take ownership, so the event may
                    // live on the stack.
                    QCoreApplication::sendEvent(box, &press);
                } else {
                    box->findChild<QPushButton*>()->click();
                }
                // Returning without another post makes the object act once.
                return true;
            }
        }
        // The limit ends the posting when the title never comes up; otherwise the object would
        // keep feeding the event queue.
        if (++looks_ < 10000)
            post();
        return true;
    }

private:
    // Qt's event queue takes ownership of a posted event and deletes it, so it has to come from
    // new.
    void post() { QCoreApplication::postEvent(this, new QEvent(QEvent::User)); }
    QString title_;
    QWidget* owner_;
    int key_;
    int looks_ = 0;
};

// Two copies of three pages would be six jobs. The cancel falls into the second, so neither the
// third page nor the second copy may follow.
TEST_F(PrintTest, ACancelDuringTheSecondPageEndsItAndStartsNoThird) {
    PrintForm::addField(0, 1440, 1440, "one");
    PrintForm::addField(1, 1440, 1440, "two");
    PrintForm::addField(1, 1440, 2880, "too");
    PrintForm::addField(2, 1440, 1440, "three");
    CancelAt cancel(title(1), &owner);
    print(2, 1, 3);

    EXPECT_TRUE(cancel.ownerWasDisabled);
    EXPECT_TRUE(cancel.boxWasEnabled);
    EXPECT_EQ(printJobState().printAbort, 1);
    // The first page went out; the cancelled one was closed and dropped.
    EXPECT_EQ(printedTitles(), (std::vector<QString>{title(0)}));
    // Looked for by name, since printedTitles() already stops at the missing out-2.pdf and would
    // not notice a third file.
    EXPECT_FALSE(QFileInfo::exists(out("out-3.pdf")));
    EXPECT_TRUE(form.boxes.shown().empty());
    EXPECT_EQ(printCancelBox(), nullptr);
    EXPECT_TRUE(owner.isEnabled());
}

TEST_F(PrintTest, EscAndEnterCancelToo) {
    PrintForm::addField(0, 1440, 1440, "one");
    PrintForm::addField(1, 1440, 1440, "two");
    // Each key gets a new CancelAt, as one object presses a single time. The first page is
    // cancelled, so no file may remain at all.
    for (int key : {Qt::Key_Escape, Qt::Key_Return}) {
        CancelAt cancel(title(0), &owner, key);
        print(1, 1, 2);
        EXPECT_EQ(printJobState().printAbort, 1);
        EXPECT_TRUE(printedTitles().empty());
        EXPECT_EQ(printCancelBox(), nullptr);
        EXPECT_TRUE(owner.isEnabled());
    }
}

TEST_F(PrintTest, UnusablePrintersAreInternalErrors) {
    PrintForm::addField(0, 1440, 1440, "one");
    // Two bytes are too few for the four 16-bit words that open a device names block, so no
    // printer name can be read from it.
    zorvan::print(theForm, &owner, {1, 0}, 1, 1, 1);
    zorvan::print(theForm, &owner, platform::makeDevNames("PDF", "", ""), 1, 1, 1);
    zorvan::print(theForm, &owner, platform::makeDevNames("CUPS", "zv-no-such-printer", ""), 1, 1,
                  1);
    ASSERT_EQ(form.boxes.shown().size(), 3u);
    // Unreadable names are reported with 10; a PDF printer without an output file and an unknown
    // queue both give 11.
    EXPECT_EQ(form.boxes.shown()[0].text, "interner Fehler in Modul FORMULAR an Zeile 10");
    EXPECT_EQ(form.boxes.shown()[1].text, "interner Fehler in Modul FORMULAR an Zeile 11");
    EXPECT_EQ(form.boxes.shown()[2].text, "interner Fehler in Modul FORMULAR an Zeile 11");
    EXPECT_TRUE(owner.isEnabled());
}

TEST_F(PrintTest, AJobThatCannotStartIsAPrinterErrorAndStopsTheRest) {
    PrintForm::addField(0, 1440, 1440, "one");
    PrintForm::addField(1, 1440, 1440, "two");
    zorvan::print(theForm, &owner, platform::makeDevNames("PDF", "", form.file("missing/out.pdf")),
                  2, 1, 2);
    // Two copies of two pages would be four jobs. A single message shows that the first failure
    // ended the whole print.
    ASSERT_EQ(form.boxes.shown().size(), 1u);
    EXPECT_EQ(form.boxes.last().text, "Allgemeiner Druckerfehler");
    EXPECT_EQ(printCancelBox(), nullptr);
    EXPECT_TRUE(owner.isEnabled());
}

} // namespace
