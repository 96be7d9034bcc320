#include "tokenize.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>
#include <unistd.h>

#include "file_access.h"
#include "module_names.h"
#include "rawfile.h"
#include "string_ids.h"
#include "util.h"

namespace zorvan {

namespace {

// Places of the internal checks of this module.
constexpr int kTokenRanIntoEnd = 96;
constexpr int kUngetLine = 174;

// Longest token that getNumber converts; longer ones are not numbers.
constexpr std::size_t kNumberChars = 63;

bool isSeparator(char c) {
    return c == '\t' || c == '\n' || c == '\r' || c == ' ';
}

} // namespace

Tokenizer::Tokenizer(const int file, const int count) : remaining(count) {
    error = readUnreadBytes(file);
}

Tokenizer::Tokenizer(const char* name) : fileName(name) {
    // Only a plain file can be read as a text; a directory, a device or a
    // pipe counts as a file that cannot be opened, as it would for OF_READ.
    const int file = platform::openRegularFile(name);
    if (file < 0) {
        error = cannotOpen;
        return;
    }
    const off_t size = ::lseek(file, 0, SEEK_END);
    if (size < 0 || ::lseek(file, 0, SEEK_SET) != 0) {
        ::close(file);
        error = cannotOpen;
        return;
    }
    // A size beyond 32 bits must not wrap into a small one.
    remaining = size > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(size);
    error = readUnreadBytes(file);
    ::close(file);
}

Tokenizer::~Tokenizer() = default;

Tokenizer::Error Tokenizer::readUnreadBytes(int file) {
    if (remaining > maxText)
        return tooLong;
    // A negative count asks for a block that cannot be had.
    if (remaining < 0)
        return noMemory;
    buffer.reset(new (std::nothrow) char[static_cast<std::size_t>(remaining) + 1]);
    if (!buffer)
        return noMemory;
    pos = buffer.get();
    end = pos + remaining;
    *end = '\0';
    if (readBytes(file, pos, static_cast<std::size_t>(remaining)) !=
        static_cast<std::size_t>(remaining)) {
        // Whatever came in stays unread: a short text is no text.
        *pos = '\0';
        end = pos;
        return shortRead;
    }
    return ok;
}

char* Tokenizer::get() {
    if (error != ok)
        return nullptr;
    if (ungot) {
        char* token = ungot;
        ungot = nullptr;
        return token;
    }
    while (isSeparator(*pos))
        ++pos;
    if (*pos == '\0')
        return nullptr;
    const bool quoted = *pos == '"';
    if (quoted) {
        ++pos;
        if (*pos == '\0')
            return nullptr;
    }
    char* const token = pos;
    while (*pos != '\0' && (quoted ? *pos != '"' : !isSeparator(*pos)))
        ++pos;
    if (*pos != '\0') {
        *pos = '\0';
        ++pos;
    } else {
        printInternError(kMsgInternalError, kModuleTokenize, kTokenRanIntoEnd);
    }
    return token;
}

int Tokenizer::getNumber(std::int16_t& number) {
    char* const token = get();
    if (!token)
        return -1;
    if (std::strlen(token) > kNumberChars) {
        unget(token);
        return -1;
    }
    char digits[kNumberChars + 1];
    std::strcpy(digits, token);
    char* stop = nullptr;
    long value = std::strtol(digits, &stop, 0);
    if (stop == digits) {
        unget(token);
        return -1;
    }
    // The conversion is a 32-bit one: beyond its range it gives the limits.
    if (value > INT32_MAX)
        value = INT32_MAX;
    if (value < INT32_MIN)
        value = INT32_MIN;
    number = static_cast<std::int16_t>(static_cast<std::uint16_t>(value & 0xFFFF));
    return 0;
}

int Tokenizer::getByte(std::uint8_t& byte) {
    char* const token = get();
    if (!token)
        return -1;
    unget(token);
    std::int16_t number = 0;
    if (getNumber(number) != 0)
        return -1;
    if (number > 255) {
        unget(token);
        return -1;
    }
    byte = static_cast<std::uint8_t>(number & 0xFF);
    return 0;
}

char* Tokenizer::getParagraph() {
    if (error != ok)
        return emptyText;
    char* const paragraph = pos;
    // Tokens read before may have moved `pos` without counting `remaining`
    // down, so the end of the block bounds the walk as well.
    while (remaining > 0 && pos < end && *pos != '\0') {
        ++pos;
        --remaining;
    }
    if (remaining > 0 && pos < end) {
        ++pos;
        --remaining;
    }
    return paragraph;
}

int Tokenizer::countParagraphs() const {
    if (error != ok || pos == nullptr)
        return 0;
    const char* const stop = pos + std::min<std::ptrdiff_t>(remaining, end - pos);
    int count = 0;
    for (const char* at = pos; at < stop; ++at)
        if (*at == '\0')
            ++count;
    if (stop > pos && stop[-1] != '\0')
        ++count;
    return count;
}

char* Tokenizer::getLine() {
    if (error != ok)
        return nullptr;
    char* const line = pos;
    if (*pos == '\n')
        ++pos;
    while (*pos != '\0' && *pos != '\n')
        ++pos;
    if (*pos == '\n') {
        *pos = '\0';
        ++pos;
    }
    return *line != '\0' ? line : nullptr;
}

void Tokenizer::ungetLine(char*) {
    exitTheApplication(kModuleTokenize, kUngetLine, "not yet implemented");
}

} // namespace zorvan
