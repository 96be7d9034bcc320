#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "field.h"
#include "scripted_messages.h"
#include "temp_file.h"
#include "tokenize.h"

using namespace zorvan;

using platform::ScriptedMessages;

namespace {

LogFont font(std::string_view face, std::int16_t height, std::int16_t weight = 400) {
    LogFont f;
    f.setFaceName(face);
    f.lfHeight = height;
    f.lfWeight = weight;
    return f;
}

class FieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(fieldInitMem(), 0);
        ASSERT_EQ(textFieldInitMem(), 0);
    }
    void TearDown() override {
        fieldDeleteMem();
        textFieldDeleteMem();
    }

    TextField* newTextField(Rect rect = {}, const LogFont& f = {}, ColorRef color = 0) {
        Field* field = mkField(textFieldType);
        if (field)
            textFieldBuild(field, rect, f, color);
        return asTextField(field);
    }

    // The declaration of `field` as the bytes written.
    static std::string declaration(Field* field, int expectedResult = 0) {
        TempFile file("");
        const int handle = ::open(file.path().c_str(), O_WRONLY | O_TRUNC);
        EXPECT_EQ(fieldWriteDecl(field, handle), expectedResult);
        ::close(handle);
        return file.read();
    }

    // The field read from `text`, or null.
    static TextField* read(const std::string& text) {
        TempFile file(text);
        Tokenizer tok(file.path().c_str());
        return asTextField(readField(tok));
    }

    ScriptedMessages boxes;
};

} // namespace

TEST_F(FieldTest, DeclarationIsWrittenByteForByteAndReadBack) {
    TextField* field = newTextField({720, 1440, 1680, 1680}, font("Times New Roman", -10), 0);
    const std::string text = declaration(field);
    EXPECT_EQ(text, "Text 1440 720 1680 1680\n"
                    "Times New Roman\n"
                    "-10 0 0 0 400 0 0 0 0 0 0 0 0\n"
                    "0 0\n");

    TextField* back = read(text);
    ASSERT_NE(back, nullptr);
    EXPECT_NE(back, field);
    EXPECT_EQ(back->rect, (Rect{720, 1440, 1680, 1680}));
    EXPECT_EQ(back->logFont, field->logFont);
    EXPECT_EQ(back->logFont.faceName(), "Times New Roman");
    EXPECT_EQ(back->color, 0u);
    EXPECT_EQ(back->text, nullptr);
    EXPECT_EQ(back->pixFont, nullptr);
    EXPECT_EQ(back->flags, 0);
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(FieldTest, EveryFontValueAndColourSurvivesTheFile) {
    LogFont f = font("Courier New", 32767, 700);
    f.lfWidth = -32768;
    f.lfEscapement = 900;
    f.lfOrientation = -900;
    f.lfItalic = 1;
    f.lfUnderline = 255;
    f.lfStrikeOut = 1;
    f.lfCharSet = 255;
    f.lfOutPrecision = 3;
    f.lfClipPrecision = 2;
    f.lfQuality = 1;
    f.lfPitchAndFamily = 0x31;
    struct Case {
        ColorRef color;
        const char* line4;
    } cases[] = {
        {0x00FFFFFF, "-1 255\n"},
        {0x000000FF, "255 0\n"},
        {0xFFFF8000, "-32768 -1\n"},
    };
    for (const Case& c : cases) {
        TextField* field = newTextField({-5, 0, 32767, -32768}, f, c.color);
        const std::string text = declaration(field);
        EXPECT_EQ(text, std::string("Text 0 -5 -32768 32767\nCourier New\n"
                                    "32767 -32768 900 -900 700 1 255 1 255 3 2 1 49\n") +
                            c.line4);
        TextField* back = read(text);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->rect, field->rect);
        EXPECT_EQ(back->logFont, f);
        EXPECT_EQ(back->color, c.color);
    }
}

