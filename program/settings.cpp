/*
 * Carries the program's paths and the default font and colour between an INI file and memory.
 * readSettings fills the global paths and a FieldDefaults, taking a default for each missing key,
 * and writeSettings puts them back under the same keys. It has to run before writeSettings and
 * parseCommandLine, which use the globals as they stand and would otherwise work with empty paths.
 * Numbers pass through 16-bit values, so both directions must agree on sign and halves.
 */
#include "settings.h"

#include <cstdint>
#include <filesystem>

#include "profile_file.h"
#include "system_paths.h"

using platform::getPrivateProfileInt;
using platform::getPrivateProfileString;
using platform::writePrivateProfileString;

// Derived from the program's name at each readSettings and not kept in the INI file.
std::string theHelpFile;
// The directory of the forms, key "Formulare"; parseCommandLine puts it before a form's name.
std::string theOption;
std::string theDataDir;
std::string theImageDir;
std::string theRootDir;
std::string theMeasuresFile;

namespace {

constexpr const char* kSection = "Zorvan";
// Paths are not cut to the 79 characters of the DOS days; the keys of the
// font keep their limit, which the font record sets.
constexpr std::size_t kPathChars = 4095;
constexpr std::size_t kFaceChars = 31;

// Bits of "Schrifteffekte".
constexpr int kBold = 8;
constexpr int kItalic = 4;
constexpr int kUnderline = 2;
constexpr int kStrikeOut = 1;

constexpr int kBoldWeight = 700;
constexpr int kNormalWeight = 400;

// The key names hold umlauts and sharp s; the file is Windows-1252.
const std::string kMeasuresKey = "Ma\xdf"
                                 "e";
// The literal is split before the e because a hex escape takes every hex digit after it: \xdfe
// would be read as one code.
const std::string kFontSizeKey = "Schriftgr\xf6\xdf"
                                 "e";

// Integer keys are 16-bit values: "-1" is 0xFFFF.
std::uint16_t readWord(const char* key, std::uint16_t defaultValue, const std::string& file) {
    // The default goes in signed and the result is cut to 16 bits, so 0xFFFF is passed as -1 and
    // comes back as 0xFFFF.
    return static_cast<std::uint16_t>(
        getPrivateProfileInt(kSection, key, static_cast<std::int16_t>(defaultValue), file));
}

std::string readPath(const std::string& key, const std::string& defaultValue,
                     const std::string& file) {
    return getPrivateProfileString(kSection, key, defaultValue, kPathChars, file);
}

// An empty name stays empty, so that a bare directory is not taken for a file; a name from the
// root is kept.
std::string withDirectory(const std::string& directory, const std::string& name) {
    if (name.empty() || name.front() == '/')
        return name;
    return directory + "/" + name;
}

} // namespace

std::string defaultsDirectory(const std::string& programDir) {
    // A program installed as PREFIX/bin/zorvan keeps its files in
    // PREFIX/share/zorvan.
    const std::filesystem::path dir(programDir);
    // /usr/bin becomes /usr/share/zorvan if that directory exists, else it stays. The path must
    // come without a slash at its end, or filename() is empty and does not match.
    if (dir.filename() == "bin") {
        const std::filesystem::path share = dir.parent_path() / "share" / "zorvan";
        std::error_code error;
        // With the error code a failed check counts as no directory instead of throwing.
        if (std::filesystem::is_directory(share, error))
            return share.string();
    }
    return programDir;
}

std::string settingsFilePath() {
    return platform::windowsFile("Zorvan.ini");
}

