/*
 * Converts between one-byte system text and Qt's UTF-16 strings character by character, so a
 * converted text keeps its length.
 */
#include "qt_text.h"

#include "ansi_text.h"

namespace platform {

QString toQString(std::string_view ansi) {
    QString out;
    out.reserve(static_cast<qsizetype>(ansi.size()));
    // Each byte passes through unsigned char, since 0x80 and above would be negative where char is
    // signed.
    for (char c : ansi)
        out += QChar(static_cast<char16_t>(ansiToUnicode(static_cast<unsigned char>(c))));
    return out;
}

std::optional<std::string> fromQString(const QString& text) {
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()));
    for (QChar ch : text) {
        auto byte = unicodeToAnsi(ch.unicode());
        if (!byte)
            return std::nullopt;
        out += static_cast<char>(*byte);
    }
    return out;
}

QString toWindowTitle(std::string_view ansi) {
    // A doubled mark shows as one.
    return toQString(ansi).replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
}

} // namespace platform
