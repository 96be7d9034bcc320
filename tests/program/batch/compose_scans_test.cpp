// `zorvan --compose FORM PICTURE... [--detect]` run as a script runs it:
// every picture of every file a page, its paper the named format it fits,
// the fields found with --detect and listed by --fields; empty, damaged and
// missing pictures, too many of them and --detect alone get their exit
// status and message.
#include <gtest/gtest.h>

#include <QProcess>
#include <QWidget>
#include <filesystem>
#include <fstream>

#include "batch_options.h"
#include "formular_windows.h"
#include "image.h"
#include "qt_text.h"
#include "scanned_form.h"
#include "temp_dir.h"
#include "the_form.h"

using namespace zorvan;

namespace {

// Starts the built program as a child process in a temporary directory and judges it by exit
// status, standard error and the form files it leaves there. The fixture first generates a scan
// whose fields are known and a picture file of zero bytes. Its run() puts each call in that same
// directory, so a form composed by one call can be listed by the next or read back inside the test
// process. The last test starts no program: it hands arguments straight to the option parser.
const std::string kScans = ZV_TEST_DATA_DIR "/scans/";

struct Result {
    // Stays -1 when the program did not finish in time or crashed, so such a run cannot pass for
    // an exit status of 0, 2 or 3.
    int exit = -1;
    QString out;
    QString err;
};

class ComposeScans : public ::testing::Test {
protected:
    // Runs before each test of the fixture. The ASSERT matters: a fatal failure here keeps the
    // test body from running with an empty truth, where both limits on the number of detected
    // fields would be 0.
    void SetUp() override {
        formgen::Recipe recipe;
        recipe.dpi = 200;
        truth = formgen::makeScannedForm(recipe, dir.file("seite.png")).truth;
        ASSERT_FALSE(truth.empty());
        std::ofstream(dir.file("leer.png"), std::ios::binary);
    }

    Result run(const QStringList& arguments) const {
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // A home of its own: no settings file of the user's.
        environment.insert("HOME", QString::fromStdString(dir.file("")));
        // Set along with HOME because an inherited XDG_CONFIG_HOME takes precedence over the
        // .config directory below HOME.
        environment.insert("XDG_CONFIG_HOME", QString::fromStdString(dir.file("")));
        program.setProcessEnvironment(environment);
        // Lets the tests pass bare names such as "seite.png" and find the results again through
        // dir.file().
        program.setWorkingDirectory(QString::fromStdString(dir.file("")));
        program.start(QStringLiteral(ZV_ZORVAN_PROGRAM), arguments);
        Result result;
        // Waits up to two minutes. On a timeout the Result goes back with exit -1 and both texts
        // empty.
        if (!program.waitForFinished(120000))
            return result;
        // QProcess gives a meaningful exit code after a normal exit only, so a crash is mapped to
        // -1.
        result.exit = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
        result.out = QString::fromUtf8(program.readAllStandardOutput());
        result.err = QString::fromUtf8(program.readAllStandardError());
        return result;
    }

    // The lines --fields lists for `form`, its header left out.
    QStringList fieldLines(const char* form) const {
        const Result listed = run({"--fields", form});
        EXPECT_EQ(listed.exit, 0) << listed.err.toStdString();
        // Skipping empty parts drops the piece after the final line break, which would otherwise
        // count as one more field.
        QStringList lines = listed.out.split('\n', Qt::SkipEmptyParts);
        if (!lines.isEmpty())
            lines.removeFirst();
        return lines;
    }

    TempDir dir;
    // The fields the generator drew, the measure for what --detect finds.
    std::vector<formgen::TruthField> truth;
};

} // namespace

