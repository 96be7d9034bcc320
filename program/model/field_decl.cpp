// The declaration of a field in a form file: four lines of text, read back
// token by token.
#include <cstring>
#include <string>
#include <unistd.h>

#include "field.h"
#include "rawfile.h"
#include "text_format.h"
#include "tokenize.h"

namespace zorvan {

namespace {

// Room of the formatted lines, their zero included.
constexpr std::size_t kLineBytes = 132;
constexpr std::size_t kColorLineBytes = 64;

// Longest face name the reader rebuilds (LF_FACESIZE without the zero).
constexpr std::size_t kFaceNameChars = platform::faceNameBytes - 1;

// Writes the line; 0, or -1 when fewer bytes than its length were written.
int writeLine(int file, const std::string& line) {
    return writeBytes(file, line.data(), line.size()) == line.size() ? 0 : -1;
}

int16_t low16(std::uint32_t v) {
    return static_cast<std::int16_t>(v & 0xFFFF);
}

} // namespace

int coreFieldWriteDecl(const CoreField* field, int file) {
    const Rect& r = field->rect;
    return writeLine(file, platform::formatText("%s %d %d %d %d\n",
                                                {"Text", r.top, r.left, r.bottom, r.right},
                                                kLineBytes - 1));
}

int logFontWriteDecl(const LogFont& f, int file) {
    // The face name is cut where the reader would refuse it.
    const std::string_view face = f.faceName().substr(0, kFaceNameChars);
    if (writeLine(file, platform::formatText("%s\n", {face}, kLineBytes - 1)) != 0)
        return -1;
    return writeLine(file, platform::formatText(
                               "%d %d %d %d %d %d %d %d %d %d %d %d %d\n",
                               {f.lfHeight, f.lfWidth, f.lfEscapement, f.lfOrientation, f.lfWeight,
                                int{f.lfItalic}, int{f.lfUnderline}, int{f.lfStrikeOut},
                                int{f.lfCharSet}, int{f.lfOutPrecision}, int{f.lfClipPrecision},
                                int{f.lfQuality}, int{f.lfPitchAndFamily}},
                               kLineBytes - 1));
}

int colorWriteDecl(ColorRef color, int file) {
    return writeLine(file, platform::formatText("%d %d\n", {low16(color), low16(color >> 16)},
                                                kColorLineBytes - 1));
}

int textFieldWriteDecl(Field* field, int file) {
    const auto* text = static_cast<const TextField*>(field);
    if (coreFieldWriteDecl(text, file) != 0)
        return -1;
    if (logFontWriteDecl(text->logFont, file) != 0 || colorWriteDecl(text->color, file) != 0)
        return 1;
    return 0;
}

Field* readField(Tokenizer& tok) {
    const char* keyword = tok.get();
    if (!keyword || std::strcmp(keyword, "Text") != 0)
        return nullptr;

    Rect rect;
    if (tok.getNumber(rect.top) || tok.getNumber(rect.left) || tok.getNumber(rect.bottom) ||
        tok.getNumber(rect.right))
        return nullptr;

    // The face name is made of the words before the first number, which is
    // the height; runs of spaces in it come back as single ones.
    LogFont font;
    std::string face;
    while (tok.getNumber(font.lfHeight) != 0) {
        const char* word = tok.get();
        if (!word)
            return nullptr;
        const std::size_t length = face.size() + (face.empty() ? 0 : 1) + std::strlen(word);
        if (length > kFaceNameChars)
            return nullptr;
        if (!face.empty())
            face += ' ';
        face += word;
    }
    font.setFaceName(face);

    if (tok.getNumber(font.lfWidth) || tok.getNumber(font.lfEscapement) ||
        tok.getNumber(font.lfOrientation) || tok.getNumber(font.lfWeight))
        return nullptr;
    for (std::uint8_t* byte :
         {&font.lfItalic, &font.lfUnderline, &font.lfStrikeOut, &font.lfCharSet,
          &font.lfOutPrecision, &font.lfClipPrecision, &font.lfQuality, &font.lfPitchAndFamily})
        if (tok.getByte(*byte) != 0)
            return nullptr;

    std::int16_t low = 0;
    std::int16_t high = 0;
    if (tok.getNumber(low) || tok.getNumber(high))
        return nullptr;
    const ColorRef color = ColorRef{static_cast<std::uint16_t>(low)} |
                           ColorRef{static_cast<std::uint16_t>(high)} << 16;

    Field* field = mkField(textFieldType);
    if (!field)
        return nullptr;
    textFieldBuild(field, rect, font, color);
    return field;
}

} // namespace zorvan
