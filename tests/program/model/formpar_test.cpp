// Paper formats: the measures file read into the list of named formats,
// incomplete entries, printing with the decimal comma, and the write-back.
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "formpar.h"
#include "german_locale.h"
#include "read_file.h"
#include "safe_file.h"
#include "scripted_messages.h"
#include "temp_dir.h"

using namespace zorvan;

namespace {

class MeasuresFile : public ::testing::Test {
protected:
    void SetUp() override { paperFormats() = PaperFormats{}; }
    void TearDown() override { paperFormats() = PaperFormats{}; }
    // Writes `text` as the measures file; its path goes to `path`.
    void write(const std::string& text) {
        const std::string file = dir + "/zorvan.par";
        std::ofstream(file, std::ios::binary) << text;
        std::snprintf(path, sizeof path, "%s", file.c_str());
    }
    std::string read(const std::string& file = "") const {
        return readFile(file.empty() ? dir + "/zorvan.par" : file);
    }
    std::vector<std::string> names() const {
        std::vector<std::string> result;
        for (const auto& entry : paperFormats().list)
            result.push_back(entry->name);
        return result;
    }
    void init() { NamedParameter::init(path, pages, 10); }

    TempDir scratch;
    std::string dir = scratch.path().string();
    char path[80] = {};
    NamedParameter pages[10];
};

} // namespace