TEST_F(ComposeScans, AScanBecomesAPageAndWithDetectItsFieldsToo) {
    const Result plain = run({"--compose", "leer.fpo", "seite.png"});
    ASSERT_EQ(plain.exit, 0) << plain.err.toStdString();
    EXPECT_EQ(plain.err, "");
    EXPECT_TRUE(fieldLines("leer.fpo").isEmpty());

    const Result detected = run({"--compose", "antrag.fpo", "seite.png", "--detect"});
    ASSERT_EQ(detected.exit, 0) << detected.err.toStdString();
    const QStringList lines = fieldLines("antrag.fpo");
    // Detection may miss or invent about a tenth of the fields. The division is in whole numbers:
    // with 45 true fields the limits are 40 and 49.
    EXPECT_GE(lines.size(), qsizetype(truth.size() * 9 / 10));
    EXPECT_LE(lines.size(), qsizetype(truth.size() * 11 / 10));
    // The number listed from the saved form must stand twice in the message, as found and as newly
    // created, so the message and the file are checked against each other.
    const QString count = QString::number(lines.size());
    EXPECT_TRUE(detected.err.startsWith("zorvan: Felder erkannt: " + count + " gefunden, " + count +
                                        " neu angelegt (K\u00e4stchen: "))
        << detected.err.toStdString();
    // Each field on the first page, in the order the next-field key walks.
    EXPECT_TRUE(lines.front().startsWith("S1F1\t1\t1\t"));
    // With the first line S1F1, the last line must carry the count as its number: 40 lines end
    // with S1F40.
    EXPECT_TRUE(lines.back().startsWith("S1F" + count + "\t"));

    TheForm form;
    QWidget pageArea;
    // The name has to be set before read(), which is given no path of its own.
    theForm.setFname(dir.file("antrag.fpo"));
    ASSERT_EQ(zorvan::read(theForm, &pageArea), 0);
    // Fatal, because the next line dereferences the picture.
    ASSERT_NE(theForm.page(0)(), nullptr);
    EXPECT_TRUE(theForm.page(0)()->complete()); // portable: the scan is kept
    EXPECT_EQ(theForm.page(1)(), nullptr);
    // The A4 scan shows the named format it fits.
    EXPECT_EQ(theForm.page(0).paper.width, 210);
    EXPECT_EQ(theForm.page(0).paper.height, 297);
    EXPECT_EQ(countField(theForm.store(0)), lines.size());
}

TEST_F(ComposeScans, EveryPictureOfEveryFileIsAPageAndTheNameChoosesTheKind) {
    // Three pages of a PDF, two of a TIFF, the generated scan: six pages,
    // saved as a system-dependent form by its name.
    const Result result =
        run({"--compose", "seiten.fsa", QString::fromStdString(kScans) + "pdf3pages.pdf",
             QString::fromStdString(kScans) + "tiff2pages.tif", "seite.png", "--detect"});
    ASSERT_EQ(result.exit, 0) << result.err.toStdString();
    EXPECT_TRUE(result.err.contains("zorvan: Seite 6: Felder erkannt: "))
        << result.err.toStdString();
    TheForm form;
    QWidget pageArea;
    theForm.setFname(dir.file("seiten.fsa"));
    ASSERT_EQ(zorvan::read(theForm, &pageArea), 0);
    // Indexes 0 to 5 are the six pages: the PDF gives 0 to 2, the TIFF 3 and 4, seite.png 5.
    for (int p = 0; p < 6; ++p) {
        ASSERT_NE(theForm.page(p)(), nullptr) << p;
        EXPECT_TRUE(theForm.page(p)()->ddbOnly()) << p;
    }
    EXPECT_EQ(theForm.page(6)(), nullptr);
    // Fields are stored by page, and the sixth picture's are in store 5.
    EXPECT_GT(countField(theForm.store(5)), 0);
}

