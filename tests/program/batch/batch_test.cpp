// The program without a window, run as a script runs it: every option and
// its errors with the exit status and the German message on standard
// error, the PDFs' texts at their places, and (under
// tools/cups_print_test.sh) the printed jobs, one per row and page in
// order.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <filesystem>
#include <fstream>

#include "field_name_store.h"
#include "formular_windows.h"
#include "german_locale.h"
#include "print_support.h"
#include "progress.h"
#include "qt_text.h"

using namespace zorvan;

namespace {

// An exit of -1 means that there was no status to read: the program did not start, did not finish
// in time or crashed.
struct Result {
    int exit = -1;
    QString out;
    QString err;
};

// A form of two pages with three fields, its data files and tables, in the
// temporary directory of PrintForm.
class Batch : public ::testing::Test {
protected:
    void SetUp() override {
        // Positions are in twips from the top left corner, 20 to a point. This field gets the
        // default size, 2000 by 400 twips in the field list below.
        PrintForm::addField(0, 1440, 1440, nullptr, "Arial", 12);
        // Tall enough for three lines; the one field with a name.
        setFieldNameOf(
            addField(0, {1440, 2880, 3440, 3880}, nullptr, {"Times New Roman", 12, 0}).field,
            "Bemerkung");
        PrintForm::addField(1, 2000, 3000, nullptr, "Courier New", 10);
        // The name must be set before the form is written, because write takes no path of its own.
        theForm.setFname(form.file("f.fpo"));
        SilentProgress quiet;
        // Needs the qualified name, as the fixture's own write would otherwise hide the function
        // that saves a form.
        ASSERT_EQ(zorvan::write(theForm, quiet), 0);
        // One entry per field in the order of the form, each ended by a zero byte. The explicit
        // length keeps these zeros: 6 + 7 + 7 = 20.
        write("a.dat", std::string("Erste\0Zweite\0Dritte\0", 20));
        // The second entry is empty, which must leave S1F2 blank.
        write("b.dat", std::string("Vierte\0\0Sechste\0", 16));
        write("damaged.fpo", "Pages 1 Header\n");
        // The program is expected to find the output directory in place; a missing one is an error
        // with status 4.
        std::filesystem::create_directory(form.file("out"));
    }

    // The stream closes at the end of the statement, so the file is complete before the program is
    // started. Binary mode keeps zero bytes and line ends as given.
    void write(const char* name, const std::string& bytes) const {
        std::ofstream(form.file(name), std::ios::binary) << bytes;
    }
    std::string path(const char* name) const { return form.file(name); }

    Result
    run(const QStringList& arguments,
        const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) const {
        QProcess program;
        program.setProcessEnvironment(environment);
        // Running inside the temporary directory lets the tests pass bare file names, which then
        // appear unchanged in the expected messages.
        program.setWorkingDirectory(QString::fromStdString(form.file("")));
        program.start(QStringLiteral(ZV_ZORVAN_PROGRAM), arguments);
        Result result;
        // After two minutes the result keeps its -1 and its empty texts. QProcess kills a program
        // still running when it is destroyed.
        if (!program.waitForFinished(120000))
            return result;
        // The exit code means something only after a normal exit; a crash is mapped to -1 so that
        // it cannot pass for a status.
        result.exit = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
        result.out = QString::fromUtf8(program.readAllStandardOutput());
        result.err = QString::fromUtf8(program.readAllStandardError());
        return result;
    }

    PrintForm form;
};

} // namespace

