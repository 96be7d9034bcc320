// Reads a whole text of the program's own files (form text, data file,
// measures file) into one block and hands out whitespace-separated tokens,
// numbers, bytes and zero-terminated pieces of it, all as pointers into that
// block. Reading a token writes a zero over its separator, so a text can be
// read only once.
#pragma once

#include <cstdint>
#include <memory>

namespace zorvan {

class Tokenizer {
public:
    // Results of reading the text, kept in `error`.
    enum Error : std::int16_t {
        ok = 0,
        cannotOpen = -1, // the named file could not be opened
        tooLong = -2,    // the text holds more than maxText bytes
        noMemory = -3,   // no block for the text
        shortRead = -4,  // fewer bytes could be read than expected
    };
    static constexpr std::int32_t maxText = 32767;

    // Reads `count` bytes from the current position of the open file `file`;
    // afterwards the position is right behind them. The caller keeps the file.
    Tokenizer(const int file, const int count);
    // Opens the named file, reads all of it and closes it again.
    explicit Tokenizer(const char* fileName);
    ~Tokenizer();
    Tokenizer(const Tokenizer&) = delete;
    Tokenizer& operator=(const Tokenizer&) = delete;

    int valid() const { return error == ok ? 1 : 0; }
    int getError() const { return error; }

    // The next token, zero-terminated, or null when the text has no more.
    char* get();
    // The next token as a number (automatic base, low 16 bits kept); 0, or
    // -1 with the token left for the next get.
    int getNumber(std::int16_t& number);
    // As getNumber, for a number that fits in a byte.
    int getByte(std::uint8_t& byte);
    // Puts one token back; the next get returns it. One slot only.
    void unget(char* token) { ungot = token; }
    // The text from the current position to the next zero byte; an empty text
    // once everything has been consumed. Ignores a token put back.
    char* getParagraph();
    // How many texts getParagraph would hand out from the current position
    // before everything is consumed; a last text without its zero byte
    // counts too.
    int countParagraphs() const;
    // The text from the current position to the next line feed, or null.
    char* getLine();
    // Not available: shows a fatal-error box and does nothing else.
    void ungetLine(char* line);

private:
    Error readUnreadBytes(int file);

    std::unique_ptr<char[]> buffer; // the text and one extra zero byte
    char* pos = nullptr;
    char* ungot = nullptr;
    [[maybe_unused]] const char* fileName = nullptr; // as given to the file constructor
    std::int32_t remaining = 0;
    Error error = ok;
    char* end = nullptr;        // the extra zero byte behind the text
    char emptyText[1] = {'\0'}; // what getParagraph hands out without a text
};

} // namespace zorvan
