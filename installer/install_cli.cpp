/*
 * Settles what can be decided without a dialog: what the command line asks for, and whether a
 * directory holds a distribution. readCommandLine() returns an exit code when the program has to
 * end, or nullopt to go on, with the directory left empty if none was given. The distribution
 * check and its message both go through CopyTable, so they speak of the same files.
 */
#include "install_cli.h"

#include <sys/stat.h>

#include "ansi_text.h"
#include "install_report.h"
#include "install_resource.h"
#include "install_strings.h"
#include "instspec.h"

namespace install {
namespace {

bool isRegular(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

} // namespace

std::string usageText() {
    return installString(kTxtUsage);
}

std::optional<int> readCommandLine(int argc, const char* const* argv, std::string& directory,
                                   std::ostream& out, std::ostream& err) {
    directory.clear();
    bool optionsEnd = false;
    // Arguments are judged from left to right and the first one that ends the program wins: "a b
    // --help" reports the second directory and never gets to the help.
    for (int k = 1; k < argc; ++k) {
        const std::string argument = argv[k];
        if (!optionsEnd && (argument == "--help" || argument == "-h")) {
            out << platform::ansiToUtf8(usageText());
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
        // A lone "-" is taken as a directory, and after "--" so is a name like "-x".
        if (!optionsEnd && argument.size() > 1 && argument.front() == '-') {
            err << platform::ansiToUtf8(installString(kTxtUnknownOption)) << " " << argument
                << "\n" + platform::ansiToUtf8(installString(kTxtSeeHelp));
            return kExitUsage;
        }
        if (!directory.empty()) {
            err << platform::ansiToUtf8(installString(kTxtTwoDirectories) +
                                        installString(kTxtSeeHelp));
            return kExitUsage;
        }
        directory = argument;
    }
    return std::nullopt;
}

bool isDistribution(const std::string& directory) {
    for (const CopyRow& file : CopyTable)
        if (isRegular(directory + "/" + file.fname))
            return true;
    return false;
}

std::string noDistributionText(const std::string& directory) {
    std::string files;
    for (const CopyRow& file : CopyTable)
        files += (files.empty() ? "" : ", ") + std::string(file.fname);
    return installText(kTxtNoDistribution, {platform::hostNameForText(directory), files});
}

} // namespace install
