// Field names: their rules, the names part of the form file, and names
// through saving (both kinds), reading back and bad names parts.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <fstream>
#include <string>
#include <unistd.h>

#include "device.h"
#include "field_name_rules.h"
#include "field_name_store.h"
#include "fieldsto.h"
#include "formular.h"
#include "image.h"
#include "names_part.h"
#include "progress.h"
#include "read_file.h"
#include "scripted_messages.h"
#include "table_fields.h"
#include "temp_dir.h"
#include "tokenize.h"

using namespace zorvan;

namespace {

// The limit is inclusive: 64 bytes pass, 65 are too long. A lookalike could be read as a field's
// number or position, so digits alone and S, digits, F, digits are refused in either case, while
// the incomplete "S1F" and "SF3" pass.
TEST(FieldNameRules, WhatANameMayBe) {
    const struct {
        std::string name;
        NameProblem problem;
    } cases[] = {
        {"Name", NameProblem::none},
        {"Stra\xDF"
         "e und Hausnummer",
         NameProblem::none}, // Windows-1252
        {"Antragsteller.Name#2", NameProblem::none},
        {"   ", NameProblem::empty},
        {"", NameProblem::empty},
        {std::string(64, 'x'), NameProblem::none},
        {std::string(65, 'x'), NameProblem::tooLong},
        {"Zeile\neins", NameProblem::badCharacter},
        {"Tab\there", NameProblem::badCharacter},
        {"\"zitiert\"", NameProblem::badCharacter},
        {"12", NameProblem::lookalike},
        {"S1F3", NameProblem::lookalike},
        {"s10f2", NameProblem::lookalike},
        {"S1F", NameProblem::none},
        {"SF3", NameProblem::none},
        {"Summe", NameProblem::none},
    };
    for (const auto& c : cases)
        EXPECT_EQ(checkFieldName(c.name), c.problem) << c.name;
}

// Only the case of letters is evened out. 0xC4 against 0xE4 and 0x8A against 0x9A need the
// Windows-1252 table, but a blank at the end still counts and 0xDF is not expanded to "ss".
TEST(FieldNameRules, SameNameWithoutTheCaseOfWindows1252Letters) {
    EXPECT_TRUE(sameFieldName("IBAN", "iban"));
    EXPECT_TRUE(sameFieldName("\xC4nderung", "\xE4NDERUNG")); // Änderung
    EXPECT_TRUE(sameFieldName("\x8A"
                              "ef",
                              "\x9A"
                              "EF")); // Šef
    EXPECT_FALSE(sameFieldName("Name", "Name "));
    EXPECT_FALSE(sameFieldName("Stra\xDF"
                               "e",
                               "Strasse"));
}

// The bytes as a tokenizer reads them from a file.
NamesPart readPart(const std::string& text, const std::vector<int>& fieldsPerPage) {
    TempDir dir;
    const std::string path = dir.file("part");
    // The stream is a temporary, so it is closed and its bytes are written at the end of this
    // statement, before the file is opened again for the tokenizer.
    std::ofstream(path, std::ios::binary) << text;
    const int file = ::open(path.c_str(), O_RDONLY);
    Tokenizer tok(file, static_cast<int>(text.size()));
    NamesPart part = readNamesPart(tok, fieldsPerPage);
    ::close(file);
    return part;
}

TEST(NamesPart, WrittenAndReadBack) {
    // Places count from 0 in memory and from 1 in the file: {0, 2} is written as "1 3" and {1, 0}
    // as "2 1".
    const std::vector<NamedPlace> names = {{0, 0, "Name"}, {0, 2, "Vor name"}, {1, 0, "IBAN"}};
    const std::string text = namesPartText(names);
    EXPECT_EQ(text, "Names 3\n1 1 \"Name\"\n1 3 \"Vor name\"\n2 1 \"IBAN\"\n");
    const NamesPart part = readPart(text, {3, 1});
    EXPECT_EQ(part.outcome, NamesPart::taken);
    EXPECT_EQ(part.names, names);
    // Without names no part is written, not even "Names 0", and an empty text reads as none rather
    // than as refused.
    EXPECT_EQ(namesPartText({}), "");
    EXPECT_EQ(readPart("", {3}).outcome, NamesPart::none);
}

TEST(NamesPart, DamagedOrNotFittingTheFormIsRefusedWhole) {
    // The line counts from 1 within the part and is the one where reading gave up. "Names 2" with
    // a single entry gives 3, because the second entry should stand there.
    const struct {
        const char* text;
        int line;
    } cases[] = {
        {"Namen 1\n1 1 \"A\"\n", 1},
        {"Names x\n", 1},
        {"Names 2\n1 1 \"A\"\n", 3}, // fewer lines than it says
        {"Names 1\n3 1 \"A\"\n", 2}, // no such page
        {"Names 1\n1 4 \"A\"\n", 2}, // no such field
        {"Names 1\n0 1 \"A\"\n", 2},
        {"Names 2\n1 1 \"A\"\n1 2 \"a\"\n", 3}, // the same name twice
        {"Names 2\n1 1 \"A\"\n1 1 \"B\"\n", 3}, // one field named twice
        {"Names 1\n1 1 \"S2F1\"\n", 2},         // a name like the fields' own
        {"Names 1\n1 1 \" A\"\n", 2},           // blanks around it
        {"Names 1\n1 1\n", 2},
    };
    for (const auto& c : cases) {
        const NamesPart part = readPart(c.text, {3, 1});
        EXPECT_EQ(part.outcome, NamesPart::refused) << c.text;
        EXPECT_EQ(part.line, c.line) << c.text;
        EXPECT_TRUE(part.names.empty());
    }
}

// Callback for mapToAllField: 0 lets the walk go on to the next field, where 1 would end it here.
int noteFields(Field* field, QWidget*, void* data) {
    static_cast<std::vector<Field*>*>(data)->push_back(field);
    return 0;
}

std::vector<Field*> fieldsOf(int page) {
    std::vector<Field*> fields;
    mapToAllField(theForm.store(page), nullptr, noteFields, nullptr, &fields);
    return fields;
}

class NamesInFormFiles : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(fieldInitMem(), 0);
        ASSERT_EQ(textFieldInitMem(), 0);
        theForm.setFname(examples + "/antrag.fpo");
        ASSERT_EQ(theForm.read(windows, Device(), kDisplay, quiet), 0);
        ASSERT_GE(fieldsOf(0).size(), 3u);
    }
    void TearDown() override {
        for (int i = 0; i < Formular::maxPages; ++i) {
            resetFieldStore(theForm.store(i));
            theForm.page(i).setImage(nullptr);
        }
        // Reading sets the page count to that of the file, so it is raised again for the next test
        // on the same global form.
        theForm.pageCount = Formular::maxPages;
        // Resetting the stores must drop the names along with their fields, or they would turn up
        // in the next test.
        EXPECT_EQ(namedFieldCount(), 0u);
    }
    // The extension picks the kind, .fpo portable or .fsa system-dependent. The form keeps this
    // path as its file name until the name is set again, so the tests reopen by name.
    std::string save(const std::string& name) {
        theForm.setFname(dir.file(name));
        EXPECT_EQ(theForm.write(kDisplay, quiet), 0);
        return readFile(dir.file(name));
    }
    void reopenExample() {
        theForm.setFname(examples + "/antrag.fpo");
        ASSERT_EQ(theForm.read(windows, Device(), kDisplay, quiet), 0);
    }
    void reopen(const std::string& name) {
        theForm.setFname(dir.file(name));
        ASSERT_EQ(theForm.read(windows, Device(), kDisplay, quiet), 0);
    }

    // Goes into each saved file and is compared when an .fsa is read, so saving and reading must
    // use the same text.
    static constexpr const char* kDisplay = "offscreen 32bpp 96x96dpi";
    const std::string examples = std::string(ZV_SOURCE_DIR) + "/examples";
    platform::ScriptedMessages boxes;
    NoFieldWindows windows;
    SilentProgress quiet;
    TempDir dir;
};

