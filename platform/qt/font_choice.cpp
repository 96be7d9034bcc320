/*
 * Lists the fonts a user can pick and converts between a picked font and a LogFont. Families and
 * styles come from QFontDatabase, while the pitch and family byte comes from the raw OS/2 table,
 * read as PANOSE numbers first and IBM class second. logFontOf and fontChoiceOf are the two
 * directions of the conversion and share the rounding in mulDiv, so sizes survive the trip at
 * usual resolutions. The functions keep no state between calls; the colour table and its names are
 * constants.
 */
#include "font_choice.h"

#include <QFontDatabase>
#include <QRawFont>
#include <algorithm>
#include <cstdlib>

#include "qt_text.h"

namespace platform {
namespace {

// Members of a TrueType font's description as the font dialog gave them.
constexpr std::uint8_t kAnsiCharset = 0;
constexpr std::uint8_t kOutStrokePrecis = 3;
constexpr std::uint8_t kClipStrokePrecis = 2;
constexpr std::uint8_t kDraftQuality = 1;
constexpr std::int16_t kNormalWeight = 400;
constexpr std::int16_t kBoldWeight = 700;

// Pitch and family bits of lfPitchAndFamily.
constexpr std::uint8_t kFixedPitch = 0x01;
constexpr std::uint8_t kVariablePitch = 0x02;
constexpr std::uint8_t kRoman = 0x10;
constexpr std::uint8_t kSwiss = 0x20;
constexpr std::uint8_t kModern = 0x30;
constexpr std::uint8_t kScript = 0x40;
constexpr std::uint8_t kDecorative = 0x50;

// Where the OS/2 table of an OpenType font keeps the IBM font class and the
// ten PANOSE numbers.
constexpr int kFamilyClassOffset = 30;
constexpr int kPanoseOffset = 32;
constexpr int kPanoseLatinText = 2;
constexpr int kPanoseLatinHandWritten = 3;
constexpr int kPanoseLatinDecorative = 4;
constexpr int kPanoseLatinSymbol = 5;
constexpr int kPanoseMonospaced = 9;

// Sizes of the classic dialog's list for scalable fonts.
constexpr int kStandardSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

// a * b / c rounded to the nearest whole number, halves away from zero.
int mulDiv(int a, int b, int c) {
    if (c <= 0)
        return 0;
    // The product is taken in 64 bits so that two large ints cannot overflow before the division.
    const long long product = static_cast<long long>(a) * b;
    const long long half = c / 2;
    // Division truncates toward zero, so a negative product is negated, rounded and negated back.
    // Example: 10 * 96 / 72 is (960 + 36) / 72 = 13.
    return static_cast<int>(product >= 0 ? (product + half) / c : -((-product + half) / c));
}

// A family name without the foundry Qt adds when several foundries have it.
QString withoutFoundry(const QString& family) {
    // "Helvetica [Adobe]" becomes "Helvetica"; a name without " [" passes unchanged.
    const qsizetype bracket = family.indexOf(QStringLiteral(" ["));
    return bracket < 0 ? family : family.left(bracket);
}

bool fitsFaceName(const QString& family) {
    // The conversion yields nothing for a name with characters outside Windows-1252, which drops
    // such a family from the list.
    const auto ansi = fromQString(family);
    return ansi && !ansi->empty() && ansi->size() < faceNameBytes;
}

// The family told by the PANOSE numbers; 0 when they leave it open.
std::uint8_t familyOfPanose(const QByteArray& os2) {
    // The caller must have checked that the table reaches offset 41; there is no bounds check
    // here. The cast keeps bytes above 127 from turning negative.
    const auto panose = [&](int i) { return static_cast<unsigned char>(os2[kPanoseOffset + i]); };
    switch (panose(0)) {
    case kPanoseLatinText: {
        const int serifStyle = panose(1);
        // The higher range must be tested first, since the next test would take it too. That
        // leaves 2 to 10 as serifs, and 0 and 1 as undecided, so the IBM class gets its turn.
        if (serifStyle >= 11) // normal, obtuse, perpendicular sans; flared; rounded
            return kSwiss;
        if (serifStyle >= 2)
            return kRoman;
        return 0;
    }
    case kPanoseLatinHandWritten:
        return kScript;
    case kPanoseLatinDecorative:
    case kPanoseLatinSymbol:
        return kDecorative;
    default:
        return 0;
    }
}

// The family told by the IBM font class; 0 when it says nothing.
std::uint8_t familyOfClass(const QByteArray& os2) {
    // The class is a big-endian 16-bit field, so its first byte is the class proper; the subclass
    // byte after it is not read.
    switch (static_cast<unsigned char>(os2[kFamilyClassOffset])) {
    case 1: // oldstyle, transitional, modern, clarendon, slab and freeform serifs
    case 2:
    case 3:
    case 4:
    case 5:
    case 7:
        return kRoman;
    case 8:
        return kSwiss;
    case 9:  // ornamentals
    case 12: // symbolic
        return kDecorative;
    case 10:
        return kScript;
    default:
        return 0;
    }
}

} // namespace

// The names are Windows-1252 bytes, not UTF-8. A hex escape swallows every hex digit that follows
// it, so a new name with a letter from a to f right after an escape needs its literal split.
const std::array<BasicColor, 16> kBasicColors = {{
    {rgb(0, 0, 0), "Schwarz"},
    {rgb(128, 0, 0), "Dunkelrot"},
    {rgb(0, 128, 0), "Gr\xfcn"},
    {rgb(128, 128, 0), "Olivgr\xfcn"},
    {rgb(0, 0, 128), "Dunkelblau"},
    {rgb(128, 0, 128), "Violett"},
    {rgb(0, 128, 128), "Blaugr\xfcn"},
    {rgb(128, 128, 128), "Grau"},
    {rgb(192, 192, 192), "Silber"},
    {rgb(255, 0, 0), "Rot"},
    {rgb(0, 255, 0), "Hellgr\xfcn"},
    {rgb(255, 255, 0), "Gelb"},
    {rgb(0, 0, 255), "Blau"},
    {rgb(255, 0, 255), "Fuchsia"},
    {rgb(0, 255, 255), "Aquamarin"},
    {rgb(255, 255, 255), "Wei\xdf"},
}};

const char* const kCustomColorName = "Benutzerdefiniert";

QString fontStyleName(FontStyle style) {
    switch (style) {
    case FontStyle::Italic:
        return QStringLiteral("Kursiv");
    case FontStyle::Bold:
        return QStringLiteral("Fett");
    case FontStyle::BoldItalic:
        return QStringLiteral("Fett Kursiv");
    case FontStyle::Regular:
        break;
    }
    return QStringLiteral("Standard");
}

QStringList scalableFamilies() {
    QStringList families;
    for (const QString& family : QFontDatabase::families(QFontDatabase::Latin)) {
        if (QFontDatabase::isPrivateFamily(family) || !QFontDatabase::isSmoothlyScalable(family))
            continue;
        const QString name = withoutFoundry(family);
        // Duplicates are looked for after the foundry is cut off, because only then do two
        // foundries' entries become equal.
        if (fitsFaceName(name) && !families.contains(name))
            families << name;
    }
    std::sort(families.begin(), families.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    return families;
}

std::vector<FontStyle> fontStylesOf(const QString& family) {
    // Indexed by the value of FontStyle, so the literal indices 0 to 3 below depend on the enum's
    // order.
    bool has[4] = {};
    for (const QString& style : QFontDatabase::styles(family)) {
        const int weight = QFontDatabase::weight(family, style);
        const bool italic = QFontDatabase::italic(family, style);
        // Weights 350 to 599 count as regular and 600 to 800 as bold. A family with only Light
        // (300) or Black (900) faces matches neither and gets the fallback below.
        if (weight >= QFont::Normal - 50 && weight < QFont::DemiBold)
            has[italic ? 1 : 0] = true;
        else if (weight >= QFont::DemiBold && weight <= QFont::ExtraBold)
            has[italic ? 3 : 2] = true;
    }
    std::vector<FontStyle> styles;
    for (FontStyle style :
         {FontStyle::Regular, FontStyle::Italic, FontStyle::Bold, FontStyle::BoldItalic})
        if (has[static_cast<int>(style)])
            styles.push_back(style);
    if (styles.empty())
        styles.push_back(FontStyle::Regular);
    return styles;
}

std::uint8_t pitchAndFamilyOf(const QString& family) {
    const QByteArray os2 = QRawFont::fromFont(QFont(family)).fontTable("OS/2");
    // Both table readers rely on this check: ten PANOSE bytes from offset 32 need at least 42
    // bytes. A font without the table gives an empty array.
    const bool tables = os2.size() >= kPanoseOffset + 10;
    // The fourth PANOSE number means proportion only for Latin text, hence the test of the first
    // one. It catches monospaced fonts that Qt does not report as fixed pitch.
    const bool monospaced =
        QFontDatabase::isFixedPitch(family) || (tables && os2[kPanoseOffset] == kPanoseLatinText &&
                                                os2[kPanoseOffset + 3] == kPanoseMonospaced);
    if (monospaced)
        return kModern | kFixedPitch;
    std::uint8_t kind = 0;
    if (tables) {
        kind = familyOfPanose(os2);
        if (!kind)
            kind = familyOfClass(os2);
    }
    // A sans serif gives 0x20 | 0x02 = 0x22; a font that tells nothing gives just 0x02.
    return kind | kVariablePitch;
}

std::vector<int> standardFontSizes(int maxPoints) {
    std::vector<int> sizes;
    for (int size : kStandardSizes)
        if (size <= maxPoints)
            sizes.push_back(size);
    return sizes;
}

// At 96 pixels per inch the limit is 341: 341 * 96 = 32736 fits 16 bits, 342 * 96 = 32832 does
// not. The result is at least 1, even for a resolution of zero or less.
int maxFontPoints(int logPixelsY) {
    // Field fonts are scaled from points with a 16-bit product (points times
    // LOGPIXELSY).
    return logPixelsY > 0 ? std::max(1, 32767 / logPixelsY) : 1;
}

int pointsOfHeight(int lfHeight, int logPixelsY) {
    // The sign is dropped, so a positive height is converted like a negative one. Example: -13 at
    // 96 gives (936 + 48) / 96 = 10 points. A resolution of zero gives 0.
    return mulDiv(std::abs(lfHeight), 72, logPixelsY);
}

int heightOfPoints(int points, int logPixelsY) {
    // Negative because GDI reads a negative lfHeight as character height and a positive one as
    // cell height.
    return -mulDiv(points, logPixelsY, 72);
}

LogFont logFontOf(const FontChoice& choice, int logPixelsY) {
    LogFont font;
    // Sizes within maxFontPoints fit the narrowing: 341 points at 96 become -455.
    font.lfHeight = static_cast<std::int16_t>(heightOfPoints(choice.points, logPixelsY));
    const bool bold = choice.style == FontStyle::Bold || choice.style == FontStyle::BoldItalic;
    const bool italic = choice.style == FontStyle::Italic || choice.style == FontStyle::BoldItalic;
    font.lfWeight = bold ? kBoldWeight : kNormalWeight;
    font.lfItalic = italic ? 1 : 0;
    font.lfUnderline = choice.underline ? 1 : 0;
    font.lfStrikeOut = choice.strikeOut ? 1 : 0;
    font.lfCharSet = kAnsiCharset;
    font.lfOutPrecision = kOutStrokePrecis;
    font.lfClipPrecision = kClipStrokePrecis;
    font.lfQuality = kDraftQuality;
    // Copied, not looked up from the face, so whoever fills the choice has to set it, for example
    // from pitchAndFamilyOf.
    font.lfPitchAndFamily = choice.pitchAndFamily;
    font.setFaceName(choice.face);
    return font;
}

FontChoice fontChoiceOf(const LogFont& pixelFont, int logPixelsY) {
    FontChoice choice;
    choice.face = std::string(pixelFont.faceName());
    // The same limit as in fontStylesOf. In-between weights are not kept: 600 comes back from
    // logFontOf as 700, and 500 as 400.
    const bool bold = pixelFont.lfWeight >= 600;
    const bool italic = pixelFont.lfItalic != 0;
    choice.style = bold ? (italic ? FontStyle::BoldItalic : FontStyle::Bold)
                        : (italic ? FontStyle::Italic : FontStyle::Regular);
    choice.points = pointsOfHeight(pixelFont.lfHeight, logPixelsY);
    choice.underline = pixelFont.lfUnderline != 0;
    choice.strikeOut = pixelFont.lfStrikeOut != 0;
    choice.pitchAndFamily = pixelFont.lfPitchAndFamily;
    return choice;
}

} // namespace platform
