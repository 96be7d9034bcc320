// tarvikinstall's command line: the help, wrong arguments, and a start
// without a distribution, as a user sees them in a terminal.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <sys/wait.h>

#include "install_cli.h"
#include "install_report.h"
#include "temp_dir.h"

namespace {

struct Outcome {
    int status = -1;
    std::string out, err;
};

// Runs the installer in `directory` without any display, so that nothing
// can open a window; its exit status and what it wrote.
Outcome runInstaller(const std::string& directory, const std::string& arguments) {
    TempDir logs;
    const std::string command = "cd '" + directory +
                                "' && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM '" +
                                ZV_BINARY_DIR + "/installer/tarvikinstall' " + arguments + " >'" +
                                logs.file("out") + "' 2>'" + logs.file("err") + "'";
    Outcome outcome;
    const int status = std::system(command.c_str());
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream out(logs.file("out")), err(logs.file("err"));
    std::stringstream o, e;
    o << out.rdbuf();
    e << err.rdbuf();
    outcome.out = o.str();
    outcome.err = e.str();
    return outcome;
}

} // namespace

TEST(InstallerCommandLine, HelpIsAGermanUsageText) {
    TempDir here;
    for (const char* option : {"--help", "-h"}) {
        SCOPED_TRACE(option);
        const Outcome help = runInstaller(here.path().string(), option);
        EXPECT_EQ(help.status, 0);
        EXPECT_EQ(help.err, "");
        EXPECT_EQ(help.out.rfind("Aufruf: tarvikinstall [VERZEICHNIS]\n", 0), 0U) << help.out;
        // UTF-8 for the terminal.
        EXPECT_NE(help.out.find("R\xc3\xbc"
                                "ckgabewert:"),
                  std::string::npos);
        EXPECT_NE(help.out.find("  1  die Installation ist unvollst\xc3\xa4ndig"),
                  std::string::npos);
    }
    const Outcome version = runInstaller(here.path().string(), "--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("tarvikinstall (Zorvan) ", 0), 0U) << version.out;
}

TEST(InstallerCommandLine, WrongArgumentsAreRefused) {
    const struct {
        std::vector<const char*> argv;
        const char* said;
    } cases[] = {
        {{"tarvikinstall", "--bunt"}, "tarvikinstall: unbekannte Option --bunt\n"},
        {{"tarvikinstall", "a", "b"}, "tarvikinstall: mehr als ein Verzeichnis angegeben\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        std::ostringstream out, err;
        std::string directory;
        EXPECT_EQ(install::readCommandLine(static_cast<int>(c.argv.size()), c.argv.data(),
                                           directory, out, err),
                  install::kExitUsage);
        EXPECT_EQ(err.str().rfind(c.said, 0), 0U) << err.str();
        EXPECT_EQ(out.str(), "");
    }
    // A directory, also one that looks like an option after "--".
    std::ostringstream out, err;
    std::string directory;
    const char* argv[] = {"tarvikinstall", "--", "-dist"};
    EXPECT_EQ(install::readCommandLine(3, argv, directory, out, err), std::nullopt);
    EXPECT_EQ(directory, "-dist");
}

// Started where no distribution lies (as /usr/bin/tarvikinstall from a
// package is), the installer says so instead of failing on the first file.
TEST(InstallerCommandLine, WithoutADistributionItSaysSo) {
    TempDir empty;
    EXPECT_FALSE(install::isDistribution(empty.path().string()));
    const Outcome bare = runInstaller(empty.path().string(), "");
    EXPECT_EQ(bare.status, install::kExitUsage);
    EXPECT_EQ(bare.err.rfind("tarvikinstall: Im Verzeichnis '" + empty.path().string() +
                                 "' liegt keine Zorvan-Distribution (zorvan, zorvan.par, "
                                 "lizenz.wri, readme.txt, root.ar, image.ar, forms.ar, data.ar).",
                             0),
              0U)
        << bare.err;
    EXPECT_NE(bare.err.find("tarvikinstall VERZEICHNIS"), std::string::npos);
    // The same for a directory named on the command line, and for one that
    // is not there.
    TempDir elsewhere;
    EXPECT_EQ(runInstaller(elsewhere.path().string(), "'" + empty.path().string() + "'").status,
              install::kExitUsage);
    const Outcome missing = runInstaller(empty.path().string(), "nirgends");
    EXPECT_EQ(missing.status, install::kExitUsage);
    EXPECT_EQ(missing.err, "tarvikinstall: Verzeichnis 'nirgends' nicht gefunden\n");

    empty.writeText("data.ar", std::string(1, '\0'));
    EXPECT_TRUE(install::isDistribution(empty.path().string()));
}
