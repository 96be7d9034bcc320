// Prints through a real print spooler: tools/cups_print_test.sh starts a
// private CUPS scheduler with a PDF queue and runs this test with
// ZV_CUPS_QUEUE (the queue) and ZV_CUPS_DIR (the scheduler's directory:
// spool/, out/ with the queue's PDFs, log/page_log). Without them the test
// is skipped.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QThread>
#include <QWidget>

#include "formular_print.h"
#include "print_support.h"
#include "qt_text.h"

using namespace zorvan;

namespace {

struct Placed {
    const char* word;
    double x, y; // points
};

void expectPlaced(const QString& pdf, const std::vector<Placed>& texts) {
    SCOPED_TRACE(pdf.toStdString());
    const auto words = pdfWords(pdf);
    for (const Placed& t : texts) {
        const auto word = findWord(words, t.word);
        ASSERT_TRUE(word) << t.word;
        EXPECT_NEAR(word->xMin, t.x, 0.5) << t.word;
        EXPECT_NEAR(word->yMin, t.y, 0.5) << t.word;
    }
}

// The bounding box, in points, of the dark pixels of `area` (points) on the
// first page of `pdf` rendered at 144 dpi.
QRectF inkBox(const QString& pdf, const QRectF& area, const QString& scratch) {
    runTool("pdftoppm", {"-r", "144", "-gray", "-png", "-singlefile", pdf, scratch});
    const QImage page(scratch + ".png");
    QRect ink;
    const QRect pixels(area.topLeft().toPoint() * 2, area.bottomRight().toPoint() * 2);
    for (int y = pixels.top(); y <= pixels.bottom(); ++y)
        for (int x = pixels.left(); x <= pixels.right(); ++x)
            if (page.valid(x, y) && qGray(page.pixel(x, y)) < 128)
                ink |= QRect(x, y, 1, 1);
    return QRectF(ink.x() / 2.0, ink.y() / 2.0, ink.width() / 2.0, ink.height() / 2.0);
}

// The queue's PDF shows every word of the spooled document where the
// spooled document has it, and still as text.
void expectSameInk(const QString& made, const QString& spooled, const QString& scratch) {
    SCOPED_TRACE(made.toStdString());
    const auto madeWords = pdfWords(made);
    for (const PdfWord& word : pdfWords(spooled)) {
        SCOPED_TRACE(word.text.toStdString());
        ASSERT_TRUE(findWord(madeWords, word.text));
        const QRectF area(word.xMin - 4, word.yMin - 4, word.xMax - word.xMin + 8,
                          word.yMax - word.yMin + 8);
        const QRectF want = inkBox(spooled, area, scratch);
        const QRectF got = inkBox(made, area, scratch);
        ASSERT_FALSE(want.isEmpty());
        EXPECT_NEAR(got.left(), want.left(), 0.5);
        EXPECT_NEAR(got.top(), want.top(), 0.5);
        EXPECT_NEAR(got.right(), want.right(), 0.5);
        EXPECT_NEAR(got.bottom(), want.bottom(), 0.5);
    }
}

} // namespace

TEST(PrintSpool, EveryPageOfEveryCopyIsAJobTitledWithThePage) {
    const QString queue = qEnvironmentVariable("ZV_CUPS_QUEUE");
    const QDir dir(qEnvironmentVariable("ZV_CUPS_DIR"));
    if (queue.isEmpty() || qEnvironmentVariableIsEmpty("ZV_CUPS_DIR"))
        GTEST_SKIP() << "runs under tools/cups_print_test.sh";

    PrintForm form;
    PrintForm::addField(0, 1440, 1440, "Erste", "Arial", 12);
    PrintForm::addField(0, 2880, 4320, "ab\r\n  cd", "Times New Roman", 20);
    PrintForm::addField(1, 2000, 3000, "Zweite", "Courier New", 10);
    const std::vector<Placed> page1 = {
        {"Erste", 72, 72}, {"ab", 144, 216}, {"cd", 144 + 2 * 20 * 0.25, 216 + 20 * 1.107}};
    const std::vector<Placed> page2 = {{"Zweite", 100, 150}};

    QWidget owner;
    print(theForm, &owner, platform::makeDevNames("CUPS", queue.toStdString(), ""), 2, 1, 2);
    EXPECT_TRUE(form.boxes.shown().empty());

    const QString title1 = platform::toQString(theForm.getTitle(0, 0));
    const QString title2 = platform::toQString(theForm.getTitle(1, 0));
    std::vector<Job> jobs;
    QElapsedTimer waited;
    waited.start();
    while ((jobs = finishedJobs(dir.filePath("log/page_log"))).size() < 4 &&
           waited.elapsed() < 120000)
        QThread::msleep(200);
    ASSERT_EQ(jobs.size(), 4u);

    const std::vector<QString> expected{title1, title2, title1, title2};
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(jobs[i].name, expected[i]);
        const auto& texts = i % 2 == 0 ? page1 : page2;
        // The document as the spooler took it, and the PDF the queue made.
        const QString spooled =
            dir.filePath(QString("spool/d%1-001").arg(jobs[i].id, 5, 10, QChar('0')));
        expectPlaced(spooled, texts);
        const QStringList made =
            QDir(dir.filePath("out")).entryList({QString("job_%1-*.pdf").arg(jobs[i].id)});
        ASSERT_EQ(made.size(), 1);
        const QString madePath = dir.filePath("out/" + made.front());
        EXPECT_EQ(pdfInfo(madePath, "Pages"), "1");
        expectSameInk(madePath, spooled, QString::fromStdString(form.file("render")));
    }
}