// The length of the text part that line 1 of the header states.
long textLength(const std::string& file) {
    long pages = 0, length = 0;
    std::sscanf(file.c_str(), "Pages %ld Header %ld", &pages, &length);
    return length;
}

TEST_F(NamesInFormFiles, SurviveSavingInBothKindsAndReading) {
    const std::string plain = save("ohne.fpo");
    EXPECT_EQ(plain.find("Names"), std::string::npos);
    // The text part starts behind the header area of 164 bytes. This is the offset of its end
    // without names, which is where a names part is inserted.
    const std::size_t pagesEnd = 164 + static_cast<std::size_t>(textLength(plain));
    const std::string part = "Names 2\n1 1 \"Name\"\n1 3 \"Stra\xDF"
                             "e\"\n";
    for (const char* file : {"mit.fpo", "mit.fsa"}) {
        SCOPED_TRACE(file);
        reopenExample();
        const std::vector<Field*> page1 = fieldsOf(0);
        // The field between these two stays unnamed, to show that a name comes back by its place
        // and does not slide to a neighbour.
        setFieldNameOf(page1[0], "Name");
        setFieldNameOf(page1[2], "Stra\xDF"
                                 "e");
        const std::string named = save(file);
        // The pages' part is what it was; the names follow it inside the
        // text part, and the image part begins behind them.
        EXPECT_EQ(textLength(named), textLength(plain) + static_cast<long>(part.size()));
        EXPECT_TRUE(named.compare(164, pagesEnd - 164, plain, 164, pagesEnd - 164) == 0);
        EXPECT_EQ(named.substr(pagesEnd, part.size()), part);
        // The rest is compared for the portable kind alone, since "ohne.fpo" is portable and the
        // image records of an .fsa differ.
        if (std::string(file).ends_with(".fpo")) {
            EXPECT_TRUE(named.compare(pagesEnd + part.size(), std::string::npos, plain, pagesEnd) ==
                        0);
        }
        reopen(file);
        const std::vector<Field*> back = fieldsOf(0);
        EXPECT_EQ(fieldNameOf(back[0]), "Name");
        EXPECT_EQ(fieldNameOf(back[1]), "");
        EXPECT_EQ(fieldNameOf(back[2]), "Stra\xDF"
                                        "e");
        EXPECT_EQ(namedFieldCount(), 2u);
        // Saved again as it was read: the same file.
        EXPECT_TRUE(save(std::string("wieder-") + file) == named);
    }
    EXPECT_TRUE(boxes.shown().empty());
    // Names cleared again: the file is byte for byte the one without names.
    reopen("mit.fpo");
    for (Field* field : fieldsOf(0))
        setFieldNameOf(field, "");
    EXPECT_TRUE(save("ohne-wieder.fpo") == plain);
}