TEST_F(MeasuresFile, NoFileGivesDinA4OnEveryPage) {
    platform::ScriptedMessages boxes;
    std::snprintf(path, sizeof path, "%s/missing.par", dir.c_str());
    init();
    EXPECT_EQ(names(), std::vector<std::string>{"DINA4"});
    EXPECT_EQ(paperFormats().unchanged, 1); // the default is no change of the user's
    for (const NamedParameter& page : pages) {
        EXPECT_EQ(page, NamedParameter(Unit::cm, 210, 297, "DINA4")); // the true A4
        EXPECT_EQ(page.unit, Unit::cm);
    }
    EXPECT_STREQ(paperFormats().freeDefined.name, "Frei definiert");
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(MeasuresFile, EntriesAreListedNewestFirstAndTheLastIsCurrent) {
    platform::ScriptedMessages boxes;
    write("A 100 200 cm\nB 300 400 inch\n\"DIN A5\" 0x94 0210 cm   DIN A4 210 297 cm\n"
          "X 100 abc cm\n");
    init();
    EXPECT_EQ(names(), (std::vector<std::string>{"X", "DIN A4", "DIN A5", "B", "A"}));
    EXPECT_EQ(paperFormats().unchanged, 1);
    EXPECT_EQ(paperFormats().actual, paperFormats().list.front().get());
    EXPECT_EQ(paperFormats().actual->height, 0); // "abc" has no digits
    const auto& a5 = *std::next(paperFormats().list.begin(), 2);
    EXPECT_EQ(a5->width, 148);
    EXPECT_EQ(a5->height, 136); // octal
    const auto& b = *std::next(paperFormats().list.begin(), 3);
    EXPECT_EQ(b->unit, Unit::inch);
    EXPECT_STREQ(pages[9].name, "X");
    EXPECT_TRUE(boxes.shown().empty());
}

// The longest name the reader takes is 15 characters, in one word or in
// several joined with blanks; one more makes the entry incomplete.
TEST_F(MeasuresFile, NamesOfFifteenCharactersAreReadAndSixteenAreNot) {
    struct Case {
        const char* text;
        std::vector<std::string> names;
        std::size_t boxes;
    };
    const Case cases[] = {
        {"Fuenfzehnzeiche 210 297 cm\n", {"Fuenfzehnzeiche"}, 0},
        {"Umschlag C4 neu 229 324 cm\n", {"Umschlag C4 neu"}, 0},
        {"\"Umschlag C4 neu\" 229 324 cm\n", {"Umschlag C4 neu"}, 0},
        {"A 1 2 cm\nSechzehnzeichen! 210 297 cm\n", {"A"}, 1},
        {"A 1 2 cm\nUmschlag C4 neu2 229 324 cm\n", {"A"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        paperFormats() = PaperFormats{};
        platform::ScriptedMessages boxes;
        boxes.answer(platform::IDNO);
        write(c.text);
        init();
        EXPECT_EQ(names(), c.names);
        EXPECT_EQ(boxes.shown().size(), c.boxes);
        if (c.boxes == 0) {
            EXPECT_STREQ(pages[0].name, c.names.front().c_str());
            EXPECT_EQ(pages[0].unit, Unit::cm);
            EXPECT_GT(pages[0].height, 290);
        }
    }
}

TEST_F(MeasuresFile, AnIncompleteEntryAsksWhetherToOverwriteTheFile) {
    struct Case {
        const char* text;
        std::vector<std::string> kept;
    };
    const Case cases[] = {
        {"A 1 2 cm\nSehr langer Formatname 100 100 cm\n", {"A"}},
        {"A 1 2 cm\nX 100 200 mm\nB 1 2 cm\n", {"A"}},
        {"A 1 2 cm\nX 100 200\n", {"A"}},
        {"A 1 2 cm\nX\n", {"A"}},
        {"X 100 200 mm\n", {"DINA4"}},
    };
    for (const Case& c : cases) {
        for (const int answer : {platform::IDYES, platform::IDNO}) {
            paperFormats() = PaperFormats{};
            platform::ScriptedMessages boxes;
            boxes.answer(answer);
            write(c.text);
            const std::string file = path;
            init();
            EXPECT_EQ(names(), c.kept) << c.text;
            ASSERT_EQ(boxes.shown().size(), 1u) << c.text;
            EXPECT_EQ(boxes.last().text, "Die Datei '" + file +
                                             "' ist unvollst\xe4ndig\nbzw. keine Ma\xdf"
                                             "datei.\nM\xf6"
                                             "chten Sie sie \xfc"
                                             "berschreiben?");
            EXPECT_EQ(std::string(path), answer == platform::IDNO ? "" : file) << c.text;
        }
    }
}

TEST_F(MeasuresFile, PrintUsesTheDecimalCommaAndDropsZeroDecimals) {
    char out[NamedParameter::printChars];
    struct Case {
        NamedParameter format;
        const char* text;
    };
    for (const Case& c : {Case{NamedParameter(Unit::cm, 210, 295), "21 cm 29,5 cm"},
                          Case{NamedParameter(Unit::inch, 850, 1100), "8,50 zoll 11 zoll"},
                          Case{NamedParameter(Unit::inch, 5, 0), "0,05 zoll 0,00 zoll"},
                          Case{NamedParameter(Unit::cm, 0, 7), "0,0 cm 0,7 cm"}}) {
        c.format.print(out);
        EXPECT_STREQ(out, c.text);
    }
}

TEST_F(MeasuresFile, TheWriteBackKeepsListAndCurrentFormatForTheNextStart) {
    platform::ScriptedMessages boxes;
    write("A 100 200 cm\nB 300 400 inch\n");
    init();
    NamedParameter::exit(path); // unchanged: nothing written
    EXPECT_EQ(read(), "A 100 200 cm\nB 300 400 inch\n");

    paperFormats().list.push_front(std::make_unique<NamedParameter>(Unit::cm, 1, 2, "Neu 4x"));
    paperFormats().unchanged = 0; // as the compose dialog leaves it
    NamedParameter::exit(path);
    // B is still the current format and goes last.
    EXPECT_EQ(read(), "A 100 200 cm\n\"Neu 4x\" 1 2 cm\nB 300 400 inch\n");

    // Another current format: the next start has it again.
    paperFormats() = PaperFormats{};
    init();
    EXPECT_EQ(names(), (std::vector<std::string>{"B", "Neu 4x", "A"}));
    paperFormats().actual = std::next(paperFormats().list.begin(), 1)->get();
    paperFormats().unchanged = 0;
    NamedParameter::exit(path);
    paperFormats() = PaperFormats{};
    init();
    EXPECT_EQ(names(), (std::vector<std::string>{"Neu 4x", "B", "A"}));
    EXPECT_STREQ(paperFormats().actual->name, "Neu 4x");
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_FALSE(std::filesystem::exists(std::string(path) + ".neu"));
}

TEST_F(MeasuresFile, NoWriteBackForAForgottenPathOrAProtectedFile) {
    platform::ScriptedMessages boxes;
    write("A 100 200 cm\n");
    init();
    paperFormats().unchanged = 0;
    char empty[80] = "";
    NamedParameter::exit(empty);
    ::chmod(path, 0444);
    NamedParameter::exit(path);
    EXPECT_EQ(read(), "A 100 200 cm\n");
    EXPECT_TRUE(boxes.shown().empty());

    // A directory that cannot take the new file: kMsgCannotOpenFile, old file kept.
    std::snprintf(path, sizeof path, "%s/no/such/dir.par", dir.c_str());
    NamedParameter::exit(path);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.last().text, "Kann Datei '" + std::string(path) +
                                     "' nicht \xf6"
                                     "ffnen");
}

TEST(Parameter, EqualityComparesSizesAndNames) {
    EXPECT_EQ(Parameter(Unit::cm, 1, 2), Parameter(Unit::inch, 1, 2));
    EXPECT_NE(Parameter(Unit::cm, 1, 2), Parameter(Unit::cm, 2, 1));
    EXPECT_EQ(NamedParameter(Unit::cm, 1, 2, "A"), NamedParameter(Unit::inch, 1, 2, "A"));
    EXPECT_NE(NamedParameter(Unit::cm, 1, 2, "A"), NamedParameter(Unit::cm, 1, 2, "a"));
    NamedParameter longName(Unit::cm, 1, 2, "0123456789abcdefXYZ");
    EXPECT_STREQ(longName.name, "0123456789abcde");
}

// The list goes back to the file only when the user changed it, and never
// over a file whose list could not be read: the user's formats are not
// replaced by the default line.
TEST_F(MeasuresFile, AListNotReadFromTheFileIsNeverWrittenOverIt) {
    const std::string tooLong = "A 100 200 cm\n" + std::string(33000, ' ') + "B 1 2 cm\n";
    struct Case {
        const char* what;
        std::string text;
        int answer;          // to the query for an incomplete entry
        bool changedWritten; // is a changed list written back?
    } cases[] = {
        {"longer than 32,767 bytes", tooLong, platform::IDYES, false},
        {"damaged, overwriting allowed", "X 100 200 mm\n", platform::IDYES, true},
        {"damaged, overwriting refused", "A 1 2 cm\nX 100 200 mm\n", platform::IDNO, false},
        {"read", "A 1 2 cm\n", platform::IDYES, true},
    };
    for (const Case& c : cases) {
        for (const bool changed : {false, true}) {
            paperFormats() = PaperFormats{};
            platform::ScriptedMessages boxes;
            boxes.answer(c.answer);
            write(c.text);
            init();
            if (changed) {
                paperFormats().list.push_back(
                    std::make_unique<NamedParameter>(Unit::cm, 1, 2, "Neu"));
                NamedParameter::markChanged();
            }
            NamedParameter::exit(path);
            const bool written = changed && c.changedWritten;
            EXPECT_EQ(read() == c.text, !written) << c.what << (changed ? ", changed" : "");
            EXPECT_EQ(std::filesystem::exists(dir + "/zorvan.par"), true);
        }
    }
    // A measures file that is no plain file is not read, and not replaced.
    paperFormats() = PaperFormats{};
    ::mkfifo((dir + "/pipe.par").c_str(), 0644);
    std::snprintf(path, sizeof path, "%s/pipe.par", dir.c_str());
    init();
    NamedParameter::markChanged();
    NamedParameter::exit(path);
    EXPECT_TRUE(std::filesystem::is_fifo(path));
}

// Without a measures file the default list is not written either, so a
// program directory that may not be written shows no message at every end.
TEST_F(MeasuresFile, NoFileAndNoChangeWritesNothing) {
    platform::ScriptedMessages boxes;
    for (const char* name : {"/form.par", "/unwritable/form.par"}) {
        paperFormats() = PaperFormats{};
        std::snprintf(path, sizeof path, "%s%s", dir.c_str(), name);
        init();
        NamedParameter::exit(path);
        EXPECT_FALSE(std::filesystem::exists(path)) << name;
    }
    EXPECT_TRUE(boxes.shown().empty());

    // Once the user changed the list, it makes the file.
    paperFormats() = PaperFormats{};
    std::snprintf(path, sizeof path, "%s/form.par", dir.c_str());
    init();
    NamedParameter::markChanged();
    NamedParameter::exit(path);
    EXPECT_EQ(read(dir + "/form.par"), "DINA4 210 297 cm\n");
}

// The measures file is the same on a German desktop: its numbers are
// whole tenths, never formatted by the locale.
TEST_F(MeasuresFile, TheWriteBackIsTheSameOnAGermanDesktop) {
    GermanLocale german;
    ZV_EXPECT_GERMAN_LOCALE(german);
    platform::ScriptedMessages boxes;
    write("Letter 850 1100 inch\nDINA4 210 297 cm\n");
    init();
    paperFormats().list.push_front(std::make_unique<NamedParameter>(Unit::cm, 1234, 5678, "Plan"));
    NamedParameter::markChanged();
    NamedParameter::exit(path);
    const std::string written = read();
    EXPECT_NE(written.find("Plan 1234 5678 cm\n"), std::string::npos) << written;
    EXPECT_NE(written.find("Letter 850 1100 inch\n"), std::string::npos) << written;
    EXPECT_EQ(written.find(','), std::string::npos) << written;
    EXPECT_TRUE(boxes.shown().empty());
}

// The write-back is a safe save: a failure at any step leaves the old list,
// the file keeps its mode, and a link keeps pointing to the written file.
TEST_F(MeasuresFile, TheWriteBackIsASafeSave) {
    platform::ScriptedMessages boxes;
    write("A 100 200 cm\n");
    init();
    paperFormats().list.push_front(std::make_unique<NamedParameter>(Unit::cm, 1, 2, "Neu"));
    NamedParameter::markChanged();
    for (const platform::SaveStep failing :
         {platform::SaveStep::create, platform::SaveStep::write, platform::SaveStep::flush,
          platform::SaveStep::replace}) {
        boxes.clear();
        platform::installSaveFaults([&](platform::SaveStep step) { return step == failing; });
        NamedParameter::exit(path);
        platform::installSaveFaults(nullptr);
        EXPECT_EQ(read(), "A 100 200 cm\n") << int(failing);
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.last().text,
                  (failing == platform::SaveStep::create
                       ? "Kann Datei '" + std::string(path) +
                             "' nicht \xf6"
                             "ffnen"
                       : "Auf Datei " + std::string(path) + " kann nicht mehr geschrieben werden"));
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir),
                                std::filesystem::directory_iterator()),
                  1);
    }

    boxes.clear();
    ::chmod(path, 0600);
    const std::string link = dir + "/link.par";
    std::filesystem::create_symlink("zorvan.par", link);
    NamedParameter::exit(link.c_str());
    EXPECT_EQ(read(), "Neu 1 2 cm\nA 100 200 cm\n");
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    struct stat info {};
    ::stat(path, &info);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir),
                            std::filesystem::directory_iterator()),
              2);
    EXPECT_TRUE(boxes.shown().empty());
}
