// The settings file "Zorvan.ini" (section "Zorvan") and the command line:
// where forms, data, bitmaps and the measures file live, and the default
// font and colour for new fields.
#pragma once

#include <string>
#include <vector>

#include "gdi_types.h"
#include "logfont.h"

namespace zorvan {

class Formular;

// Where things live: filled by readSettings and live for the whole run.
struct RunSettings {
    std::string theHelpFile;     // the program file's path with ".qhc"
    std::string theOption;       // forms directory, key "Formulare"
    std::string theDataDir;      // data directory, key "Daten"
    std::string theImageDir;     // bitmap directory, key "Bilder"
    std::string theRootDir;      // key "Root", kept as read
    std::string theMeasuresFile; // the measures file, key "Maße"
    // The installation's shared files (help, measures file, the examples in
    // its forms, daten and bilder); not a setting.
    std::string theSharedDir;
};

// The run's settings; a test starts from fresh ones with
// `settings() = RunSettings{}`.
RunSettings& settings();

// The default font (height in points, negative) and colour of new fields.
struct FieldDefaults {
    platform::LogFont logFont;
    platform::ColorRef color = 0;
};

// The settings file: Zorvan.ini in the Windows directory.
std::string settingsFilePath();

// Where the installation keeps its shared files: the program's directory
// `programDir`, or PREFIX/share/zorvan for a program in PREFIX/bin when that
// directory exists.
std::string sharedFilesDirectory(const std::string& programDir);

// Reads the settings file into settings() and `defaults`. The forms, data
// and bitmap directories default to the user's (~/zorvan/forms, daten,
// bilder: the installer's names); the help file and the measures file
// (zorvan.par) to the shared files of the program `programFile` (its full
// path), which are also the root directory's default. `windowTextColor` is
// the system's window-text colour, the default of the colour. A file that is
// there but cannot be read gives the defaults, and the user is told
// (kMsgSettingsUnreadable) once while it stays so.
void readSettings(const std::string& programFile, platform::ColorRef windowTextColor,
                  FieldDefaults& defaults);

// Writes settings() and `defaults` back, all keys in one save; false after
// a message when the file could not be written (it is then left as it was).
// A file that cannot be read is never written.
bool writeSettings(const FieldDefaults& defaults);

// The form and data file names given on the command line (the arguments
// after the program's name): the first names the form, the second the
// data. Absolute paths are taken as they are; a relative path that names a
// file from the current directory is that file (made absolute); other names
// are relative to the forms and data directories, and a name that is not
// there but among the installation's examples (theSharedDir's forms and
// daten) is that example.
struct CommandLineNames {
    std::string form;
    std::string data;
};
CommandLineNames parseCommandLine(const std::vector<std::string>& arguments);

} // namespace zorvan
