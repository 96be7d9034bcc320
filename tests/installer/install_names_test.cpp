// One set of names: without settings, the form program works in the
// directories the installer offers, and takes the measures file the
// installer copies beside the program.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "install_names.h"
#include "instspec.h"
#include "settings.h"
#include "temp_dir.h"

using namespace zorvan;

TEST(InstallNames, TheProgramsDefaultsAreTheDirectoriesTheInstallerOffers) {
    TempDir home;
    TempDir config;
    const char* oldHome = std::getenv("HOME");
    const std::string keptHome = oldHome ? oldHome : "";
    ::setenv("HOME", home.path().c_str(), 1);
    config.useAsConfigHome(); // no Zorvan.ini

    const std::string program = defaultDirectory(*neccRowOf(kProgramEdit));
    FieldDefaults defaults;
    readSettings(program + "/" + kProgramFile, 0, defaults);
    EXPECT_EQ(settings().theOption, defaultDirectory(*neccRowOf(kFormEdit)));
    EXPECT_EQ(settings().theDataDir, defaultDirectory(*neccRowOf(kDataEdit)));
    EXPECT_EQ(settings().theImageDir, defaultDirectory(*neccRowOf(kImageEdit)));
    EXPECT_EQ(settings().theMeasuresFile, program + "/" + kMeasuresFile);
    EXPECT_EQ(std::string(kMeasuresFile), platform::kMeasuresFileName);
    // All of them below the user's home.
    for (const std::string& path : {settings().theOption, settings().theDataDir,
                                    settings().theImageDir, settings().theMeasuresFile})
        EXPECT_EQ(path.rfind(home.path().string() + "/", 0), 0u) << path;
    ::setenv("HOME", keptHome.c_str(), 1);
}