void readSettings(const std::string& programFile, platform::ColorRef windowTextColor,
                  FieldDefaults& defaults) {
    const std::string file = settingsFilePath();
    const std::string programDir = defaultsDirectory(platform::directoryOf(programFile));

    const auto slash = programFile.find_last_of('/');
    const std::string programName =
        slash == std::string::npos ? programFile : programFile.substr(slash + 1);
    // The ending is cut at the last dot, so both "zorvan" and "zorvan.bin" give "zorvan.hlp".
    const auto dot = programName.find_last_of('.');
    theHelpFile = programDir + "/" +
                  (dot == std::string::npos ? programName : programName.substr(0, dot)) + ".hlp";

    // "Root" changes theRootDir alone; the defaults below hang on programDir.
    theRootDir = readPath("Root", programDir, file);
    theOption = readPath("Formulare", programDir + "/forms", file);
    theDataDir = readPath("Daten", programDir + "/data", file);
    theImageDir = readPath("Bilder", programDir + "/bilder", file);
    theMeasuresFile = readPath(kMeasuresKey, programDir + "/form.par", file);

    platform::LogFont& font = defaults.logFont;
    // Clears what an earlier font left in the members not set below.
    font = platform::LogFont{};
    font.setFaceName(getPrivateProfileString(kSection, "Schriftart", "Arial", kFaceChars, file));
    // The file holds a positive size, the font record its negative, which for a LOGFONT means
    // character height: 12 becomes -12. writeSettings turns the sign back.
    font.lfHeight = static_cast<std::int16_t>(
        -static_cast<std::int16_t>(readWord(kFontSizeKey.c_str(), 12, file)));
    // The value is a sum of bits: 12 = 8 + 4 is bold and italic.
    const int effects = static_cast<std::int16_t>(readWord("Schrifteffekte", 0, file));
    font.lfWeight = (effects & kBold) ? kBoldWeight : kNormalWeight;
    font.lfItalic = (effects & kItalic) ? 1 : 0;
    font.lfUnderline = (effects & kUnderline) ? 1 : 0;
    font.lfStrikeOut = (effects & kStrikeOut) ? 1 : 0;

    // The colour is kept in two 16-bit halves: 0xFF8000 is low 0x8000, stored as -32768, and high
    // 0x00FF, stored as 255. Being unsigned here, the low half cannot spill into the high one.
    const std::uint16_t low = readWord("FarbeLoByte", windowTextColor & 0xFFFF, file);
    const std::uint16_t high = readWord("FarbeHiByte", windowTextColor >> 16, file);
    defaults.color = (static_cast<platform::ColorRef>(high) << 16) | low;
}

bool writeSettings(const FieldDefaults& defaults) {
    const std::string file = settingsFilePath();
    const platform::LogFont& font = defaults.logFont;
    // Only a weight of exactly 700 is stored as bold; any other reads back as 400.
    const int effects = (font.lfWeight == kBoldWeight ? kBold : 0) | (font.lfItalic ? kItalic : 0) |
                        (font.lfUnderline ? kUnderline : 0) | (font.lfStrikeOut ? kStrikeOut : 0);
    const auto number = [](int value) { return std::to_string(value); };
    const std::pair<std::string, std::string> entries[] = {
        {"Formulare", theOption},
        {"Daten", theDataDir},
        {"Bilder", theImageDir},
        {"Root", theRootDir},
        {kMeasuresKey, theMeasuresFile},
        {"Schriftart", std::string(font.faceName())},
        {kFontSizeKey, number(-font.lfHeight)},
        {"FarbeLoByte", number(static_cast<std::int16_t>(defaults.color & 0xFFFF))},
        {"FarbeHiByte", number(static_cast<std::int16_t>(defaults.color >> 16))},
        {"Schrifteffekte", number(effects)},
    };
    bool written = true;
    // The write stands left of the &&, so the remaining keys are still written after one has
    // failed.
    for (const auto& [key, value] : entries)
        written = writePrivateProfileString(kSection, key, value, file) && written;
    return written;
}

// The data file is looked at only behind a non-empty form name; arguments after the second are
// ignored.
CommandLineNames parseCommandLine(const std::vector<std::string>& arguments) {
    CommandLineNames names;
    if (arguments.empty() || arguments[0].empty())
        return names;
    names.form = withDirectory(theOption, arguments[0]);
    if (arguments.size() > 1)
        names.data = withDirectory(theDataDir, arguments[1]);
    return names;
}