TEST_F(ComposeScans, APictureNoNamedFormatFitsGivesItsPageItsOwnSize) {
    const Result result =
        run({"--compose", "karte.fpo", QString::fromStdString(kScans) + "a6card.png", "--detect"});
    ASSERT_EQ(result.exit, 0) << result.err.toStdString();
    // The whole of standard error is compared. With a single picture the message has no "Seite 6:"
    // part as it has with several.
    EXPECT_EQ(result.err,
              "zorvan: Felder erkannt: 2 gefunden, 2 neu angelegt (K\u00e4stchen: 2).\n");
    TheForm form;
    QWidget pageArea;
    theForm.setFname(dir.file("karte.fpo"));
    ASSERT_EQ(zorvan::read(theForm, &pageArea), 0);
    // 1240 / 300 * 25.4 is 104.99 mm, rounded to 105; 1748 pixels give 148 in the same way.
    EXPECT_EQ(theForm.page(0).paper.width, 105); // 1240 x 1748 pixels at 300 dpi
    EXPECT_EQ(theForm.page(0).paper.height, 148);
    // The page without a picture after it has the current format.
    EXPECT_EQ(theForm.page(1).paper.width, 210);
    EXPECT_EQ(theForm.page(1).paper.height, 297);
    EXPECT_EQ(countField(theForm.store(0)), 2);
}

TEST_F(ComposeScans, PicturesThatCannotBeReadGiveTheirMessageAndNoForm) {
    const QString damaged = QString::fromStdString(kScans) + "damaged.png";
    // Three arguments and then the same picture eleven times, one more than a form has pages.
    QStringList eleven = {"--compose", "x.fpo", "--detect"};
    for (int i = 0; i < 11; ++i)
        eleven << "seite.png";
    struct Case {
        QStringList arguments;
        int exit;
        QString message; // a line of standard error
    };
    const std::vector<Case> cases = {
        {{"--compose", "x.fpo", "leer.png", "--detect"},
         3,
         "zorvan: Die Datei leer.png kann nicht als Bild gelesen werden:\nSie ist leer.\n"},
        {{"--compose", "x.fpo", "seite.png", damaged},
         3,
         "zorvan: Die PNG-Datei ist besch\u00e4digt oder in einer Form gespeichert,\n"},
        {{"--compose", "x.fpo", "fehlt.png"},
         3,
         "zorvan: Die Datei fehlt.png kann nicht als Bild gelesen werden:\n"},
        {eleven, 3,
         "zorvan: Zu viele Bilder: ein Formular hat h\u00f6chstens 10 Seiten ('seite.png' "
         "w\u00e4re "
         "die elfte).\n"},
        {{"--detect", "x.fpo", "seite.png"},
         2,
         "zorvan: Die Option --detect gilt nur mit --compose.\n"},
        {{"--compose", "x.fpo", "seite.png", "x.dat", "y.dat"},
         2,
         "zorvan: Zu viele Namen: 'y.dat'.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const Result result = run(c.arguments);
        EXPECT_EQ(result.exit, c.exit);
        // A substring test, since some expected texts are just the first line of a longer message.
        EXPECT_TRUE(result.err.contains(c.message)) << result.err.toStdString();
        // The cases share one directory, so a form left behind by one of them would also fail
        // those after it.
        EXPECT_FALSE(std::filesystem::exists(dir.file("x.fpo")));
    }
}

TEST(ComposeOptions, PicturesComeFirstAndTheDataFileAfterThem) {
    const auto parsed =
        parseBatchOptions({"--compose", "f.fpo", "a.PNG", "b.tiff", "--detect", "d.dat"});
    ASSERT_TRUE(std::holds_alternative<BatchOptions>(parsed));
    const BatchOptions& options = std::get<BatchOptions>(parsed);
    EXPECT_EQ(options.mode, BatchMode::Compose);
    EXPECT_TRUE(options.detect);
    // The pictures keep their order and spelling; d.dat ends the list because its name is not that
    // of a picture.
    EXPECT_EQ(options.dataFiles, (std::vector<std::string>{"a.PNG", "b.tiff"}));
    EXPECT_EQ(options.composeData, "d.dat");
    for (const char* name : {"a.pdf", "a.png", "a.jpg", "a.JPEG", "a.tif", "a.bmp", "a.pcx"})
        EXPECT_TRUE(namesPicture(name)) << name;
    // In "dir.png/a" the ending belongs to the directory, so it must not count.
    for (const char* name : {"a.dat", "a", "dir.png/a", "a.fpo"})
        EXPECT_FALSE(namesPicture(name)) << name;
}