TEST_F(FieldTest, FaceNamesComeBackWithSingleSpaces) {
    struct Case {
        const char* face;
        const char* back; // null: the declaration cannot be read back
    } cases[] = {
        {"Times  New Roman", "Times New Roman"},
        {" Arial ", "Arial"},
        {"", ""},
        {"Bodoni 72", nullptr}, // a word that reads as a number
        {"Font -1x", nullptr},
        {"Lucida Sans Typewriter Bold Ita", "Lucida Sans Typewriter Bold Ita"}, // 31
    };
    for (const Case& c : cases) {
        TextField* field = newTextField({}, font(c.face, -12), 0);
        const std::string text = declaration(field);
        if (!*c.face) {
            EXPECT_NE(text.find("\n\n-12 "), std::string::npos); // an empty line 2
        }
        TextField* back = read(text);
        if (!c.back) {
            EXPECT_EQ(back, nullptr) << c.face;
            continue;
        }
        ASSERT_NE(back, nullptr) << c.face;
        EXPECT_EQ(back->logFont.faceName(), c.back);
    }
}

TEST_F(FieldTest, BadDeclarationsTakeNoRecord) {
    const std::string tail = "1 2 3 4\nArial\n-10 0 0 0 400 0 0 0 0 0 0 0 0\n0 0\n";
    Field* next = mkField(textFieldType);
    for (const std::string& text : std::vector<std::string>{
             "text " + tail,                                                // case matters
             "Text 1 2 x 4\nArial\n",                                       // rect not a number
             "Text 1 2 3 4\nArial Narrow\n",                                // text ends in the name
             "Text 1 2 3 4\nA234567890 B234567890 C234567890\n-10\n",       // name of 32
             "Text 1 2 3 4\nArial\n-10 0 0 0 400 0 0 256 0 0 0 0 0\n0 0\n", // byte too large
             "Text 1 2 3 4\nArial\n-10 0 0 0 400 0 0 0 0 0 0 0 0\n0\n",     // colour cut off
             std::string(""),
         }) {
        EXPECT_EQ(read(text), nullptr) << text;
    }
    EXPECT_EQ(mkField(textFieldType), next);
    EXPECT_TRUE(boxes.shown().empty()); // the caller reports a bad file

    TempFile file("Txt 9 " + tail);
    Tokenizer tok(file.path().c_str());
    EXPECT_EQ(readField(tok), nullptr);
    EXPECT_STREQ(tok.get(), "9"); // a wrong keyword is consumed
}

TEST_F(FieldTest, PoolHolds256Fields) {
    Field* first = mkField(textFieldType);
    EXPECT_EQ(mkField(textFieldType), first); // taken but not built: still free
    TextField* fields[fieldPoolSize];
    for (TextField*& field : fields)
        ASSERT_NE(field = newTextField(), nullptr);
    EXPECT_TRUE(boxes.shown().empty());

    EXPECT_EQ(mkField(textFieldType), nullptr);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.last().text, "nicht mehr als 256 Felder");

    // A full pool also ends the reading of a form file.
    EXPECT_EQ(read("Text 1 2 3 4\nArial\n-10 0 0 0 400 0 0 0 0 0 0 0 0\n0 0\n"), nullptr);
    EXPECT_EQ(boxes.shown().size(), 2u);

    fieldDestroy(fields[100]);
    EXPECT_EQ(fieldGetType(fields[100]), freeFieldType);
    EXPECT_EQ(mkField(textFieldType), fields[100]);
}

TEST_F(FieldTest, OtherTypesAndMissingPoolsAreInternalErrors) {
    EXPECT_EQ(mkField(2), nullptr);
    EXPECT_EQ(boxes.last().text, "interner Fehler in Modul FIELD an Zeile 1");
    Field* unbuilt = mkField(textFieldType);
    EXPECT_EQ(fieldWriteDecl(unbuilt, -1), -1);
    EXPECT_EQ(boxes.last().text, "interner Fehler in Modul FIELD an Zeile 3");
    fieldDestroy(unbuilt);
    EXPECT_EQ(boxes.last().text, "interner Fehler in Modul FIELD an Zeile 4");
    fieldDeleteMem();
    EXPECT_EQ(mkField(textFieldType), nullptr);
    EXPECT_EQ(boxes.last().text, "interner Fehler in Modul FIELD an Zeile 2");
    EXPECT_EQ(boxes.shown().size(), 4u);
}

