#include "settings.h"

#include <cstdint>
#include <filesystem>

#include "ansi_text.h"
#include "install_names.h"
#include "profile_file.h"
#include "string_ids.h"
#include "system_paths.h"
#include "util.h"

namespace zorvan {

using platform::ProfileFile;

RunSettings& settings() {
    static RunSettings theSettings;
    return theSettings;
}

namespace {

constexpr const char* kSection = "Zorvan";

// Messages of the settings file.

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
const std::string kFontSizeKey = "Schriftgr\xf6\xdf"
                                 "e";

// Integer keys are 16-bit values: "-1" is 0xFFFF.
std::uint16_t readWord(const ProfileFile& ini, const char* key, std::uint16_t defaultValue) {
    return static_cast<std::uint16_t>(
        ini.getInt(kSection, key, static_cast<std::int16_t>(defaultValue)));
}

std::string readPath(const ProfileFile& ini, const std::string& key,
                     const std::string& defaultValue) {
    return ini.getString(kSection, key, defaultValue, kPathChars);
}

// A settings file that is there but cannot be read is never written, lest
// every other key and section in it be lost. The user hears of it once, not
// at every read or write while it stays so.
std::string reportedUnreadable;

bool readable(const ProfileFile& ini, const std::string& file) {
    if (ini.state() != ProfileFile::State::unreadable) {
        reportedUnreadable.clear();
        return true;
    }
    if (reportedUnreadable != file) {
        reportedUnreadable = file;
        printError(kMsgSettingsUnreadable, platform::hostNameForText(file));
    }
    return false;
}

std::string withDirectory(const std::string& directory, const std::string& name) {
    if (name.empty() || name.front() == '/')
        return name;
    return directory + "/" + name;
}

// A name given on the command line: a relative path that names a file from
// the current directory is that file, as the shell that completed it meant;
// any other name is looked for in `directory`.
std::string commandLineName(const std::string& directory, const std::string& name) {
    std::error_code error;
    if (!name.empty() && name.front() != '/' && std::filesystem::is_regular_file(name, error)) {
        const std::filesystem::path absolute = std::filesystem::absolute(name, error);
        if (!error)
            return absolute.lexically_normal().string();
    }
    return withDirectory(directory, name);
}

bool exists(const std::string& path) {
    std::error_code error;
    return std::filesystem::exists(path, error);
}

// `name` in the user's `directory`; an installation for every user keeps
// its examples in the shared `examples` directory, where a name missing
// from the user's directory is looked for next.
std::string lookedUp(const std::string& directory, const std::string& examples,
                     const std::string& name) {
    const std::string path = commandLineName(directory, name);
    if (path == name || examples.empty() || exists(path))
        return path;
    const std::string example = withDirectory(examples, name);
    return exists(example) ? example : path;
}

} // namespace

std::string sharedFilesDirectory(const std::string& programDir) {
    // A program installed as PREFIX/bin/zorvan keeps its files in
    // PREFIX/share/zorvan.
    const std::filesystem::path dir(programDir);
    if (dir.filename() == "bin") {
        const std::filesystem::path share = dir.parent_path() / "share" / "zorvan";
        std::error_code error;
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
    const std::string sharedDir = sharedFilesDirectory(platform::directoryOf(programFile));
    settings().theSharedDir = sharedDir;
    // The user's own directories; nobody can write beside a program that
    // every user shares.
    const std::string userDir =
        platform::homeDirectory() + "/" + platform::kHomeDirectoryName + "/";

    const auto slash = programFile.find_last_of('/');
    // The help file is a Qt help collection; it registers the compressed
    // help beside it.
    const std::string programName =
        slash == std::string::npos ? programFile : programFile.substr(slash + 1);
    const auto dot = programName.find_last_of('.');
    settings().theHelpFile = sharedDir + "/" +
                             (dot == std::string::npos ? programName : programName.substr(0, dot)) +
                             ".qhc";

    const ProfileFile ini(file);
    readable(ini, file);
    settings().theRootDir = readPath(ini, "Root", sharedDir);
    settings().theOption = readPath(ini, "Formulare", userDir + platform::kFormsDirectoryName);
    settings().theDataDir = readPath(ini, "Daten", userDir + platform::kDataDirectoryName);
    settings().theImageDir = readPath(ini, "Bilder", userDir + platform::kImagesDirectoryName);
    settings().theMeasuresFile =
        readPath(ini, kMeasuresKey, sharedDir + "/" + platform::kMeasuresFileName);

    platform::LogFont& font = defaults.logFont;
    font = platform::LogFont{};
    font.setFaceName(ini.getString(kSection, "Schriftart", "Arial", kFaceChars));
    font.lfHeight = static_cast<std::int16_t>(
        -static_cast<std::int16_t>(readWord(ini, kFontSizeKey.c_str(), 12)));
    const int effects = static_cast<std::int16_t>(readWord(ini, "Schrifteffekte", 0));
    font.lfWeight = (effects & kBold) ? kBoldWeight : kNormalWeight;
    font.lfItalic = (effects & kItalic) ? 1 : 0;
    font.lfUnderline = (effects & kUnderline) ? 1 : 0;
    font.lfStrikeOut = (effects & kStrikeOut) ? 1 : 0;

    const std::uint16_t low = readWord(ini, "FarbeLoByte", windowTextColor & 0xFFFF);
    const std::uint16_t high = readWord(ini, "FarbeHiByte", windowTextColor >> 16);
    defaults.color = (static_cast<platform::ColorRef>(high) << 16) | low;
}

bool writeSettings(const FieldDefaults& defaults) {
    const std::string file = settingsFilePath();
    const platform::LogFont& font = defaults.logFont;
    const int effects = (font.lfWeight == kBoldWeight ? kBold : 0) | (font.lfItalic ? kItalic : 0) |
                        (font.lfUnderline ? kUnderline : 0) | (font.lfStrikeOut ? kStrikeOut : 0);
    const auto number = [](int value) { return std::to_string(value); };
    const std::pair<std::string, std::string> entries[] = {
        {"Formulare", settings().theOption},
        {"Daten", settings().theDataDir},
        {"Bilder", settings().theImageDir},
        {"Root", settings().theRootDir},
        {kMeasuresKey, settings().theMeasuresFile},
        {"Schriftart", std::string(font.faceName())},
        {kFontSizeKey, number(-font.lfHeight)},
        {"FarbeLoByte", number(static_cast<std::int16_t>(defaults.color & 0xFFFF))},
        {"FarbeHiByte", number(static_cast<std::int16_t>(defaults.color >> 16))},
        {"Schrifteffekte", number(effects)},
    };
    // All keys in one save: a failure leaves all of the old file.
    ProfileFile ini(file);
    if (!readable(ini, file))
        return false;
    for (const auto& [key, value] : entries)
        ini.set(kSection, key, value);
    if (!ini.save()) {
        printError(kMsgCannotWriteFile, platform::hostNameForText(file));
        return false;
    }
    return true;
}

CommandLineNames parseCommandLine(const std::vector<std::string>& arguments) {
    CommandLineNames names;
    if (arguments.empty() || arguments[0].empty())
        return names;
    const auto examples = [](const char* directory) {
        return settings().theSharedDir.empty() ? std::string()
                                               : settings().theSharedDir + "/" + directory;
    };
    names.form =
        lookedUp(settings().theOption, examples(platform::kFormsDirectoryName), arguments[0]);
    if (arguments.size() > 1)
        names.data =
            lookedUp(settings().theDataDir, examples(platform::kDataDirectoryName), arguments[1]);
    return names;
}

} // namespace zorvan
