/*
 * Tests the Tokenizer, which reads a text from a named file or an open handle and then hands it
 * out as tokens, numbers, paragraphs or lines. The calls move through the same text, so the order
 * of the calls in a test matters. The texts come from small temporary files, and tests that look
 * at message boxes catch them with ScriptedMessages. Many texts end in a line feed because a token
 * that runs into the end of the text shows an error box.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "scripted_messages.h"
#include "temp_file.h"
#include "tokenize.h"

using namespace zorvan;

using namespace std::string_literals;
using platform::ScriptedMessages;

namespace {

// Every token up to the end of the text.
std::vector<std::string> allTokens(Tokenizer& tok) {
    std::vector<std::string> tokens;
    // Ends at the null pointer from get(), not at an empty string, so an empty token from two
    // quotes is collected like the others.
    while (const char* token = tok.get())
        tokens.emplace_back(token);
    return tokens;
}

} // namespace

TEST(Tokenizer, TextOfAtMost32767BytesIsRead) {
    ScriptedMessages boxes;
    // 32766 characters and the line feed make 32767 bytes, the largest size taken. The text of
    // 32768 bytes below is one too many.
    TempFile largest(std::string(32766, 'x') + "\n");
    Tokenizer tok(largest.path().c_str());
    EXPECT_EQ(tok.getError(), Tokenizer::ok);
    EXPECT_EQ(tok.valid(), 1);
    EXPECT_EQ(std::strlen(tok.get()), 32766u);
    EXPECT_EQ(tok.get(), nullptr);

    TempFile tooLarge(std::string(32768, 'x'));
    Tokenizer refused(tooLarge.path().c_str());
    EXPECT_EQ(refused.getError(), Tokenizer::tooLong);
    EXPECT_EQ(refused.valid(), 0);
    // A refused text leaves an object that can still be asked: tokens and lines give null,
    // paragraphs give an empty string.
    EXPECT_EQ(refused.get(), nullptr);
    EXPECT_STREQ(refused.getParagraph(), "");
    EXPECT_EQ(refused.getLine(), nullptr);
    EXPECT_TRUE(boxes.shown().empty());
}

TEST(Tokenizer, FileConstructorFailures) {
    ScriptedMessages boxes;
    Tokenizer missing("/nonexistent/zorvan/file.par");
    EXPECT_EQ(missing.getError(), Tokenizer::cannotOpen);
    // A directory counts as a file that cannot be opened, whereas the empty file below is read
    // without error and just has no tokens.
    Tokenizer directory(std::filesystem::temp_directory_path().c_str());
    EXPECT_EQ(directory.getError(), Tokenizer::cannotOpen);

    TempFile empty("");
    Tokenizer emptyText(empty.path().c_str());
    EXPECT_EQ(emptyText.getError(), Tokenizer::ok);
    EXPECT_EQ(emptyText.get(), nullptr);
    EXPECT_TRUE(boxes.shown().empty()); // construction never shows a box
}

TEST(Tokenizer, HandleConstructorReadsFromThePositionAndLeavesTheFileBehindIt) {
    TempFile file("HEADERone two\nREST");
    const int handle = ::open(file.path().c_str(), O_RDONLY);
    ASSERT_GE(handle, 0);
    // "HEADER" is 6 bytes and "one two\n" is 8, so the Tokenizer's part ends at 14, in front of
    // "REST". The inner block destroys the Tokenizer before the position is asked for, so the
    // handle has to survive its destructor.
    ASSERT_EQ(::lseek(handle, 6, SEEK_SET), 6);
    {
        Tokenizer tok(handle, 8);
        ASSERT_EQ(tok.getError(), Tokenizer::ok);
        EXPECT_EQ(allTokens(tok), (std::vector<std::string>{"one", "two"}));
    }
    EXPECT_EQ(::lseek(handle, 0, SEEK_CUR), 14); // the caller's file stays open
    EXPECT_EQ(Tokenizer(handle, 5).getError(), Tokenizer::shortRead); // only 4 left
    EXPECT_EQ(Tokenizer(handle, 32768).getError(), Tokenizer::tooLong);
    EXPECT_EQ(Tokenizer(handle, -1).getError(), Tokenizer::noMemory);
    ::close(handle);
}

TEST(Tokenizer, TokenRunningIntoTheEndIsReportedAndStillReturned) {
    ScriptedMessages boxes;
    TempFile file("a b");
    Tokenizer tok(file.path().c_str());
    EXPECT_STREQ(tok.get(), "a");
    EXPECT_TRUE(boxes.shown().empty());
    // No separator follows the b, and that sets off the box. Asking once more at the end gives
    // null and no second box.
    EXPECT_STREQ(tok.get(), "b");
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.last().text, "interner Fehler in Modul TOKENIZE an Zeile 96");
    EXPECT_EQ(tok.get(), nullptr);
    EXPECT_EQ(boxes.shown().size(), 1u);
}

TEST(Tokenizer, SeparatorsAndQuotes) {
    ScriptedMessages boxes;
    // Each text ends in a separator or a quote, so no token is cut off by the end and no box may
    // appear in the whole test.
    struct Case {
        std::string text;
        std::vector<std::string> tokens;
    } cases[] = {
        {" \t\r\n a\r\nb\t\tc \n", {"a", "b", "c"}},
        {"\"Times New Roman\" 12\n", {"Times New Roman", "12"}},
        {"\"quoted\"next \n", {"quoted", "next"}},         // no separator needed behind the quote
        {"\"\" x\n", {"", "x"}},                           // two quotes: an empty token
        {"ab\"cd ef\n", {"ab\"cd", "ef"}},                 // a quote inside belongs to the token
        {"\"a\nb\"\n", {"a\nb"}},                          // separators inside quotes belong to it
        {"\xe4\xf6\xfc \xff\n", {"\xe4\xf6\xfc", "\xff"}}, // bytes above 127 are characters
        {"x\n\"", {"x"}},                                  // a lone quote at the end: nothing
    };
    for (const Case& c : cases) {
        TempFile file(c.text);
        Tokenizer tok(file.path().c_str());
        EXPECT_EQ(allTokens(tok), c.tokens) << c.text;
    }
    EXPECT_TRUE(boxes.shown().empty());
}

TEST(Tokenizer, GetNumberConvertsWithAutomaticBaseAndKeepsLow16Bits) {
    ScriptedMessages boxes;
    TempFile file("0x1F 010 12abc 70000 -10 +7 0X7fff 3000000000 -3000000000 65535\n");
    Tokenizer tok(file.path().c_str());
    // 010 is octal and gives 8, and 12abc is read up to the first letter. 70000 keeps 70000 -
    // 65536 = 4464. 3000000000 is first held at the 32-bit limit 0x7FFFFFFF, whose low 16 bits are
    // -1; its negative is held at 0x80000000, whose low bits are 0. The preset 12345 is not among
    // the expected values, so a number left unwritten would show.
    for (std::int16_t expected : {31, 8, 12, 4464, -10, 7, 32767, -1, 0, -1}) {
        std::int16_t number = 12345;
        EXPECT_EQ(tok.getNumber(number), 0);
        EXPECT_EQ(number, expected);
    }
    std::int16_t number = 0;
    EXPECT_EQ(tok.getNumber(number), -1); // end of text
}

TEST(Tokenizer, RefusedNumbersAreLeftForTheNextGet) {
    // The zeros set the length: 62 of them and the 7 make 63 characters, which are converted, and
    // 63 and the 7 make 64, which are refused. A refused token stays next in line and leaves
    // number alone, so get() has to fetch it before the following number can be read.
    TempFile file("Arial -x " + std::string(62, '0') + "7 " + std::string(63, '0') + "7 5\n");
    Tokenizer tok(file.path().c_str());
    std::int16_t number = 99;
    EXPECT_EQ(tok.getNumber(number), -1);
    EXPECT_EQ(number, 99);
    EXPECT_STREQ(tok.get(), "Arial");
    EXPECT_EQ(tok.getNumber(number), -1);
    EXPECT_STREQ(tok.get(), "-x");
    EXPECT_EQ(tok.getNumber(number), 0); // 63 characters are the most
    EXPECT_EQ(number, 7);
    EXPECT_EQ(tok.getNumber(number), -1);
    EXPECT_EQ(std::strlen(tok.get()), 64u);
    EXPECT_EQ(tok.getNumber(number), 0);
    EXPECT_EQ(number, 5);
}

TEST(Tokenizer, GetByteTakesWhatFitsInAByte) {
    // The limit holds only upwards: 256 and 0x100 are refused, while negative numbers keep their
    // low byte, -1 giving 255 and -300 giving -300 + 512 = 212. Refused tokens are again fetched
    // with get().
    TempFile file("255 256 -1 0x100 -300 x 7\n");
    Tokenizer tok(file.path().c_str());
    std::uint8_t byte = 0;
    EXPECT_EQ(tok.getByte(byte), 0);
    EXPECT_EQ(byte, 255);
    EXPECT_EQ(tok.getByte(byte), -1);
    EXPECT_STREQ(tok.get(), "256");
    EXPECT_EQ(tok.getByte(byte), 0);
    EXPECT_EQ(byte, 255);
    EXPECT_EQ(tok.getByte(byte), -1);
    EXPECT_STREQ(tok.get(), "0x100");
    EXPECT_EQ(tok.getByte(byte), 0); // the low byte of -300
    EXPECT_EQ(byte, 212);
    EXPECT_EQ(tok.getByte(byte), -1);
    EXPECT_STREQ(tok.get(), "x");
    EXPECT_EQ(tok.getByte(byte), 0);
    EXPECT_EQ(byte, 7);
}

TEST(Tokenizer, UngetHasOneSlot) {
    TempFile file("a b c\n");
    Tokenizer tok(file.path().c_str());
    // The pointers are kept because the check below compares addresses: get() returns the very
    // pointer given to unget(). The a is not handed out again, and reading goes on with c.
    char* a = tok.get();
    char* b = tok.get();
    tok.unget(a);
    tok.unget(b); // replaces a
    EXPECT_EQ(tok.get(), b);
    EXPECT_STREQ(tok.get(), "c");
    EXPECT_EQ(tok.get(), nullptr);
}

TEST(Tokenizer, GetParagraphHandsOutZeroTerminatedTexts) {
    // The s suffix keeps the zero bytes in the string; a plain literal would end at the first one.
    // Calls past the last text go on giving empty strings, so an empty result alone does not tell
    // the end from an empty text.
    TempFile file("ab\0\0"s);
    Tokenizer tok(file.path().c_str());
    EXPECT_STREQ(tok.getParagraph(), "ab");
    EXPECT_STREQ(tok.getParagraph(), "");
    for (int i = 0; i < 3; ++i)
        EXPECT_STREQ(tok.getParagraph(), "");

    // Texts of a data file may hold line breaks and spaces.
    TempFile data("first line\nsecond\0\0third\0"s);
    Tokenizer texts(data.path().c_str());
    EXPECT_STREQ(texts.getParagraph(), "first line\nsecond");
    EXPECT_STREQ(texts.getParagraph(), "");
    EXPECT_STREQ(texts.getParagraph(), "third");
    EXPECT_STREQ(texts.getParagraph(), "");
}

TEST(Tokenizer, GetParagraphAfterTokensStaysInsideTheText) {
    ScriptedMessages boxes;
    // The file holds no zero byte, so the paragraph runs from three to the end of the text, line
    // feed included. The repeated calls check that the position does not move on past the end.
    TempFile file("one two three\n");
    Tokenizer tok(file.path().c_str());
    EXPECT_STREQ(tok.get(), "one");
    EXPECT_STREQ(tok.get(), "two");
    EXPECT_STREQ(tok.getParagraph(), "three\n");
    for (int i = 0; i < 20; ++i)
        EXPECT_STREQ(tok.getParagraph(), "");
}

TEST(Tokenizer, GetLineSplitsAtLineFeeds) {
    // Only the line feed that ends a line is used up. The second one then stands at the start of
    // the next line and is kept there, so the empty line does not come out as an empty string. The
    // last line needs no line feed.
    TempFile file("first line\n\nlast");
    Tokenizer tok(file.path().c_str());
    EXPECT_STREQ(tok.getLine(), "first line");
    EXPECT_STREQ(tok.getLine(), "\nlast"); // a leading line feed stays in the line
    EXPECT_EQ(tok.getLine(), nullptr);
}

TEST(Tokenizer, UngetLineOnlyShowsTheFatalErrorBox) {
    ScriptedMessages boxes;
    TempFile file("a\n");
    Tokenizer tok(file.path().c_str());
    char line[] = "x";
    // The call puts nothing back: the next token is still the a of the file, not the x.
    tok.ungetLine(line);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.last().caption, "Fatal error");
    EXPECT_EQ(boxes.last().text, "In file TOKENIZE line 174 error'not yet implemented'");
    EXPECT_STREQ(tok.get(), "a");
}
