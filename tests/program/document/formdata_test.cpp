/*
 * Writes the texts of a form's fields to a data file and reads such files back into the global
 * form. The file holds nothing but the texts, each closed by a zero byte, in the order of the
 * pages and of the fields on them, so a value finds its field by position alone. The tests
 * therefore set the fields to known texts before a read, then check which were replaced and which
 * were kept. They also cover what the user is asked or told when counts differ, a file is too
 * large or missing, the text store is full or a write fails.
 */
#include <gtest/gtest.h>

#include <cerrno>

#include "file_access.h"
#include "form_fixture.h"
#include "string_ids.h"
#include "stringtable.h"

using namespace zorvan;

namespace {

using DataFile = FormFixture;

// A field without any text shows as "(null)", so it is not mistaken for one whose text is empty.
std::string textOf(const TextField* field) {
    return field->text ? field->text : "(null)";
}

std::string message(unsigned short id, const std::string& name) {
    return platform::formatText(loadString(id, 255), {name}, 255);
}

int readData(const std::string& path) {
    theForm.setDname(path);
    return theForm.readData();
}

TEST_F(DataFile, ThreeFieldsGiveSevenBytesAndReadBack) {
    TextField* a = addField(0, 0, 0, "abc");
    TextField* b = addField(0, 0, 500);
    TextField* c = addField(2, 0, 0, "x");
    theForm.setDname(dir.file("d.dat"));
    ASSERT_EQ(theForm.writeData(), 0);
    // 4 bytes for "abc", 1 for the field without text and 2 for "x". The field without text still
    // writes its zero, or "x" would move up into its place.
    EXPECT_EQ(readFile(dir.file("d.dat")), std::string("abc\0\0x\0", 7));

    // An empty entry leaves the field's text alone.
    textFieldSetText(a, "old a");
    textFieldSetText(b, "old b");
    textFieldResetText(c);
    ASSERT_EQ(readData(dir.file("d.dat")), 0);
    EXPECT_EQ(textOf(a), "abc");
    EXPECT_EQ(textOf(b), "old b");
    EXPECT_EQ(textOf(c), "x");
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(DataFile, LineBreaksAndHighBytesComeBackUnchanged) {
    // Line breaks must not be translated on the way, and bytes from 0x80 up are negative where
    // char is signed, so both are in the text.
    const std::string text = "Stra\xDF"
                             "e 1\r\n\tZ\xFC"
                             "rich \x80\x9F\xFF";
    TextField* field = addField(1, 0, 0, text.c_str());
    theForm.setDname(dir.file("t.dat"));
    ASSERT_EQ(theForm.writeData(), 0);
    textFieldResetText(field);
    ASSERT_EQ(readData(dir.file("t.dat")), 0);
    EXPECT_EQ(textOf(field), text);
}

TEST_F(DataFile, FewerMoreOrNoEntries) {
    TextField* a = addField(0, 0, 0, "a0");
    TextField* b = addField(0, 0, 500, "b0");
    TextField* c = addField(1, 0, 0, "c0");
    // Three fields stand against none, one, two and five entries. In the last case "D" and "E"
    // find no field and are dropped; in the others the fields beyond the last entry keep their
    // text.
    struct Case {
        std::string bytes;
        const char* a;
        const char* b;
        const char* c;
    } cases[] = {
        {"", "a0", "b0", "c0"},
        {std::string("A\0", 2), "A", "b0", "c0"},
        {std::string("A\0B", 3), "A", "B", "c0"}, // a last entry without its zero
        {std::string("A\0B\0C\0D\0E\0", 10), "A", "B", "C"},
    };
    for (const Case& k : cases) {
        textFieldSetText(a, "a0");
        textFieldSetText(b, "b0");
        textFieldSetText(c, "c0");
        boxes.answer(IDYES); // the question of another count, where it comes
        ASSERT_EQ(readData(dir.write("n.dat", {k.bytes.begin(), k.bytes.end()})), 0);
        EXPECT_EQ(textOf(a), k.a);
        EXPECT_EQ(textOf(b), k.b);
        EXPECT_EQ(textOf(c), k.c);
    }
}

// Nine values (a person's data) read into a form of five fields: the texts
// go by position alone, so the user is asked first, with both counts, and
// may keep the fields as they are; the same for a file of two values.
TEST_F(DataFile, AFileOfAnotherCountOfValuesIsTakenOnlyWhenTheUserAgrees) {
    const char* const before[] = {"Meier", "Hans", "01.02.1970", "Hauptstr. 1", "12345"};
    std::vector<TextField*> fields;
    // Three fields go on page 1 and two on page 2, so the five in the question is a count over the
    // whole form, not over one page.
    for (int i = 0; i < 5; ++i)
        fields.push_back(addField(i < 3 ? 0 : 1, 0, static_cast<std::int16_t>(500 * i), before[i]));
    std::string nine;
    for (const char* value : {"Schulz", "Erika", "Musterstadt", "03.04.1980", "Weg 2", "54321",
                              "Musterland", "0123", "x@y.de"})
        nine += std::string(value) + '\0';
    const std::string two = std::string("Schulz") + '\0' + "Erika" + '\0';
    // The question names the file without its directory and works out the difference: 9 values
    // less 5 fields leaves 4 values unused.
    const std::string moreText =
        "Die Datei neun.dat enth\xe4lt 9 Werte, das Formular hat 5 Felder:\n"
        "die letzten 4 Werte w\xfcrden nicht \xfc"
        "bernommen.\nTrotzdem \xfc"
        "bernehmen?";
    const std::string fewerText =
        "Die Datei zwei.dat enth\xe4lt 2 Werte, das Formular hat 5 Felder:\n"
        "die letzten 3 Felder behielten ihren Text.\nTrotzdem \xfc"
        "bernehmen?";
    struct Case {
        const char* file;
        const std::string& bytes;
        const std::string& question;
        int answer;
        std::vector<std::string> after;
    } cases[] = {
        {"neun.dat", nine, moreText, IDNO, {before, before + 5}},
        {"neun.dat",
         nine,
         moreText,
         IDYES,
         {"Schulz", "Erika", "Musterstadt", "03.04.1980", "Weg 2"}},
        {"zwei.dat", two, fewerText, IDNO, {before, before + 5}},
        {"zwei.dat", two, fewerText, IDYES, {"Schulz", "Erika", before[2], before[3], before[4]}},
    };
    for (const Case& k : cases) {
        for (int i = 0; i < 5; ++i)
            textFieldSetText(fields[static_cast<std::size_t>(i)], before[i]);
        boxes.clear();
        boxes.answer(k.answer);
        const std::string path = dir.write(k.file, {k.bytes.begin(), k.bytes.end()});
        EXPECT_EQ(readData(path), k.answer == IDYES ? 0 : Formular::dataDeclined) << k.file;
        ASSERT_EQ(boxes.shown().size(), 1u) << k.file;
        EXPECT_EQ(boxes.last().text, k.question);
        EXPECT_EQ(boxes.last().icon, platform::BoxIcon::Question);
        EXPECT_EQ(boxes.last().buttons, platform::BoxButtons::YesNo);
        for (std::size_t i = 0; i < 5; ++i)
            EXPECT_EQ(textOf(fields[i]), k.after[i]) << k.file << " " << k.answer << " " << i;
    }
    // A file of as many values as the form has fields is taken unasked.
    boxes.clear();
    // "54321" is the sixth value, so the cut just before it leaves five values, each with its
    // closing zero.
    const std::string five = nine.substr(0, nine.find("54321"));
    ASSERT_EQ(readData(dir.write("fuenf.dat", {five.begin(), five.end()})), 0);
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(DataFile, FilesBeyond32767BytesOrMissingAreMessage22) {
    TextField* a = addField(0, 0, 0, "keep");
    // The first size is one byte over the limit; the second is also beyond what 16 unsigned bits
    // can hold.
    for (const std::size_t size : {std::size_t{32768}, std::size_t{100000}}) {
        boxes.clear();
        const std::string path = dir.write("big.dat", std::vector<std::uint8_t>(size, 'z'));
        EXPECT_EQ(readData(path), -1);
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.last().text, message(kMsgCannotOpenFile, path));
        EXPECT_EQ(textOf(a), "keep");
    }
    // The largest file that is taken: a single value without a closing zero, all of which becomes
    // the text of the one field.
    std::vector<std::uint8_t> largest(32767, 'z');
    ASSERT_EQ(readData(dir.write("ok.dat", largest)), 0);
    EXPECT_EQ(textOf(a).size(), 32767u);

    EXPECT_EQ(readData(dir.file("missing.dat")), -1);
    EXPECT_EQ(boxes.last().text, message(kMsgCannotOpenFile, dir.file("missing.dat")));
    // The directory is missing, so the write cannot begin. Its message carries the system's reason
    // as well, where the one for reading has only the name.
    theForm.setDname(dir.file("no/dir.dat"));
    EXPECT_EQ(theForm.writeData(), -1);
    EXPECT_EQ(boxes.last().text,
              platform::formatText(loadString(kMsgCannotSaveFile, 255),
                                   {dir.file("no/dir.dat"), platform::systemErrorText(ENOENT)},
                                   255));
}

TEST_F(DataFile, AFullTextStoreSkipsTheRestOfThePageAndKeepsLaterEntriesInPlace) {
    TextField* kept = addField(0, 0, 0, "a0");
    TextField* refused = addField(0, 0, 500, "b0");
    TextField* skipped = addField(0, 0, 1000, "c0");
    TextField* later = addField(1, 0, 0, "d0");
    // Fill the store with texts on the last page until no run of 1024 bytes
    // is left, then free one: room for short texts only.
    std::vector<TextField*> fillers{addField(9, 0, 0)};
    // Each size is used until the store refuses it, then half that size is tried on the same
    // field, which is still empty. A new field is added only after a success, so at the end the
    // last one has no text and the one before it holds the last text that fitted.
    for (int size = 32768; size >= 1024; size /= 2)
        while (textFieldSetTextLength(fillers.back(), size) == 0)
            fillers.push_back(addField(9, 0, 0));
    ASSERT_GE(fillers.size(), 2u);
    textFieldResetText(fillers[fillers.size() - 2]); // one of 1024 bytes
    // The value of 2000 bytes is larger than the 1024 just freed, while the values of one letter
    // fit.
    const std::string bytes =
        std::string("A") + '\0' + std::string(2000, 'B') + '\0' + "C" + '\0' + "D" + '\0';
    ASSERT_EQ(readData(dir.write("full.dat", {bytes.begin(), bytes.end()})), 0);
    EXPECT_EQ(textOf(kept), "A");
    EXPECT_EQ(textOf(refused), "b0");
    // "C" would have fitted, but after a refusal the rest of that page is passed over. Its entry
    // is still counted, so the fourth entry, "D", reaches the fourth field and not the third.
    EXPECT_EQ(textOf(skipped), "c0");
    EXPECT_EQ(textOf(later), "D");
}

TEST_F(DataFile, AFailedWriteKeepsTheEarlierFile) {
    addField(0, 0, 0, "abc");
    theForm.setDname(dir.file("keep.dat"));
    ASSERT_EQ(theForm.writeData(), 0);
    // A field record of no known type cannot be written.
    Field* odd = mkField(textFieldType);
    coreFieldBuild(odd, {0, 0, 10, 10});
    // The type is changed only after the record has been built, so nothing but the type is unusual
    // about it.
    odd->type = 7;
    ASSERT_EQ(putField(theForm.store(0), nullptr, odd, 1), 1);
    EXPECT_EQ(theForm.writeData(), -1);
    EXPECT_EQ(boxes.last().text, message(kMsgCannotWriteFile, dir.file("keep.dat")));
    EXPECT_EQ(readFile(dir.file("keep.dat")), std::string("abc\0", 4));
    // The record now belongs to the store, so it gets a known type again before the form is
    // cleaned up.
    odd->type = textFieldType;
}

} // namespace