TEST_F(NamesInFormFiles, ABadNamesPartIsRefusedAndTheFormStillRead) {
    setFieldNameOf(fieldsOf(0)[0], "Name");
    std::string named = save("mit.fpo");
    // The name's page is now one without fields.
    const std::size_t at = named.find("Names 1\n1 1 ");
    ASSERT_NE(at, std::string::npos);
    // at + 8 is just behind "Names 1\n", on the page digit. One digit replaces another, so the
    // length in the header still holds and only the names part is wrong.
    named.replace(at + 8, 1, "9");
    std::ofstream(dir.file("kaputt.fpo"), std::ios::binary) << named;
    const std::size_t fields = fieldsOf(0).size();
    reopen("kaputt.fpo");
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_NE(boxes.last().text.find("Die Feldnamen sind fehlerhaft"), std::string::npos);
    EXPECT_NE(boxes.last().text.find("Zeile 2"), std::string::npos);
    EXPECT_EQ(fieldsOf(0).size(), fields);
    EXPECT_EQ(namedFieldCount(), 0u);
    EXPECT_NE(theForm.page(0)(), nullptr); // its image is read too
}

TEST_F(NamesInFormFiles, NamesThatDoNotFitAreLeftOutWithAMessage) {
    // Every record of the pool a field, each with a long name: the pages'
    // part still fits, the names part does not.
    for (int page = 1; page < Formular::maxPages; ++page) {
        for (int f = 0; f < 27; ++f) {
            Field* field = mkField(textFieldType);
            ASSERT_NE(field, nullptr);
            platform::LogFont font;
            font.lfHeight = -10;
            font.setFaceName("Arial");
            const auto top = static_cast<std::int16_t>(500 + f * 400);
            textFieldBuild(field, {1000, top, 9000, static_cast<std::int16_t>(top + 300)}, font, 0);
            ASSERT_EQ(putField(theForm.store(page), nullptr, field, 1), 1);
        }
    }
    const std::string plain = save("ohne.fpo");
    // The number runs on across the pages, so no name comes twice. With three digits a name has 5
    // + 3 + 50 = 58 bytes, within the limit of 64.
    int i = 0;
    for (int page = 0; page < Formular::maxPages; ++page)
        for (Field* field : fieldsOf(page))
            setFieldNameOf(field, "Feld " + std::to_string(++i) + std::string(50, 'n'));
    // Page 5, field 20 with a name of 58 bytes gives a line of 1 + 1 + 2 + 1 + 60 + 1 = 66 bytes.
    // Unless the sum passes the tokenizer's limit, the test shows nothing.
    ASSERT_GT(textLength(plain) + static_cast<long>(i) * 66, Tokenizer::maxText);
    const std::string saved = save("voll.fpo");
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_NE(boxes.last().text.find("es wird ohne sie gespeichert: "), std::string::npos)
        << boxes.last().text;
    // Leaving the names out is no failure: save() still expects 0, and the file equals the one
    // without names.
    EXPECT_TRUE(saved == plain);
    reopen("voll.fpo");
    EXPECT_EQ(namedFieldCount(), 0u);
    EXPECT_EQ(fieldsOf(1).size(), 27u);
}

TEST(TableByNames, HeaderCellsNameFieldsByTheirNames) {
    // Page 1 has two fields and page 2 has one. Indexes run through the pages from 0, so page 2's
    // field is index 2, and the names follow the same order.
    FormFields fields({2, 1});
    fields.setNames({"Name", "", "IBAN"});
    EXPECT_EQ(fields.indexOf("name"), 0);
    EXPECT_EQ(fields.indexOf(" IBAN "), 2);
    EXPECT_EQ(fields.indexOf("iban"), 2);
    // A cell may also give a position or a number, both counted from 1: "S1F2" is index 1 and "3"
    // is index 2. Names of that look would be ambiguous here.
    EXPECT_EQ(fields.indexOf("S1F2"), 1);
    EXPECT_EQ(fields.indexOf("3"), 2);
    EXPECT_EQ(fields.indexOf("Nam"), std::nullopt);
    // An empty cell must not find the field at index 1, whose name is empty.
    EXPECT_EQ(fields.indexOf(""), std::nullopt);
}

} // namespace
