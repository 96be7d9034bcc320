// The whole road of an installation: the distribution is made with
// tools/make-dist.sh, tarvikinstall's dialog installs it into temporary
// directories with a temporary desktop, and the installed zorvan starts with
// the settings written and opens the installed example form.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "desktop_menu.h"
#include "fieldsto.h"
#include "fieldwin.h"
#include "formpar.h"
#include "formular.h"
#include "formwin.h"
#include "install.h"
#include "install_report.h"
#include "instspec.h"
#include "progman_service.h"
#include "read_file.h"
#include "scripted_messages.h"
#include "settings.h"
#include "temp_dir.h"

using namespace zorvan;

namespace fs = std::filesystem;

namespace {

// Collects output and errors of a shell command in one string and adds "[failed]" when the command
// does not end with 0. An empty result therefore means that it succeeded and had nothing to say,
// which several checks below rely on.
std::string run(const std::string& command) {
    std::string output;
    if (FILE* pipe = ::popen((command + " 2>&1").c_str(), "r")) {
        char line[512];
        while (std::fgets(line, sizeof line, pipe))
            output += line;
        if (::pclose(pipe) != 0)
            output += "[failed]";
    }
    return output;
}

int fieldText(Field* field, QWidget*, void* data) {
    auto* texts = static_cast<std::vector<std::string>*>(data);
    // A field may have no text; a std::string must not be made from a null pointer, so it counts
    // as empty.
    texts->push_back(asTextField(field)->text ? asTextField(field)->text : "");
    return 0;
}

// Runs the program for a moment and tells whether it was still running.
bool keepsRunning(const std::string& program, const std::vector<std::string>& arguments,
                  const std::string& directory) {
    // The child becomes the program, while the parent waits and looks whether it is still there.
    const pid_t child = ::fork();
    if (child == 0) {
        // The change of directory happens in the child, so the test keeps its own. _exit leaves
        // without running the exit handlers or flushing the buffers copied from the test process.
        if (::chdir(directory.c_str()) != 0)
            ::_exit(127);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        // execv finds the end of the arguments by this null pointer.
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    // Time enough for a program that fails at its start to end; a failed chdir or execv shows up
    // the same way.
    std::this_thread::sleep_for(std::chrono::seconds(2));
    int status = 0;
    // With WNOHANG the result is 0 while the child runs, and its process id once it has ended.
    const bool running = ::waitpid(child, &status, WNOHANG) == 0;
    // SIGKILL cannot be caught, so the second wait returns soon and leaves no dead process behind.
    if (running) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
    }
    return running;
}

} // namespace

