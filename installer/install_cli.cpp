/*
 * Decides from the command line and the file system whether the installer can go on to its dialog.
 * Reading the arguments yields either an exit code, with its text already written to one of the
 * two streams, or no value and the directory to install from. A separate check then looks for the
 * files of CopyTable, and the same table supplies the names listed in the message for a directory
 * without them. Texts are held in Windows-1252 and converted to UTF-8 only when written to a
 * stream.
 */
#include "install_cli.h"

#include <sys/stat.h>

#include "ansi_text.h"
#include "install_report.h"
#include "instspec.h"

namespace install {
namespace {

// Some literals are split right after an escape: a hex escape takes in every hex digit that
// follows, so "\xfc" directly before "berschrieben" would swallow the b and the e.
constexpr const char* kUsage =
    "Aufruf: tarvikinstall [VERZEICHNIS]\n"
    "        tarvikinstall --help\n"
    "\n"
    "Installiert Zorvan aus der Distribution in VERZEICHNIS, ohne Angabe aus dem\n"
    "aktuellen Verzeichnis. Ein Dialog fragt nach dem Programm-, Bild-, Formular-\n"
    "und Datenverzeichnis; danach werden die Dateien kopiert und entpackt, die\n"
    "Programmgruppe \"zorvan\" im Anwendungsmen\xfc eingerichtet und die\n"
    "Einstellungen in ~/.config/Zorvan.ini geschrieben. Formulare und Daten, die\n"
    "schon da sind, werden nicht \xfc"
    "berschrieben.\n"
    "\n"
    "Optionen:\n"
    "  -h, --help   diese Hilfe zeigen\n"
    "  --version    die Version zeigen\n"
    "\n"
    "R\xfc"
    "ckgabewert:\n"
    "  0  die Installation ist vollst\xe4ndig, oder sie wurde vor dem Start\n"
    "     abgebrochen\n"
    "  1  die Installation ist unvollst\xe4ndig: eine Datei fehlte, war besch\xe4"
    "digt\n"
    "     oder lie\xdf sich nicht schreiben, oder das Kopieren wurde abgebrochen\n"
    "  2  falscher Aufruf, oder im Verzeichnis liegt keine Distribution\n";

bool isRegular(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

} // namespace

std::string usageText() {
    return kUsage;
}

// Arguments are handled from left to right and the first one that ends the run decides: "--help"
// before a wrong option still returns kExitComplete. An empty argument leaves `directory` empty
// and so counts as none given.
std::optional<int> readCommandLine(int argc, const char* const* argv, std::string& directory,
                                   std::ostream& out, std::ostream& err) {
    directory.clear();
    bool optionsEnd = false;
    for (int k = 1; k < argc; ++k) {
        const std::string argument = argv[k];
        if (!optionsEnd && (argument == "--help" || argument == "-h")) {
            out << platform::ansiToUtf8(kUsage);
            return kExitComplete;
        }
        if (!optionsEnd && argument == "--version") {
            out << "tarvikinstall (Zorvan) " << TV_VERSION << "\n";
            return kExitComplete;
        }
        if (!optionsEnd && argument == "--") {
            optionsEnd = true;
            continue;
        }
        // A lone "-" is taken as a directory name; after "--" so is a name such as "-x".
        if (!optionsEnd && argument.size() > 1 && argument.front() == '-') {
            err << "tarvikinstall: unbekannte Option " << argument
                << "\n" + platform::ansiToUtf8("Hilfe: tarvikinstall --help\n");
            return kExitUsage;
        }
        if (!directory.empty()) {
            err << platform::ansiToUtf8("tarvikinstall: mehr als ein Verzeichnis angegeben\n"
                                        "Hilfe: tarvikinstall --help\n");
            return kExitUsage;
        }
        directory = argument;
    }
    return std::nullopt;
}

bool isDistribution(const std::string& directory) {
    // One regular file is enough, so an incomplete distribution passes.
    for (const CopyRow& file : CopyTable)
        if (isRegular(directory + "/" + file.fname))
            return true;
    return false;
}

std::string noDistributionText(const std::string& directory) {
    std::string files;
    for (const CopyRow& file : CopyTable)
        files += (files.empty() ? "" : ", ") + std::string(file.fname);
    return "Im Verzeichnis '" + platform::hostNameForText(directory) +
           "' liegt keine Zorvan-Distribution (" + files +
           ").\n\ntarvikinstall installiert aus dem Verzeichnis, in dem es gestartet wird, "
           "oder aus dem Verzeichnis, das ihm genannt wird:\n  tarvikinstall VERZEICHNIS";
}

} // namespace install
