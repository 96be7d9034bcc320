// Text fields for tests, made as the field editing makes them: a record from
// the pool with a font in points, a colour and a text.
#pragma once

#include "field.h"

using namespace zorvan;

struct FieldLook {
    const char* face = "Arial";
    int points = 12;
    platform::ColorRef color = 0;
};

// A text field at `rect` (twips) with `text` (none when null).
inline TextField* makeTextField(platform::Rect rect, const char* text, FieldLook look = {}) {
    Field* field = mkField(textFieldType);
    if (!field)
        return nullptr;
    platform::LogFont font;
    font.lfHeight = static_cast<std::int16_t>(-look.points);
    font.lfWeight = 400;
    font.setFaceName(look.face);
    textFieldBuild(field, rect, font, look.color);
    if (text)
        textFieldSetText(asTextField(field), text);
    return asTextField(field);
}

// A field of 2000 x 400 twips with its top-left corner at `left`, `top`.
inline platform::Rect fieldRectAt(std::int16_t left, std::int16_t top) {
    return {left, top, static_cast<std::int16_t>(left + 2000),
            static_cast<std::int16_t>(top + 400)};
}