TEST_F(Batch, OptionsAndTheirErrorsGiveTheirExitStatusAndMessage) {
    struct Case {
        QStringList arguments;
        int exit;
        QString message; // on standard error
    };
    // Status 2 is a wrong command line, 3 a form or table that cannot be used, 4 a printer or
    // output directory that cannot be used, and 1 a run in which some of the data failed and the
    // rest was done. In "Łódź" the ó survives, as Windows-1252 has it.
    const std::vector<Case> cases = {
        {{"--print", "f.fpo", "a.dat", "--pages", "3-2"},
         2,
         "zorvan: Ungültige Seiten '3-2': erwartet A-B mit 1 <= A <= B <= 10.\n"},
        {{"--print", "f.fpo"},
         2,
         "zorvan: Es fehlen die Daten: Datendateien oder --table TABELLE.\n"},
        {{"--pdf", "out", "fehlt.fpo", "a.dat"},
         3,
         "zorvan: Kann Datei 'fehlt.fpo' nicht öffnen\n"},
        {{"--pdf", "out", "damaged.fpo", "a.dat"}, 3, "zorvan: Datei damaged.fpo ist fehlerhaft\n"},
        {{"--print", "f.fpo", "a.dat", "--printer", "keine-solche-schlange"},
         4,
         "zorvan: Den Drucker 'keine-solche-schlange' gibt es nicht.\n"},
        {{"--pdf", "fehlt", "f.fpo", "a.dat"},
         4,
         "zorvan: In das Verzeichnis 'fehlt' kann nicht geschrieben werden.\n"},
        {{"--pdf", "out", "f.fpo", "--table", "fehlt.csv"},
         3,
         "zorvan: Die Tabelle 'fehlt.csv' kann nicht gelesen werden.\n"},
        {{"--pdf", "out", "f.fpo", "fehlt.dat", "b.dat"},
         1,
         "zorvan: Kann Datei 'fehlt.dat' nicht öffnen\n"},
        // Names from the command line as the terminal shows them; '?' for a
        // character Windows-1252 lacks.
        {{"--pdf", "out", "f.fpo", "Müller.dat"},
         1,
         "zorvan: Kann Datei 'Müller.dat' nicht öffnen\n"},
        {{"--pdf", "out", "Łódź.fpo", "a.dat"}, 3, "zorvan: Kann Datei '?ód?.fpo' nicht öffnen\n"},
        {{"--pdf", "Straße", "f.fpo", "a.dat"},
         4,
         "zorvan: In das Verzeichnis 'Straße' kann nicht geschrieben werden.\n"},
        {{"--fields", "f.fpo", "Müller.dat"}, 2, "zorvan: Zu viele Namen: 'Müller.dat'.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const Result result = run(c.arguments);
        EXPECT_EQ(result.exit, c.exit);
        // The whole of standard error is compared, so a second message would fail the case as
        // well.
        EXPECT_EQ(result.err, c.message);
    }
    // The data file that could be read was exported all the same.
    EXPECT_TRUE(std::filesystem::exists(path("out/b.pdf")));
    EXPECT_FALSE(std::filesystem::exists(path("out/fehlt.pdf")));
}

TEST_F(Batch, HelpAndFieldListGoToStandardOutput) {
    const Result help = run({"--help"});
    EXPECT_EQ(help.exit, 0);
    EXPECT_TRUE(help.out.contains("zorvan --print FORMULAR DATEN..."));
    EXPECT_TRUE(help.err.isEmpty());

    const Result fields = run({"--fields", "f.fpo"});
    EXPECT_EQ(fields.exit, 0);
    // The rows tie the list to the fields set up above: 2880 twips are 50.8 mm, and the height of
    // S1F2, 1000 twips, is 17.6 mm. A field without a name still ends in a tab, so each row has
    // the same number of columns.
    EXPECT_EQ(fields.out,
              "Feld\tNr.\tSeite\tlinks mm\toben mm\tBreite mm\tHöhe mm\tSchrift\tPunkt\tFeldname\n"
              "S1F1\t1\t1\t25,4\t25,4\t35,3\t7,1\tArial\t12\t\n"
              "S1F2\t2\t1\t25,4\t50,8\t35,3\t17,6\tTimes New Roman\t12\tBemerkung\n"
              "S2F1\t3\t2\t35,3\t52,9\t35,3\t7,1\tCourier New\t10\t\n");
}

TEST_F(Batch, EveryDataFileAndEveryTableRowBecomesAPdfWithItsTextsInPlace) {
    ASSERT_EQ(run({"--pdf", "out", "f.fpo", "a.dat", "b.dat"}).exit, 0);
    const auto a = pdfWords(QString::fromStdString(path("out/a.pdf")));
    // Places are in points, a twentieth of the twips in SetUp: 1440 gives 72, 2880 gives 144, and
    // 2000 by 3000 gives 100 by 150.
    for (const auto& [text, x, y] : std::vector<std::tuple<QString, double, double>>{
             {"Erste", 72, 72}, {"Zweite", 72, 144}, {"Dritte", 100, 150}}) {
        const auto word = findWord(a, text);
        ASSERT_TRUE(word) << text.toStdString();
        EXPECT_NEAR(word->xMin, x, 0.5);
        EXPECT_NEAR(word->yMin, y, 0.5);
    }
    EXPECT_EQ(pdfInfo(QString::fromStdString(path("out/a.pdf")), "Pages"), "2");
    // A data file's empty entry leaves the field empty, not as before.
    EXPECT_FALSE(findWord(pdfWords(QString::fromStdString(path("out/b.pdf"))), "Zweite"));

    // Semicolons, a BOM, a cell with a line break, Windows-1252 bytes
    // spelt as UTF-8, and the rows that cannot be taken.
    write("liste.csv", "\xEF\xBB\xBF"
                       "S1F1;3;S1F2\r\n"
                       "Anna;K\xC3\xB6ln;\"oben\r\nunten\"\r\n"
                       "Bert;Bonn\r\n"
                       "Carl;Kiel;\"Dies ist ein viel zu langer Wert f\xC3\xBCr das Feld\"\r\n"
                       "Dora;\xE2\x86\x92;x\r\n"
                       "Emil;Essen;\"offen\r\n");
    const Result table = run({"--pdf", "out", "f.fpo", "--table", "liste.csv"});
    // Status 1, although one PDF is made: four of the five rows were skipped.
    EXPECT_EQ(table.exit, 1);
    EXPECT_EQ(
        table.err,
        "zorvan: Tabelle liste.csv: Zeile 3: 2 Spalten statt 3; die Zeile wird übersprungen.\n"
        "zorvan: Tabelle liste.csv: Zeile 4, Spalte 3: der Wert ist zu lang für das Feld "
        "S1F2; die Zeile wird übersprungen.\n"
        "zorvan: Tabelle liste.csv: Zeile 5, Spalte 2: ein Zeichen liegt außerhalb von "
        "Windows-1252; die Zeile wird übersprungen.\n"
        "zorvan: Tabelle liste.csv: Zeile 6, Spalte 3: das Anführungszeichen wird nicht "
        "geschlossen; die Zeile wird übersprungen.\n");
    // A table's PDF is named after the table and the row number, and Anna's row is 2 because the
    // header is 1. The first two files remain from the run before.
    const std::vector<std::string> made = {"a.pdf", "b.pdf", "liste-2.pdf"};
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(path("out")))
        found.push_back(entry.path().filename().string());
    // A directory iterator returns its entries in no particular order.
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, made);

    const auto row = pdfWords(QString::fromStdString(path("out/liste-2.pdf")));
    const auto anna = findWord(row, "Anna");
    const auto koeln = findWord(row, "Köln");
    const auto oben = findWord(row, "oben");
    const auto unten = findWord(row, "unten");
    // The checks below read through these results, so a missing word has to end the test here.
    ASSERT_TRUE(anna && koeln && oben && unten);
    EXPECT_NEAR(anna->xMin, 72, 0.5);
    EXPECT_NEAR(anna->yMin, 72, 0.5);
    EXPECT_NEAR(koeln->xMin, 100, 0.5);
    EXPECT_NEAR(koeln->yMin, 150, 0.5);
    EXPECT_NEAR(oben->xMin, 72, 0.5);
    EXPECT_NEAR(oben->yMin, 144, 0.5);
    EXPECT_NEAR(unten->xMin, 72, 0.5);
    // Asks for a place below the first line without pinning the line height; one point of overlap
    // between the word boxes is allowed.
    EXPECT_GT(unten->yMin, oben->yMax - 1); // the next line, below
}