TEST_F(FieldTest, WriteFailuresTellWhichLineFailed) {
    TextField* field = newTextField({720, 1440, 1680, 1680}, font("Arial", -10), 0);
    const int full = ::open("/dev/full", O_WRONLY);
    ASSERT_GE(full, 0);
    EXPECT_EQ(fieldWriteDecl(field, full), -1);
    ::close(full);

    // A pipe with room for exactly the first line.
    int ends[2];
    ASSERT_EQ(::pipe2(ends, O_NONBLOCK), 0);
    const int capacity = ::fcntl(ends[1], F_GETPIPE_SZ);
    const std::string line1 = "Text 1440 720 1680 1680\n";
    const std::string filler(static_cast<std::size_t>(capacity) - line1.size(), 'x');
    ASSERT_EQ(::write(ends[1], filler.data(), filler.size()), static_cast<ssize_t>(filler.size()));
    EXPECT_EQ(fieldWriteDecl(field, ends[1]), 1);
    ::close(ends[0]);
    ::close(ends[1]);
}

TEST_F(FieldTest, TextsArePlacedAboveTheMarkThenIntoReleasedSpace) {
    TextField* a = newTextField();
    TextField* b = newTextField();
    TextField* c = newTextField();
    const char* store = textStoreBegin();

    ASSERT_EQ(textFieldSetText(a, std::string(99, 'a').c_str()), 0); // asks for 100 bytes
    EXPECT_EQ(a->text, store);
    ASSERT_EQ(textFieldSetText(c, "old"), 0);
    EXPECT_EQ(c->text, store + 100);
    ASSERT_EQ(textFieldSetTextLength(b, 65535 - 104), 0);
    EXPECT_EQ(b->text, store + 104);
    EXPECT_EQ(textStoreTop(), 65535u); // 65,535 bytes handed out

    EXPECT_EQ(textFieldSetText(c, "new!"), -1); // only the last byte is left
    EXPECT_STREQ(c->text, "old") << "a failed text keeps the old one";
    // The old text is released only after the search: its own room is not free.
    EXPECT_EQ(textFieldSetText(a, std::string(50, 'x').c_str()), -1);
    EXPECT_EQ(a->text, store);

    textFieldResetText(a);
    EXPECT_EQ(a->text, nullptr);
    EXPECT_EQ(std::memchr(store, 'a', 100), nullptr) << "released bytes are zero again";
    ASSERT_EQ(textFieldSetText(c, "new text"), 0); // the first run that holds it
    EXPECT_EQ(c->text, store);
    EXPECT_STREQ(c->text, "new text");
    EXPECT_EQ(std::memchr(store + 100, 'o', 4), nullptr);            // "old" was released
    ASSERT_EQ(textFieldSetText(a, std::string(91, 'y').c_str()), 0); // bytes 9 to 100
    EXPECT_EQ(a->text, store + 9);
    EXPECT_EQ(textFieldSetText(b, std::string(200, 'z').c_str()), -1);
    EXPECT_EQ(b->text, store + 104);
    ASSERT_EQ(textFieldSetText(b, "zz"), 0); // 101 to 103: exactly three bytes
    EXPECT_EQ(b->text, store + 101);
    EXPECT_STREQ(a->text, std::string(91, 'y').c_str());
}

