// Arbitrary bytes as the text part of a form file, a data file or a measures
// file: through the Tokenizer and the field reader. Neither may crash, read
// out of bounds or leak, whatever the bytes.
#include <cstddef>
#include <cstdint>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include "field.h"
#include "memory_file.h"
#include "scripted_messages.h"
#include "tokenize.h"

using namespace zorvan;

namespace {

// Field declarations one after the other, as a form file holds them; each
// field written out again and given a text, as editing would.
void readFields(int file, int size) {
    static const int sink = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    Tokenizer tok(file, size);
    for (int i = 0; i < 1000; ++i) {
        Field* field = readField(tok);
        if (!field) {
            if (!tok.get())
                break;
            continue;
        }
        fieldWriteDecl(field, sink);
        TextField* text = asTextField(field);
        textFieldSetText(text, text->logFont.faceName().data());
        textFieldGetPixFont(text, {96, 120});
    }
}

// Every reading operation in an order the bytes choose.
void readMixed(int file, int size, const std::uint8_t* data) {
    Tokenizer tok(file, size);
    char* last = nullptr;
    for (int i = 0; i < 2 * size + 8; ++i) {
        std::int16_t number = 0;
        std::uint8_t byte = 0;
        switch ((data[i % size] + i) % 6) {
        case 0:
            last = tok.get();
            break;
        case 1:
            tok.getNumber(number);
            break;
        case 2:
            tok.getByte(byte);
            break;
        case 3:
            tok.getParagraph();
            break;
        case 4:
            tok.getLine();
            break;
        case 5:
            if (last)
                tok.unget(last);
            last = nullptr;
            break;
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > static_cast<std::size_t>(Tokenizer::maxText) + 1)
        return -1;
    platform::ScriptedMessages boxes; // boxes are recorded, never shown
    if (fieldInitMem() != 0 || textFieldInitMem() != 0)
        return 0;
    const int length = static_cast<int>(size);
    int file = memoryFileWith(data, size);
    if (file >= 0)
        readFields(file, length);
    file = memoryFileWith(data, size);
    if (file >= 0 && size > 0)
        readMixed(file, length, data);
    fieldDeleteMem();
    textFieldDeleteMem();
    return 0;
}