// Started from a German desktop, the program takes its locale (Qt sets it
// from the environment); the PDF's numbers keep the point all the same.
TEST_F(Batch, PdfsWrittenOnAGermanDesktopKeepTheirPageSizeAndTexts) {
    GermanLocale german; // only to learn whether the machine has the locale
    ZV_EXPECT_GERMAN_LOCALE(german);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("LANG", GermanLocale::kName);
    // LC_ALL overrides LANG and the single categories, so a setting inherited from the caller
    // cannot switch the locale back.
    environment.insert("LC_ALL", GermanLocale::kName);
    ASSERT_EQ(run({"--pdf", "out", "f.fpo", "a.dat"}, environment).exit, 0);

    QFile file(QString::fromStdString(path("out/a.pdf")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    // The pattern admits digits and points only. A number written as "595,3" would not match, so
    // finding the box at all is half of the test.
    static const QRegularExpression mediaBox(R"(/MediaBox \[0 0 ([0-9.]+) ([0-9.]+)\])");
    // Latin-1 turns each byte into one character, so binary parts of the PDF cannot upset the
    // search.
    const auto box = mediaBox.match(QString::fromLatin1(pdf));
    ASSERT_TRUE(box.hasMatch()) << pdf.left(2000).toStdString();
    // 11906 / 20 = 595.3 and, below, 16838 / 20 = 841.9 points.
    EXPECT_NEAR(box.captured(1).toDouble(), 595.3, 0.01); // 11906 x 16838 twips
    EXPECT_NEAR(box.captured(2).toDouble(), 841.9, 0.01);
    const auto word = findWord(pdfWords(file.fileName()), "Erste");
    ASSERT_TRUE(word);
    EXPECT_NEAR(word->xMin, 72, 0.5);
    EXPECT_NEAR(word->yMin, 72, 0.5);
}

TEST_F(Batch, DataFilesOfTheSameNameFromTwoDirectoriesKeepTheirOwnPdfs) {
    std::filesystem::create_directory(path("neu"));
    // Three entries for the three fields, the last two empty: 6 letters and 3 zero bytes make 9.
    write("neu/a.dat", std::string("Neunte\0\0\0", 9));
    ASSERT_EQ(run({"--pdf", "out", "f.fpo", "a.dat", "neu/a.dat"}).exit, 0);
    EXPECT_TRUE(findWord(pdfWords(QString::fromStdString(path("out/a.pdf"))), "Erste"));
    // The second file of the same name gets a number instead of replacing the first PDF.
    EXPECT_TRUE(findWord(pdfWords(QString::fromStdString(path("out/a-2.pdf"))), "Neunte"));
}

TEST_F(Batch, AHeaderNamingNoFieldRefusesTheTableBeforeAnythingIsDone) {
    // Page 1 has two fields, so S1F3 does not exist, while the first column would be usable on its
    // own.
    write("t.csv", "S1F1,S1F3\nA,B\n");
    const Result result = run({"--pdf", "out", "f.fpo", "--table", "t.csv"});
    EXPECT_EQ(result.exit, 3);
    EXPECT_EQ(result.err, "zorvan: Tabelle t.csv: Zeile 1, Spalte 2: das Feld 'S1F3' gibt es "
                          "im Formular nicht.\n");
    // An unknown column must not lead to PDFs that are filled from the remaining ones.
    EXPECT_TRUE(std::filesystem::is_empty(path("out")));
}

// Whatever makes the input unusable stops the run before anything is
// written, with a message and status 3: a form cut short (its scan
// damaged), a table of a header alone, a file that is no table.
TEST_F(Batch, UnusableInputDoesNothingAndSaysWhy) {
    const std::string example = std::string(ZV_SOURCE_DIR) + "/examples/";
    std::ifstream in(example + "antrag.fpo", std::ios::binary);
    std::string form(20000, '\0');
    // Fails if the example is shorter than 20000 bytes, in which case the copy would not be a form
    // cut short.
    ASSERT_TRUE(in.read(form.data(), static_cast<std::streamsize>(form.size())));
    write("t.fpo", form);
    // The matching data file is supplied so that the damaged form is the one thing wrong in its
    // case.
    std::filesystem::copy_file(example + "antrag.dat", path("antrag.dat"));
    std::filesystem::copy_file(example + "antrag1.bmp", path("antrag1.bmp"));
    write("kopf.csv", "S1F1;S1F2\r\n\r\n");

    struct Case {
        QStringList arguments;
        QString message;
    };
    // The third and fourth cases use the good form from SetUp, which leaves the table as the
    // cause. The bitmap stands for a file picked by mistake.
    const std::vector<Case> cases = {
        {{"--pdf", "out", "t.fpo", "antrag.dat"}, "zorvan: Datei t.fpo ist fehlerhaft\n"},
        {{"--fields", "t.fpo"}, "zorvan: Datei t.fpo ist fehlerhaft\n"},
        {{"--pdf", "out", "f.fpo", "--table", "kopf.csv"},
         "zorvan: Tabelle kopf.csv: Die Tabelle hat nur die Kopfzeile und keine Zeile mit "
         "Daten.\n"},
        {{"--pdf", "out", "f.fpo", "--table", "antrag1.bmp"},
         "zorvan: Tabelle antrag1.bmp: Die Datei ist keine Tabelle im Textformat (CSV), sondern "
         "enthält Binärdaten.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const Result result = run(c.arguments);
        EXPECT_EQ(result.exit, 3);
        EXPECT_EQ(result.err, c.message);
        // Matters most for --fields, which must not print part of a list before it notices the
        // damage.
        EXPECT_TRUE(result.out.isEmpty()) << result.out.toStdString();
        EXPECT_TRUE(std::filesystem::is_empty(path("out")));
    }
}

// A value with more lines than its field holds is named so, not "too long".
TEST_F(Batch, AValueOfTooManyLinesIsSaidToBeSo) {
    // Six lines go into a field tall enough for three. Each line is a single digit, so the width
    // cannot be the reason for the refusal.
    write("z.csv", "S1F1;S1F2\nAnna;\"1\n2\n3\n4\n5\n6\"\nBert;drei\n");
    const Result result = run({"--pdf", "out", "f.fpo", "--table", "z.csv"});
    EXPECT_EQ(result.exit, 1);
    EXPECT_EQ(result.err, "zorvan: Tabelle z.csv: Zeile 2, Spalte 2: der Wert hat zu viele "
                          "Zeilen für das Feld S1F2; die Zeile wird übersprungen.\n");
    // The quoted cell spans six lines of the file but is one record, so Bert is row 3.
    EXPECT_TRUE(std::filesystem::exists(path("out/z-3.pdf")));
}

TEST_F(Batch, PrintsOneJobPerRowAndPageInOrder) {
    const QString queue = qEnvironmentVariable("ZV_CUPS_QUEUE");
    const QDir dir(qEnvironmentVariable("ZV_CUPS_DIR"));
    // Tests the variable and not the QDir, because a QDir made from an empty string refers to the
    // current directory.
    if (queue.isEmpty() || qEnvironmentVariableIsEmpty("ZV_CUPS_DIR"))
        GTEST_SKIP() << "runs under tools/cups_print_test.sh";

    // Row 3 has one column instead of two, so it is skipped and the run ends with status 1.
    write("t.csv", "S1F1;S2F1\nAnna;Berlin\nBert\nCarl;Chemnitz\n");
    const Result result = run({"--print", "f.fpo", "--table", "t.csv", "--printer", queue});
    EXPECT_EQ(result.exit, 1) << result.err.toStdString();

    // Rows 2 and 4, each with its two pages, in this order.
    const std::vector<std::pair<QString, QString>> expected = {
        {"t-2", "Anna"}, {"t-2", "Berlin"}, {"t-4", "Carl"}, {"t-4", "Chemnitz"}};
    std::vector<Job> jobs;
    QElapsedTimer waited;
    waited.start();
    // The jobs finish in the scheduler after the program has ended, so the log is polled, for two
    // minutes at the longest.
    while ((jobs = finishedJobs(dir.filePath("log/page_log"))).size() < expected.size() &&
           waited.elapsed() < 120000)
        QThread::msleep(200);
    // The scheduler may be writing the last line still.
    QThread::msleep(500);
    // Read again after the pause, so that a job too many, logged late, is noticed by the count as
    // well.
    jobs = finishedJobs(dir.filePath("log/page_log"));
    ASSERT_EQ(jobs.size(), expected.size());
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(jobs[i].name.contains(expected[i].first)) << jobs[i].name.toStdString();
        // The jobs alternate between the two pages of a row, so an even index is page 1.
        EXPECT_TRUE(jobs[i].name.contains(i % 2 == 0 ? "Seite 1" : "Seite 2"));
        // The number of the job is padded to five digits: job 42 is looked up as d00042-001.
        const QString spooled =
            dir.filePath(QString("spool/d%1-001").arg(jobs[i].id, 5, 10, QChar('0')));
        const auto words = pdfWords(spooled);
        // The table fills one field on each page and leaves S1F2 empty, so one word is all a page
        // may carry.
        ASSERT_EQ(words.size(), 1u);
        EXPECT_EQ(words.front().text, expected[i].second);
    }
}