TEST_F(FieldTest, EmptyTextsInUseAndDestroyedFieldsKeepTheStoreSound) {
    TextField* a = newTextField();
    TextField* b = newTextField();
    ASSERT_EQ(textFieldSetTextLength(a, 65537), -1);
    ASSERT_EQ(textFieldSetTextLength(a, 65535), 0);
    ASSERT_EQ(textFieldSetText(b, ""), 0); // the last byte, left to the search
    EXPECT_EQ(b->text, textStoreBegin() + 65535);
    EXPECT_EQ(textFieldSetText(a, "x"), -1) << "an empty text in use is not free space";
    EXPECT_EQ(textFieldSetTextLength(a, 0), -1);

    fieldDestroy(a); // gives its text back
    EXPECT_EQ(textFieldSetText(b, "moved"), 0);
    EXPECT_EQ(b->text, textStoreBegin());
}

TEST_F(FieldTest, ATextSearchedAboveTheMarkIsNotHandedOutAgain) {
    TextField* a = newTextField();
    TextField* b = newTextField();
    TextField* c = newTextField();
    TextField* d = newTextField();
    const char* store = textStoreBegin();
    ASSERT_EQ(textFieldSetTextLength(a, 65520), 0);
    ASSERT_EQ(textFieldSetText(b, "bbbb"), 0); // 65,520 to 65,524
    textFieldResetText(b);
    const std::string twelve(11, 'c');
    ASSERT_EQ(textFieldSetText(c, twelve.c_str()), 0); // too big above the mark: searched
    EXPECT_EQ(c->text, store + 65520);
    EXPECT_EQ(textStoreTop(), 65532u) << "the mark moves past the searched run";

    ASSERT_EQ(textFieldSetText(d, "dd"), 0);
    EXPECT_EQ(d->text, store + 65532);
    EXPECT_EQ(std::string(c->text), twelve);
    textFieldResetText(c);
    EXPECT_STREQ(d->text, "dd") << "releasing C leaves D alone";
}

// Random texts set and released against a model of the store: a text goes
// above the highest byte ever handed out while it fits below the last byte,
// else into the first run of bytes no text in use holds. Every text in use
// keeps its bytes, its zero included, whatever the others do. Texts of every
// length up to the whole store, in many short runs from an empty store, make
// the search's runs reach above the mark while there is room above it.
TEST_F(FieldTest, RandomTextsNeverShareAByte) {
    constexpr int kFields = 4;
    std::vector<TextField*> fields;
    for (int i = 0; i < kFields; ++i)
        fields.push_back(newTextField());

    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        textFieldDeleteMem();
        ASSERT_EQ(textFieldInitMem(), 0);
        const char* store = textStoreBegin();
        // The model: where each field's text lies (-1: none), and the mark.
        std::vector<std::string> expected(kFields);
        std::vector<std::ptrdiff_t> at(kFields, -1);
        std::size_t top = 0;
        for (TextField* field : fields)
            field->text = nullptr;
        // The first run of n bytes that no text in use holds, or -1.
        const auto firstFreeRun = [&](std::size_t n) -> std::ptrdiff_t {
            std::vector<std::pair<std::size_t, std::size_t>> inUse;
            for (int f = 0; f < kFields; ++f)
                if (at[f] >= 0)
                    inUse.emplace_back(at[f], at[f] + expected[f].size() + 1);
            std::sort(inUse.begin(), inUse.end());
            std::size_t from = 0;
            for (const auto& [begin, end] : inUse) {
                if (begin >= from + n)
                    return static_cast<std::ptrdiff_t>(from);
                from = std::max(from, end);
            }
            return textStoreSize >= from + n ? static_cast<std::ptrdiff_t>(from) : -1;
        };

        std::mt19937 random(seed);
        for (int step = 0; step < 40; ++step) {
            const int i = static_cast<int>(random() % kFields);
            const auto pick = random() % 4;
            if (pick == 3) {
                textFieldResetText(fields[i]);
                at[i] = -1;
            } else {
                // Any length, one just too long for the room above the mark,
                // or a short one.
                const std::size_t room = top < textStoreSize - 1 ? textStoreSize - 1 - top : 0;
                const std::size_t length = pick == 0   ? random() % (textStoreSize - 1)
                                           : pick == 1 ? room + random() % 8
                                                       : random() % 30;
                // A byte of its own for every text of a run.
                std::string text(length, static_cast<char>(1 + step));
                const std::size_t n = length + 1;
                const std::ptrdiff_t place = top + n <= textStoreSize - 1
                                                 ? static_cast<std::ptrdiff_t>(top)
                                                 : firstFreeRun(n);
                ASSERT_EQ(textFieldSetText(fields[i], text.c_str()), place < 0 ? -1 : 0)
                    << "step " << step;
                if (place >= 0) {
                    ASSERT_EQ(fields[i]->text, store + place) << "step " << step;
                    top = std::max(top, static_cast<std::size_t>(place) + n);
                    at[i] = place;
                    expected[i] = std::move(text);
                }
            }
            for (int f = 0; f < kFields; ++f) {
                if (at[f] < 0) {
                    ASSERT_EQ(fields[f]->text, nullptr);
                    continue;
                }
                ASSERT_EQ(fields[f]->text, store + at[f]);
                ASSERT_EQ(std::memcmp(store + at[f], expected[f].c_str(), expected[f].size() + 1),
                          0)
                    << "text " << f << " damaged at step " << step;
            }
            ASSERT_EQ(textStoreTop(), top) << "step " << step;
        }
    }
}