// The parts build on each other: the installation reads the distribution made first, the program
// opens what was installed, and the damaged run alters that same distribution at the end. Their
// order must stay.
TEST(EndToEnd, MakeTheDistributionInstallItAndOpenTheExampleForm) {
    TempDir dist;
    TempDir target;
    // The variables set below point into this directory, so the settings file and the menu entries
    // do not reach the desktop of whoever runs the test.
    TempDir desktop;
    ::setenv("HOME", desktop.file("home").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", desktop.file("config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", desktop.file("data").c_str(), 1);

    // The distribution, from the programs of this build.
    const std::string source = ZV_SOURCE_DIR;
    // The output goes to /dev/null, and the redirection that run appends sends the errors after
    // it. The result is thus either empty or "[failed]".
    ASSERT_EQ(run(source + "/tools/make-dist.sh --no-build -b " + ZV_BINARY_DIR + " " +
                  dist.path().string() + " >/dev/null"),
              "")
        << "make-dist failed";
    for (const char* name : {"tarvikinstall", "zorvan", "zorvan.par", "lizenz.wri", "readme.txt",
                             "root.ar", "image.ar", "forms.ar", "data.ar"})
        EXPECT_TRUE(fs::is_regular_file(dist.file(name))) << name;
    // The license is a Write document that a word processor reads back.
    if (run("command -v wps2text").find("[failed]") == std::string::npos) {
        // Checked only where the converter is installed; its absence does not fail the test.
        EXPECT_NE(run("wps2text " + dist.file("lizenz.wri")).find("Zorvan 1.0"), std::string::npos);
    }
    // Other LHA readers see the members.
    EXPECT_NE(run("lhasa l " + dist.file("forms.ar")).find("antrag.fpo"), std::string::npos);

    // The installation, as a user runs it.
    const fs::path previous = fs::current_path();
    // The dialog is given no path to the archives, so the distribution is made the current
    // directory while it runs.
    fs::current_path(dist.path());
    // Stands in for the message boxes through both installations and the program's window, so a
    // box that appears is recorded instead of waiting for a click.
    platform::ScriptedMessages boxes;
    {
        // Made before the dialog and, by the order of destruction, still there until the dialog is
        // gone.
        platform::ProgmanService progman;
        InstallDialog dialog;
        ASSERT_TRUE(dialog.initDialog());
        dialog.show();
        const std::pair<int, std::string> directories[] = {{kProgramEdit, "zorvan"},
                                                           {kImageEdit, "zorvan/bilder"},
                                                           {kFormEdit, "zorvan/forms"},
                                                           {kDataEdit, "zorvan/daten"}};
        for (const auto& [edit, directory] : directories)
            qobject_cast<QLineEdit*>(dialog.control(edit))
                ->setText(QString::fromStdString(target.file(directory)));
        QTest::mouseClick(dialog.control(kStartCommand), Qt::LeftButton);
        // No event loop runs here, so events posted by the click are delivered by hand before the
        // exit code is read.
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(dialog.exitCode(), 0);
    }
    fs::current_path(previous);
    EXPECT_TRUE(boxes.shown().empty()) << boxes.last().text;

    const std::string program = target.file("zorvan");
    for (const char* name : {"zorvan", "zorvan.par", "lizenz.wri", "readme.txt"})
        EXPECT_EQ(readFile(program + "/" + name), readFile(dist.file(name))) << name;
    // One file from each of the image, form and data archives, compared with its source, shows
    // that packing and unpacking give back the same bytes.
    const std::pair<std::string, std::string> examples[] = {
        {"zorvan/bilder/antrag1.bmp", "antrag1.bmp"},
        {"zorvan/forms/antrag.fpo", "antrag.fpo"},
        {"zorvan/daten/antrag.dat", "antrag.dat"}};
    for (const auto& [installed, example] : examples)
        EXPECT_EQ(readFile(target.file(installed)), readFile(source + "/examples/" + example))
            << installed;

    // Made from the homes the variables above name, which is where the dialog has put its entries.
    const platform::DesktopMenu menu(platform::desktopHomes());
    for (const std::string& entry :
         {menu.directoryFile("zorvan"), menu.itemFile("zorvan", "zorvan"),
          menu.itemFile("zorvan", "write f\xc3\xbcr lizenz.wri"),
          menu.itemFile("zorvan", "editor f\xc3\xbcr readme.txt")})
        EXPECT_EQ(run("desktop-file-validate '" + entry + "'"), "") << entry;
    // The line breaks on both sides make this a match of the whole line, so added arguments would
    // be noticed.
    EXPECT_NE(readFile(menu.itemFile("zorvan", "zorvan")).find("\nExec=" + program + "/zorvan\n"),
              std::string::npos);
    // The settings file is in Latin-1, with one byte for the sharp s, unlike the UTF-8 names of
    // the menu entries. The literal is split after that byte because the following e would be read
    // as another hexadecimal digit.
    EXPECT_EQ(readFile(desktop.file("config/Zorvan.ini")),
              "[Zorvan]\nFormulare=" + target.file("zorvan/forms") + "\nDaten=" +
                  target.file("zorvan/daten") + "\nBilder=" + target.file("zorvan/bilder") +
                  "\nMa\xdf" + "e=" + program + "/zorvan.par\n");

    // The installed program with those settings opens the example form with
    // its data and knows the paper formats of the installed measures file.
    {
        // The files are given by bare names; the checks below show that they were found in the
        // form and data directories of the settings, not in the current one.
        FormWindow window({"antrag.fpo", "antrag.dat"}, program + "/zorvan");
        window.show();
        QApplication::processEvents();
        EXPECT_TRUE(boxes.shown().empty()) << boxes.last().text;
        EXPECT_EQ(theForm.getName(), target.file("zorvan/forms/antrag.fpo"));
        EXPECT_EQ(theForm.getDName(), target.file("zorvan/daten/antrag.dat"));
        EXPECT_EQ(settings().theMeasuresFile, program + "/zorvan.par");
        // Stops the test here when no format is chosen, since the next check reads through the
        // pointer.
        ASSERT_NE(paperFormats().actual, nullptr);
        EXPECT_STREQ(paperFormats().actual->name, "DINA4");
        EXPECT_EQ(paperFormats().list.size(), 3U);
        EXPECT_NE(theForm.hasBackground(), 0);
        std::vector<std::string> texts;
        // Calls fieldText for the fields of the first page, with the vector handed through as its
        // data.
        mapToAllField(theForm.store(0), nullptr, fieldText, nullptr, &texts);
        EXPECT_EQ(texts.size(), 9U);
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(texts.front(), "Meier");
        // The example uses page 0 alone, so the other nine must hold no fields.
        for (int page = 1; page < 10; ++page)
            EXPECT_EQ(countField(theForm.store(page)), 0) << page;
        window.close();
    }

    // And the installed executable itself starts there.
    EXPECT_TRUE(keepsRunning(program + "/zorvan", {"antrag.fpo", "antrag.dat"}, program));

    // One bit flipped in the example form's archive, as a damaged medium
    // gives it: other LHA readers see a CRC error; the installer does not
    // install the damaged form, names it and its archive, and ends with 1.
    {
        std::string forms = readFile(dist.file("forms.ar"));
        // Makes sure that the byte changed next exists.
        ASSERT_GT(forms.size(), 120001U);
        // The exclusive or flips the lowest bit and leaves the length as it was, so a reader can
        // notice the damage by the checksum but not by the size.
        forms[120001] = static_cast<char>(forms[120001] ^ 0x01);
        // The stream is a temporary and closes at the end of the statement, so the file is
        // complete before lhasa reads it.
        std::ofstream(dist.file("forms.ar"), std::ios::binary) << forms;
    }
    EXPECT_NE(run("lhasa t " + dist.file("forms.ar")).find("CRC error"), std::string::npos);
    // New directories for target and desktop, so files of the first installation cannot be taken
    // for results of this one.
    TempDir again;
    TempDir desktopAgain;
    ::setenv("HOME", desktopAgain.file("home").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", desktopAgain.file("config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", desktopAgain.file("data").c_str(), 1);
    fs::current_path(dist.path());
    // Forgets earlier boxes, so the count below is that of this run.
    boxes.clear();
    {
        platform::ProgmanService progman;
        InstallDialog dialog;
        ASSERT_TRUE(dialog.initDialog());
        // This time the directories the dialog proposes are kept, with just the home part replaced
        // by the new target. A proposed home/zorvan/forms becomes zorvan/forms below the target,
        // where the last checks look.
        for (int edit : {kProgramEdit, kImageEdit, kFormEdit, kDataEdit})
            qobject_cast<QLineEdit*>(dialog.control(edit))
                ->setText(qobject_cast<QLineEdit*>(dialog.control(edit))
                              ->text()
                              .replace(QString::fromStdString(desktopAgain.file("home")),
                                       QString::fromStdString(again.path().string())));
        QTest::mouseClick(dialog.control(kStartCommand), Qt::LeftButton);
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(dialog.exitCode(), install::kExitIncomplete);
    }
    fs::current_path(previous);
    // The whole run gives a single box, and the text is read only when there is one.
    ASSERT_EQ(boxes.shown().size(), 1U);
    const std::string& summary = boxes.last().text;
    // The summary has to name the kind of files, the damaged file and the archive it came from.
    EXPECT_NE(summary.find("Formulare: "), std::string::npos) << summary;
    EXPECT_NE(summary.find("'antrag.fpo'"), std::string::npos) << summary;
    EXPECT_NE(summary.find("'forms.ar'"), std::string::npos) << summary;
    EXPECT_FALSE(fs::exists(again.file("zorvan/forms/antrag.fpo")));
    // A damaged form archive does not keep the data archive from being installed in full.
    EXPECT_EQ(readFile(again.file("zorvan/daten/antrag.dat")),
              readFile(source + "/examples/antrag.dat"));
}
