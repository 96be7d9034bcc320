// The one store of all field texts: 65,536 bytes taken at start-up. Texts are
// placed above the mark of what was ever handed out while there is room
// there, and then into the first run of free bytes that holds them. Every
// byte at or above the mark is free.
#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "field.h"
#include "field_internal.h"

namespace zorvan {

namespace {

// The mark only grows up to here; the last byte is left to the search.
constexpr std::size_t kTopLimit = textStoreSize - 1;

// What each byte of the store is, so that the terminating zero of a text in
// use (an empty text is nothing else) is never mistaken for free space.
enum ByteUse : std::uint8_t { freeByte = 0, firstByte = 1, laterByte = 2 };

std::unique_ptr<char[]> textStore;
std::unique_ptr<ByteUse[]> byteUse;
std::size_t textTop = 0;

bool inStore(const char* p) {
    return textStore && p >= textStore.get() && p < textStore.get() + textStoreSize;
}

// The first run of `length` free bytes that lies wholly inside the store, or
// null.
char* firstFreeRun(std::size_t length) {
    std::size_t run = 0;
    for (std::size_t i = 0; i < textStoreSize; ++i) {
        run = byteUse[i] == freeByte ? run + 1 : 0;
        if (run == length)
            return textStore.get() + (i + 1 - length);
    }
    return nullptr;
}

} // namespace

void releaseFieldText(TextField* field) {
    char* const text = field->text;
    field->text = nullptr;
    if (!inStore(text))
        return;
    std::size_t i = static_cast<std::size_t>(text - textStore.get());
    if (byteUse[i] != firstByte)
        return;
    do {
        textStore[i] = '\0';
        byteUse[i] = freeByte;
        ++i;
    } while (i < textStoreSize && byteUse[i] == laterByte);
}

int textFieldInitMem() {
    if (!textStore) {
        textStore.reset(new (std::nothrow) char[textStoreSize]());
        byteUse.reset(new (std::nothrow) ByteUse[textStoreSize]());
        if (!textStore || !byteUse) {
            textStore.reset();
            byteUse.reset();
            return -1;
        }
        textTop = 0;
    }
    return 0;
}

void textFieldDeleteMem() {
    textStore.reset();
    byteUse.reset();
    textTop = 0;
}

int textFieldSetTextLength(TextField* field, int length) {
    // Even an empty text needs its zero byte.
    if (!textStore || length < 1 || static_cast<std::size_t>(length) > textStoreSize)
        return -1;
    const auto n = static_cast<std::size_t>(length);
    char* room = nullptr;
    if (textTop + n <= kTopLimit) {
        room = textStore.get() + textTop;
        textTop += n;
    } else {
        room = firstFreeRun(n);
        if (!room)
            return -1;
        // A run that reaches above the mark (released bytes just below it,
        // then the untouched bytes above) is handed out too: the mark moves
        // past it, or the next text above the mark would land inside it.
        textTop = std::max(textTop, static_cast<std::size_t>(room - textStore.get()) + n);
    }
    // Only now, so that the old text's own bytes are not its successor's room.
    releaseFieldText(field);
    const std::size_t first = static_cast<std::size_t>(room - textStore.get());
    byteUse[first] = firstByte;
    for (std::size_t i = first + 1; i < first + n; ++i)
        byteUse[i] = laterByte;
    field->text = room;
    return 0;
}

void textFieldResetText(TextField* field) {
    releaseFieldText(field);
}

int textFieldSetText(TextField* field, const char* text) {
    const std::size_t length = std::strlen(text);
    if (length >= textStoreSize || textFieldSetTextLength(field, static_cast<int>(length + 1)) != 0)
        return -1;
    std::memcpy(field->text, text, length + 1);
    return 0;
}

const char* textStoreBegin() {
    return textStore.get();
}

std::size_t textStoreTop() {
    return textTop;
}

} // namespace zorvan
