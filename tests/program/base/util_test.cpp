/*
 * Pins the German texts of the string table byte for byte and the way the message functions turn
 * them into boxes, captions, file filters and titles. Texts are fetched by number, filled in like
 * printf formats and cut to the length their destination allows. The boxes land in a
 * ScriptedMessages object, which supplies the answers queued beforehand and keeps text, icon,
 * buttons, caption and focus for inspection. The remaining tests cover a missing text number, the
 * check for a writeable file and the report of an old printer driver.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

#include "devnames.h"
#include "scripted_messages.h"
#include "string_ids.h"
#include "stringtable.h"
#include "temp_dir.h"
#include "util.h"

using namespace zorvan;

using namespace platform;

namespace {

// The pieces of a double-zero-terminated filter list.
std::vector<std::string> filterPieces(const char* filter) {
    std::vector<std::string> pieces;
    // The step uses the piece just added: its length plus one for the zero byte, so "*.dat" moves
    // p on by 6.
    for (const char* p = filter;; p += pieces.back().size() + 1) {
        pieces.emplace_back(p);
        if (pieces.back().empty())
            break;
    }
    return pieces;
}

} // namespace

TEST(StringTable, TextsAreWindows1252Bytes) {
    // Bytes above 127 are written as hex escapes. The literal is split where a hex digit follows,
    // since "\xf6ffnen" would be read as one overlong escape.
    EXPECT_EQ(loadString(kMsgWindowTitle, 130), "Zorvan %s Seite %d");
    EXPECT_EQ(loadString(kMsgCannotOpenFile, 130), "Kann Datei '%s' nicht \xf6"
                                                   "ffnen");
    EXPECT_EQ(loadString(kMsgFormMaximumSize, 130), "Maximalma\xdf eines Formulars:\n\t%d %s");
    EXPECT_EQ(loadString(kMsgOldPrinterDriver, 130),
              "Der Ger\xe4tetreiber von %s unterst\xfctzt Windows 3.0 nicht");
    EXPECT_EQ(loadString(kMsgNotAssigned, 130), "nicht belegt"); // carried though nothing shows it
    // A number without a text gives an empty string here; the box "Kein String unter ..." comes
    // from mkFilter and mkTitle.
    EXPECT_EQ(loadString(13, 130), "");
    EXPECT_EQ(loadString(kMsgNoString, 130), "Kein String unter %d");
    // The limit counts characters without a terminator: "interner F" is exactly 10 long.
    EXPECT_EQ(loadString(kMsgInternalError, 10), "interner F");
}

// Texts the program showed from its code before they joined the table, as
// the user reads them; no other test pins these.
TEST(StringTable, TextsShownWholeKeepTheirBytes) {
    // These calls pass no limit, so the texts must come back whole. Placeholders such as %d and
    // %ld stay unfilled, because loadString does no formatting.
    const std::pair<unsigned short, std::string> cases[] = {
        {kMsgBitmapTopDown, "Die Bitmap ist von oben nach unten gespeichert.\nEs k\xf6"
                            "nnen nur Bitmaps gezeigt werden, deren unterste Zeile zuerst kommt."},
        {kMsgBitmapDepth, "Bitmaps mit %d Bit pro Bildpunkt k\xf6nnen nicht gezeigt werden.\n"
                          "M\xf6glich sind 1, 4, 8 und 24 Bit."},
        {kMsgBitmapDoesNotFit, "Die Bitmap ist unvollst\xe4ndig: Kopf, Farbtabelle und Bildzeilen\n"
                               "passen nicht in die Datei."},
        {kMsgScanUnreadable,
         "Die %s-Datei ist besch\xe4"
         "digt oder in einer Form gespeichert,\ndie nicht gelesen werden kann."},
        {kMsgConvertingPicture, "Bild umwandeln"},
        {kMsgReadingFields, "fields"},
        {kMsgHelpForward, "&Vorw\xe4rts"},
        {kMsgHelpOverview, "\xdc&bersicht"},
        {kMsgHelpSearching, "Suche l\xe4uft ..."},
        {kMsgHelpPagesFound, "%ld Seiten gefunden:"},
        {kMsgAboutNotice, "Formulare am Bildschirm ausf\xfcllen und drucken"},
        {kMsgAboutCaption, "Information \xfc"
                           "ber Zorvan"},
        {kMsgMainWindowCaption, "Formularmanager"},
    };
    for (const auto& [id, text] : cases)
        EXPECT_EQ(loadString(id), text) << id;
    // Whole, however long: the --help text is longer than any box's limit.
    EXPECT_GT(loadString(kMsgBatchHelp).size(), 511u);
}

TEST(Messages, BoxesCarryTheirIconButtonsAndCaption) {
    ScriptedMessages boxes;
    printError(kMsgCannotOpenFile, "a.dat");
    EXPECT_EQ(boxes.last().text, "Kann Datei 'a.dat' nicht \xf6"
                                 "ffnen");
    EXPECT_EQ(boxes.last().icon, BoxIcon::Exclamation);
    EXPECT_EQ(boxes.last().buttons, BoxButtons::Ok);
    EXPECT_EQ(boxes.last().caption, "Zorvan");
    // An error box leaves the focus alone, while RetryCancelBox and OkMsgBox below ask for it to
    // be restored.
    EXPECT_EQ(boxes.last().focus, FocusAfterBox::LeaveAlone);

    EXPECT_EQ(printInternError(kMsgInternalError, "FIELD", 7), IDOK);
    EXPECT_EQ(boxes.last().text, "interner Fehler in Modul FIELD an Zeile 7");
    EXPECT_EQ(boxes.last().icon, BoxIcon::Stop);
    EXPECT_EQ(boxes.last().caption, "Zorvan");

    // The answer has to be queued before the call, because the box returns it at once.
    boxes.answer(IDNO);
    EXPECT_EQ(YesNoQuery(kMsgOverwriteBadMeasures, "x.par"), IDNO);
    EXPECT_EQ(boxes.last().icon, BoxIcon::Question);
    EXPECT_EQ(boxes.last().buttons, BoxButtons::YesNo);
    EXPECT_EQ(boxes.last().caption, "Zorvan");

    boxes.answer(IDRETRY);
    EXPECT_EQ(RetryCancelBox(kMsgCannotWriteFile, "f.fsa"), IDRETRY);
    EXPECT_EQ(boxes.last().icon, BoxIcon::None);
    EXPECT_EQ(boxes.last().buttons, BoxButtons::RetryCancel);
    EXPECT_EQ(boxes.last().focus, FocusAfterBox::Restore);
    EXPECT_EQ(boxes.last().caption, "Zorvan");

    OkMsgBox("Info", "%d Seiten", 3);
    EXPECT_EQ(boxes.last().caption, "Info");
    EXPECT_EQ(boxes.last().text, "3 Seiten");
    EXPECT_EQ(boxes.last().focus, FocusAfterBox::Restore);
    // An empty caption falls back to the program's name.
    OkMsgBox("", "ohne eigenen Titel");
    EXPECT_EQ(boxes.last().caption, "Zorvan");
}

// Slips a reader trips over: a misspelt word, a file type glued to its
// description, two blanks where one belongs, a blank after a line break, two
// words run together.
TEST(StringTable, TextsTheUserReadsHaveNoPlainSlips) {
    // Works on single Windows-1252 bytes, hence the umlauts listed by hand. The last alternative
    // finds a capital between two small letters, as in "DateiName"; "Daten(*.dat)" fails for lack
    // of a blank before the bracket.
    const std::regex slips("systm|Verzeichniss\\b|(Formular|Bilder|Daten) Verzeichnis|[^ "
                           "(]\\(\\*\\.|  [^ ]|\n |[a-z\xe4\xf6\xfc\xdf][A-Z][a-z]");
    // Runs over the whole range of numbers, so a text added later below 1000 is checked too.
    // Unused numbers give an empty string, which matches no alternative.
    for (unsigned short id = 0; id < 1000; ++id) {
        const std::string text = loadString(id, 4000);
        if (id == kMsgBatchHelp || id == kMsgFieldListHeading)
            continue; // laid out in columns, on purpose
        EXPECT_FALSE(std::regex_search(text, slips)) << id << ": " << text;
    }
    EXPECT_EQ(loadString(kMsgChooseDataDirectory, 130), "Datenverzeichnis ausw\xe4hlen");
    EXPECT_EQ(loadString(kMsgFormFilter, 130),
              "systemabh\xe4ngig (*.fsa)|*.fsa|portable (*.fpo)|*.fpo|komprimiert (*.fpz)|*.fpz|");
}

TEST(Messages, ExitTheApplicationOnlyShowsABox) {
    ScriptedMessages boxes;
    // The call returns, otherwise the checks after it would never run.
    exitTheApplication("TOKENIZE", 174, "not yet implemented");
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.last().caption, "Fatal error");
    EXPECT_EQ(boxes.last().text, "In file TOKENIZE line 174 error'not yet implemented'");
}

TEST(Messages, LongTextsAreCut) {
    ScriptedMessages boxes;
    const std::string longName(1000, 'n');
    printError(kMsgCannotOpenFile, longName.c_str());
    // The finished text is cut, not the name alone: 511 characters for an error box, 255 for a
    // question.
    EXPECT_EQ(boxes.last().text.size(), 511u);
    YesNoQuery(kMsgOverwriteBadMeasures, longName.c_str());
    EXPECT_EQ(boxes.last().text.size(), 255u);

    char caption[132];
    getMessage(caption, kMsgReadingFile, "form.fsa");
    EXPECT_STREQ(caption, "Die Datei form.fsa wird gelesen");
    // No length is passed, yet the text is cut to the array: "Die Datei" has 9 characters, and the
    // terminator takes the tenth place.
    char tiny[10];
    getMessage(tiny, kMsgReadingFile, "form.fsa");
    EXPECT_STREQ(tiny, "Die Datei");
}

TEST(Messages, FilterAndTitle) {
    ScriptedMessages boxes;
    const char* filter = mkFilter(kMsgDataFilter);
    // Must stop the test on null, since filterPieces reads through the pointer.
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(filterPieces(filter),
              (std::vector<std::string>{"Daten (*.dat)", "*.dat", "Alle (*.*)", "*.*", ""}));
    EXPECT_EQ(filterPieces(mkFilter(kMsgFormFilter)).at(0), "systemabh\xe4ngig (*.fsa)");
    EXPECT_STREQ(mkTitle(kMsgOpenFormTitle), "Formular \xf6"
                                             "ffnen");
    EXPECT_TRUE(boxes.shown().empty());

    // Both functions share one signature and the same failure: a null pointer and one box with the
    // stop icon. Clearing the boxes in each round keeps the count at one.
    for (auto* make : {&mkFilter, &mkTitle}) {
        boxes.clear();
        EXPECT_EQ(make(13), nullptr);
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.last().text, "Kein String unter 13");
        EXPECT_EQ(boxes.last().icon, BoxIcon::Stop);
    }
}

TEST(Messages, WriteableFile) {
    TempDir dir;
    const std::string file = dir.writeText("m.par", "");
    // Any value but zero means writeable. An empty file counts, whereas a read-only file, a
    // missing one and a directory do not.
    EXPECT_NE(writeableFile(file.c_str()), 0);
    ::chmod(file.c_str(), 0444);
    EXPECT_EQ(writeableFile(file.c_str()), 0);
    EXPECT_EQ(writeableFile(dir.file("none.par").c_str()), 0);
    EXPECT_EQ(writeableFile(dir.path().c_str()), 0);
}

TEST(Messages, ReportOldDriverNamesTheDevice) {
    ScriptedMessages boxes;
    reportOldDriver(makeDevNames("CUPS", "Laser 5", "lpt1"));
    EXPECT_EQ(boxes.last().text,
              "Der Ger\xe4tetreiber von Laser 5 unterst\xfctzt Windows 3.0 nicht");
    // Two bytes are too short even for the header of a DEVNAMES block. The name is then empty and
    // the box still appears, with two blanks where the name would stand.
    reportOldDriver(std::vector<std::uint8_t>{1, 2});
    EXPECT_EQ(boxes.last().text, "Der Ger\xe4tetreiber von  unterst\xfctzt Windows 3.0 nicht");
}
