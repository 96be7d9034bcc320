// Fields: plain records taken from a fixed pool, the one store of all field
// texts, the conversion of a field's font between points and device pixels,
// and the declaration of a field as text inside a form file.
#pragma once

#include <cstddef>
#include <cstdint>

#include "font_object.h"
#include "gdi_types.h"
#include "logfont.h"
#include "twips_mapping.h"

namespace zorvan {

class Tokenizer;

using platform::ColorRef;
using platform::FontHandle;
using platform::LogFont;
using platform::Rect;
using platform::TwipsMapping;

// The geometric part of every field.
struct CoreField {
    enum Flag : std::uint8_t {
        editing = 0x01,  // the shared edit window lies over the field
        dragging = 0x02, // the field is being moved with the mouse
    };
    Rect rect;              // twips on the page, y growing downwards
    std::uint8_t flags = 0; // Flag bits
};

// Values of Field::type.
enum FieldType : std::uint16_t {
    freeFieldType = 0, // the pool record is free
    textFieldType = 1,
};

struct Field : CoreField {
    std::uint16_t type = freeFieldType;
};

struct TextField : Field {
    LogFont logFont;              // height and width in points
    FontHandle pixFont = nullptr; // the screen font made from logFont, or null
    ColorRef color = 0;
    char* text = nullptr; // zero-terminated, in the text store; or null
};

// The field of `field` as a text field, or null when it is of another type.
inline TextField* asTextField(Field* field) {
    return field && field->type == textFieldType ? static_cast<TextField*>(field) : nullptr;
}

constexpr std::size_t fieldPoolSize = 256;
constexpr std::size_t textStoreSize = 65536;

// Pools and text store, taken at start-up and given back at exit.
int fieldInitMem();
void fieldDeleteMem(); // destroys every field still in use
int textFieldInitMem();
void textFieldDeleteMem();

// A free record of the type, or null (kMsgTooManyFields when all are in use). The
// record stays free until it is built, so an unbuilt one is handed out again.
Field* mkField(unsigned char type);
void textFieldBuild(Field* field, Rect rect, const LogFont& logFont, const ColorRef& color);
void coreFieldBuild(Field* field, Rect rect);
int fieldGetType(const Field* field);
Rect fieldGetRect(const Field* field);
void fieldSetRect(Field* field, const Rect* rect);
// Frees the record; its window is the caller's.
void fieldDestroy(Field* field);
void textFieldDestroy(Field* field);

LogFont textFieldGetLogFont(const TextField* field);
// Stores the font; the old screen font is left to the caller, who replaces it
// in the windows first.
void textFieldSetLogFont(TextField* field, const LogFont& logFont);
ColorRef textFieldGetColor(const TextField* field);
void textFieldSetColor(TextField* field, ColorRef color);
// Makes the screen font for a device of the given resolution and keeps it
// in pixFont; a font held before is not deleted here.
FontHandle textFieldGetPixFont(TextField* field, const TwipsMapping& device);

// Font sizes between points and the pixels of a device.
void pointFont2pixFont(LogFont& dst, const LogFont& src, const TwipsMapping& device);
void pixFont2pointFont(LogFont& dst, const LogFont& src, const TwipsMapping& device);

// Room for a text of `length` bytes, its zero included: 0, with the old text
// released and `text` pointing at the room; -1 when the store has no room,
// with the old text kept.
int textFieldSetTextLength(TextField* field, int length);
// Releases the field's text; `text` becomes null.
void textFieldResetText(TextField* field);
// Copies `text` into the store as the field's text (asks for its length + 1).
int textFieldSetText(TextField* field, const char* text);

// The text store as it is now, for looking at placements.
const char* textStoreBegin();
std::size_t textStoreTop();

// The field declaration of a form file; `file` is an open file handle.
int fieldWriteDecl(Field* field, int file);
int textFieldWriteDecl(Field* field, int file); // 0; -1 line 1 failed; 1 a later line
int coreFieldWriteDecl(const CoreField* field, int file);
int logFontWriteDecl(const LogFont& logFont, int file);
int colorWriteDecl(ColorRef color, int file);
// Reads one declaration and returns a new text field, or null when the
// declaration is bad or the pool is exhausted.
Field* readField(Tokenizer& tok);

} // namespace zorvan