TEST_F(FieldTest, FontSizesBetweenPointsAndPixels) {
    struct Case {
        std::int16_t points, pixels;
        int dpi;
    } toPixels[] = {{-12, -16, 96}, {12, 15, 96}, {0, 0, 96}, {-10, -17, 120}, {-8, -11, 96}},
      toPoints[] = {{-12, -16, 96}, {10, 15, 96}, {0, 0, 96}, {-10, -17, 120}};
    for (const Case& c : toPixels) {
        LogFont pixels;
        LogFont points = font("Arial", c.points);
        points.lfWidth = c.points;
        pointFont2pixFont(pixels, points, {c.dpi, c.dpi});
        EXPECT_EQ(pixels.lfHeight, c.pixels) << c.points << " points at " << c.dpi;
        EXPECT_EQ(pixels.lfWidth, c.pixels);
        EXPECT_EQ(pixels.faceName(), "Arial");
    }
    for (const Case& c : toPoints) {
        LogFont points;
        pixFont2pointFont(points, font("Arial", c.pixels), {c.dpi, c.dpi});
        EXPECT_EQ(points.lfHeight, c.points) << c.pixels << " pixels at " << c.dpi;
    }
    // The product is formed in 16 bits, as the device arithmetic did.
    LogFont pixels;
    pointFont2pixFont(pixels, font("Arial", 700), {96, 96});
    EXPECT_EQ(pixels.lfHeight, 22); // (700 * 96 - 65536) / 72 - 0.5
}

TEST_F(FieldTest, ScreenFontIsMadeForTheDeviceAndGoesWithTheField) {
    TextField* field = newTextField({}, font("Arial", -12), 0);
    FontHandle first = textFieldGetPixFont(field, {96, 96});
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(field->pixFont, first);
    EXPECT_EQ(first->pixelFont.lfHeight, -16);
    EXPECT_EQ(first->pixelFont.faceName(), "Arial");

    textFieldSetLogFont(field, font("Arial", -24));
    EXPECT_EQ(field->pixFont, nullptr); // the old one is the caller's to delete
    EXPECT_EQ(textFieldGetLogFont(field).lfHeight, -24);
    platform::deleteFont(first);
    EXPECT_EQ(textFieldGetPixFont(field, {144, 144})->pixelFont.lfHeight, -48);
    textFieldSetColor(field, platform::rgb(1, 2, 3));
    EXPECT_EQ(textFieldGetColor(field), 0x030201u);
    fieldDestroy(field); // deletes the font; the leak checker watches
    EXPECT_EQ(field->pixFont, nullptr);
}
