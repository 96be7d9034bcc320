// Field records, their pool and their fonts.
#include "field.h"

#include <cmath>
#include <memory>
#include <new>

#include "field_internal.h"
#include "field_name_store.h"
#include "module_names.h"
#include "string_ids.h"
#include "util.h"

namespace zorvan {

namespace {

// Places of the internal checks of this module.
constexpr int kMkFieldBadType = 1;
constexpr int kMkFieldNoPool = 2;
constexpr int kWriteDeclBadType = 3;
constexpr int kDestroyBadType = 4;

// One row per field type, indexed by type - 1.
struct FieldTypeRow {
    int (*writeDecl)(Field*, int file);
    void (*destroy)(Field*);
    std::size_t recordSize;
    std::size_t poolSize;
};
// The order of the rows must follow the FieldType values: textFieldType is 1, so its row sits at
// index 0. A new type needs its row at the matching place.
const FieldTypeRow fieldTypes[] = {
    {textFieldWriteDecl, textFieldDestroy, sizeof(TextField), fieldPoolSize},
};
constexpr std::size_t fieldTypeCount = std::size(fieldTypes);

// The pool of the text type: zero-filled records, type 0 meaning free.
std::unique_ptr<TextField[]> textFieldPool;

// Type 0, which marks a free record, and types past the table both give null; fieldDestroy and
// fieldWriteDecl turn that into an internal error.
const FieldTypeRow* rowOf(unsigned type) {
    return type >= 1 && type <= fieldTypeCount ? &fieldTypes[type - 1] : nullptr;
}

// Truncation toward zero into 16 bits; what cannot be represented is held at
// the nearest limit instead of being undefined.
std::int16_t truncate16(double v) {
    // NaN fails both limit comparisons below and would reach the cast, whose result is then
    // undefined.
    if (std::isnan(v))
        return 0;
    if (v <= INT16_MIN)
        return INT16_MIN;
    if (v >= INT16_MAX)
        return INT16_MAX;
    return static_cast<std::int16_t>(v);
}

// Keeps the low 16 bits and reads them as signed, so 40000 comes out as -25536; unlike truncate16
// it wraps instead of stopping at a limit.
std::int16_t low16(std::int32_t v) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(v));
}

} // namespace

// A second call keeps the existing pool and the fields in it; -1 means that the memory could not
// be had.
int fieldInitMem() {
    if (!textFieldPool)
        textFieldPool.reset(new (std::nothrow) TextField[fieldPoolSize]());
    return textFieldPool ? 0 : -1;
}

void fieldDeleteMem() {
    if (!textFieldPool)
        return;
    // Each record in use may hold a screen font, a text in the store and a name kept under its
    // address, so the fields are destroyed one by one before the pool's memory goes.
    for (std::size_t i = 0; i < fieldPoolSize; ++i)
        if (textFieldPool[i].type != freeFieldType)
            fieldDestroy(&textFieldPool[i]);
    textFieldPool.reset();
}

Field* mkField(unsigned char type) {
    if (type != textFieldType) {
        printInternError(kMsgInternalError, kModuleField, kMkFieldBadType);
        return nullptr;
    }
    if (!textFieldPool) {
        printInternError(kMsgInternalError, kModuleField, kMkFieldNoPool);
        return nullptr;
    }
    const FieldTypeRow& row = *rowOf(type);
    // The lowest free record wins, so the address of a destroyed field soon returns as a new
    // field.
    for (std::size_t i = 0; i < row.poolSize; ++i)
        if (textFieldPool[i].type == freeFieldType)
            return &textFieldPool[i];
    printError(kMsgTooManyFields, static_cast<int>(row.poolSize));
    return nullptr;
}

void coreFieldBuild(Field* field, Rect rect) {
    field->rect = rect;
    field->flags = 0;
}

// Setting the type is what takes the record out of the free ones. The text and pixFont pointers
// are overwritten without being released, so this is meant for a record fresh from mkField, not
// for a field still in use.
void textFieldBuild(Field* field, Rect rect, const LogFont& logFont, const ColorRef& color) {
    auto* text = static_cast<TextField*>(field);
    text->type = textFieldType;
    coreFieldBuild(field, rect);
    text->text = nullptr;
    text->logFont = logFont;
    text->color = color;
    text->pixFont = nullptr;
}

int fieldGetType(const Field* field) {
    return field->type;
}

Rect fieldGetRect(const Field* field) {
    return field->rect;
}

void fieldSetRect(Field* field, const Rect* rect) {
    field->rect = *rect;
}

// Null is accepted silently. A record that is already free has no row in the table, so destroying
// a field twice reports an internal error and changes nothing.
void fieldDestroy(Field* field) {
    if (!field)
        return;
    const FieldTypeRow* row = rowOf(field->type);
    if (!row) {
        printInternError(kMsgInternalError, kModuleField, kDestroyBadType);
        return;
    }
    row->destroy(field);
}

void textFieldDestroy(Field* field) {
    auto* text = static_cast<TextField*>(field);
    if (text->pixFont) {
        platform::deleteFont(text->pixFont);
        text->pixFont = nullptr;
    }
    // The text goes with its field, so that the store does not fill up with
    // the texts of deleted fields.
    releaseFieldText(text);
    // Names are looked up by the record's address; one left behind would turn up on the next field
    // built in this record.
    forgetFieldName(text);
    text->type = freeFieldType;
}

int fieldWriteDecl(Field* field, int file) {
    const FieldTypeRow* row = field ? rowOf(field->type) : nullptr;
    if (!row) {
        printInternError(kMsgInternalError, kModuleField, kWriteDeclBadType);
        return -1;
    }
    return row->writeDecl(field, file);
}

LogFont textFieldGetLogFont(const TextField* field) {
    return field->logFont;
}

// Only the pointer to the old screen font is dropped here, so a caller that has to delete that
// font must fetch pixFont before the call.
void textFieldSetLogFont(TextField* field, const LogFont& logFont) {
    field->logFont = logFont;
    field->pixFont = nullptr;
}

ColorRef textFieldGetColor(const TextField* field) {
    return field->color;
}

void textFieldSetColor(TextField* field, ColorRef color) {
    field->color = color;
}

// The field's own font stays in points; only the local copy is converted. textFieldDestroy deletes
// the handle kept here.
FontHandle textFieldGetPixFont(TextField* field, const TwipsMapping& device) {
    LogFont pixels;
    pointFont2pixFont(pixels, field->logFont, device);
    field->pixFont = platform::createFontIndirect(pixels);
    return field->pixFont;
}

// Subtracting 0.5 and truncating toward zero rounds the negative heights of
// the font dialog to the nearest whole number.
void pointFont2pixFont(LogFont& dst, const LogFont& src, const TwipsMapping& device) {
    dst = src;
    // At 96 pixels an inch, -11 points give -1056 / 72 - 0.5 = -15.17, cut to -15. A width of 0
    // gives -0.5 and stays 0.
    dst.lfHeight = truncate16(low16(src.lfHeight * device.logPixelsY) / 72.0 - 0.5);
    dst.lfWidth = truncate16(low16(src.lfWidth * device.logPixelsX) / 72.0 - 0.5);
}

// The way back rounds alike: -15 pixels at 96 an inch give -11.25 - 0.5 = -11.75, cut to -11
// points.
void pixFont2pointFont(LogFont& dst, const LogFont& src, const TwipsMapping& device) {
    dst = src;
    dst.lfHeight = truncate16(src.lfHeight * 72.0 / device.logPixelsY - 0.5);
    dst.lfWidth = truncate16(src.lfWidth * 72.0 / device.logPixelsX - 0.5);
}

} // namespace zorvan
