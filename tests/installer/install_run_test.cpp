// The installer's dialog run as a user runs it, on a small distribution in
// a temporary directory: directories typed, groups chosen, "Start" pressed;
// then the installed files, the desktop's menu entries and "Zorvan.ini".
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "acting_messages.h"
#include "ar.h"
#include "arbuild.h"
#include "dde.h"
#include "desktop_menu.h"
#include "install.h"
#include "install_group.h"
#include "install_report.h"
#include "instspec.h"
#include "progman_service.h"
#include "read_file.h"
#include "scripted_messages.h"
#include "temp_dir.h"

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;
using platform::BoxIcon;

namespace {

Bytes someBytes(std::size_t n, unsigned seed) {
    Bytes bytes(n);
    // The result depends on n and seed alone, so a test can build the same content twice. For seed
    // 3, byte 1 is character 3, 'm', and byte 7 is (21 + 1) % 20 = 2, 'r'. With so few different
    // characters the data can also be compressed.
    for (std::size_t k = 0; k < n; ++k)
        bytes[k] = static_cast<unsigned char>("Formular Seite Feld "[(k * seed + k / 7) % 20]);
    return bytes;
}

// Every file below `dir` with its bytes, by relative path.
std::map<std::string, Bytes> treeOf(const fs::path& dir) {
    std::map<std::string, Bytes> tree;
    // A missing directory counts as an empty tree, where the iterator would throw. Empty
    // directories do not appear in the result either, so a size of 0 means "no files" and not "no
    // directory".
    if (!fs::exists(dir))
        return tree;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        if (entry.is_regular_file())
            tree[fs::relative(entry.path(), dir).string()] = readFileBytes(entry.path());
    return tree;
}

std::string validate(const fs::path& path) {
    const std::string command = "desktop-file-validate '" + path.string() + "' 2>&1";
    std::string said;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char line[512];
        while (std::fgets(line, sizeof line, pipe))
            said += line;
        // A validator that fails without a word still gives a text, so an empty result means that
        // it was quiet and also succeeded.
        if (::pclose(pipe) != 0 && said.empty())
            said = "failed";
    }
    return said;
}

// A Program Manager that records the commands it gets and refuses those
// that start with `refuse`, or answers none at all.
class RecordingServer final : public platform::DdeServer {
public:
    std::vector<std::string> commands;
    // The commands start with "[", so this default matches none of them. An empty string would not
    // do, since every string starts with it and each command would be refused.
    std::string refuse = "\x01";
    bool silent = false;
    bool terminated = false;

    bool event(QEvent* event) override {
        if (!platform::DdeEvent::isDde(event))
            return QObject::event(event);
        const auto* message = static_cast<const platform::DdeEvent*>(event);
        if (event->type() == platform::kDdeInitiate) {
            // sendEvent delivers at once and does not take the event over, so it can live on the
            // stack. The client has its answer before its own initiate call returns.
            platform::DdeEvent answer(platform::kDdeAck, this);
            QCoreApplication::sendEvent(message->from.data(), &answer);
        } else if (event->type() == platform::kDdeExecute) {
            // The command is recorded before it is answered, so the list also holds the commands
            // that were refused or left without an answer.
            commands.push_back(message->command);
            // A silent server has still answered the initiate, so the conversation opens and only
            // the waits for commands run out.
            if (!silent) {
                // postEvent takes ownership and delivers later, when the client's event loop runs,
                // so this event must be on the heap. Status 0 is the refusal.
                auto* ack = new platform::DdeEvent(platform::kDdeAck, this);
                ack->status = message->command.starts_with(refuse) ? 0 : platform::kDdeAckPositive;
                QCoreApplication::postEvent(message->from.data(), ack);
            }
        } else if (event->type() == platform::kDdeTerminate) {
            terminated = true;
        }
        return true;
    }
};

class Installation : public ::testing::Test {
protected:
    // The distribution, the installed files and the user's home have separate directories, so a
    // test can look at each one for files that do not belong there.
    TempDir dist;
    TempDir target;
    TempDir desktop;
    platform::ScriptedMessages boxes;
    // This is set while the fixture is constructed, before SetUp changes the directory, so it is
    // the place TearDown returns to.
    fs::path previousDirectory = fs::current_path();
    std::map<std::string, Bytes> members; // every archive member, by its archive

    void SetUp() override {
        ::setenv("HOME", desktop.file("home").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", desktop.file("config").c_str(), 1);
        ::setenv("XDG_DATA_HOME", desktop.file("data").c_str(), 1);
        // The wait is a setting of the whole process and one test shortens it, so each test begins
        // by putting the normal value back.
        install::setAcknowledgeWait(install::kAcknowledgeWaitMs);
        makeDistribution();
        // The installer opens the files of the distribution by their bare names, so it must run in
        // this directory, as if started from the disk.
        fs::current_path(dist.path());
    }
    // This runs before the members are destroyed, so the process no longer stands in dist when
    // that object goes.
    void TearDown() override { fs::current_path(previousDirectory); }

    // Packs the contents into dist and notes each member under "archive/member" for later
    // comparison. A second call with the same name replaces the archive file, but members of the
    // earlier one stay in the map.
    void archive(const std::string& name,
                 const std::vector<std::pair<std::string, Bytes>>& contents,
                 arbuild::Method method = arbuild::Method::Auto) {
        std::vector<arbuild::Member> list;
        for (const auto& [member, bytes] : contents) {
            list.push_back({member, bytes});
            members[name + "/" + member] = bytes;
        }
        dist.write(name, arbuild::buildArchive(list, method));
    }

    // The distribution is eight files: four plain ones and four archives of one member each. Their
    // sizes decide the labels and space sums that the tests expect. Calling this again puts intact
    // files back over damaged ones.
    void makeDistribution() {
        dist.write("zorvan", someBytes(70000, 3));
        ::chmod(dist.file("zorvan").c_str(), 0755);
        dist.writeText("zorvan.par", "DINA4 cm 210 297\n");
        dist.write("lizenz.wri", someBytes(1500, 5));
        dist.writeText("readme.txt", "Zorvan liest Formulare.\n");
        archive("root.ar", {{"zorvan.qhc", someBytes(4000, 7)}});
        archive("image.ar", {{"antrag1.bmp", someBytes(120000, 11)}});
        archive("forms.ar", {{"antrag.fpo", someBytes(9000, 13)}});
        archive("data.ar", {{"antrag.dat", someBytes(700, 17)}});
    }

    // Bytes of each group as the dialog counts them.
    static long groupBytes(int edit) { return neccRowOf(edit)->kb * 1000; }

    // The path in target, whether or not anything is there. Tests use it both for typed
    // directories and for the files expected below them.
    std::string dir(const std::string& name) const { return target.file(name); }

    void type(InstallDialog& dialog, int edit, const std::string& text) {
        qobject_cast<QLineEdit*>(dialog.control(edit))->setText(QString::fromStdString(text));
    }
    void mark(InstallDialog& dialog, int id, bool on) {
        qobject_cast<QCheckBox*>(dialog.control(id))->setChecked(on);
    }
    void typeAll(InstallDialog& dialog) {
        // Three levels are missing here and one in each of the other fields, so an installation
        // also has to make nested directories.
        type(dialog, kProgramEdit, dir("prog/a/b"));
        type(dialog, kImageEdit, dir("bilder"));
        type(dialog, kFormEdit, dir("forms"));
        type(dialog, kDataEdit, dir("daten"));
    }
    // Presses "Start"; the messages the installer posted on its way out
    // are delivered, as its event loop would.
    void start(InstallDialog& dialog) {
        // The click runs the whole installation before it returns, including the boxes, which the
        // test double answers. A test must therefore set its answers and the free space
        // beforehand.
        QTest::mouseClick(dialog.control(kStartCommand), Qt::LeftButton);
        QCoreApplication::sendPostedEvents();
    }

    // Opens the dialog, types every directory and presses "Start"; the
    // installer's exit code.
    int installAll() {
        InstallDialog dialog;
        // If the dialog does not open, its exit code is already set and there is nothing to press.
        if (!dialog.initDialog())
            return dialog.exitCode();
        typeAll(dialog);
        start(dialog);
        return dialog.exitCode();
    }

    std::string settings() const { return readFile(desktop.file("config/Zorvan.ini")); }
};

// A free-space figure of one file system with `bytes` free.
install::FreeSpaceQuery oneFileSystem(std::int64_t bytes) {
    // Device 7 is given for every directory, so all chosen groups are added up against the one
    // figure.
    return [bytes](const std::string&) { return install::FileSystemFigure{7, "/home", bytes}; };
}

} // namespace

TEST_F(Installation, OpensWithTheSizesAndTheDefaultDirectories) {
    InstallDialog dialog;
    ASSERT_TRUE(dialog.initDialog());
    // Program: 70,000 + 17 + 1,500 + 24 bytes and 4,000 unpacked; sizes
    // are rounded up, so the 700 bytes of data need 1 KB.
    const struct {
        // The program group is 75,541 bytes and becomes 76 KB, while 120,000 and 9,000 bytes are
        // whole units and are not raised. Archives count with the unpacked size of their members,
        // not with the size of the file.
        int mark, edit;
        const char* label;
        std::string directory;
    } rows[] = {
        {11, kProgramEdit, "76 KB installieren", desktop.file("home/zorvan")},
        {13, kImageEdit, "120 KB installieren", desktop.file("home/zorvan/bilder")},
        {15, kFormEdit, "9 KB installieren", desktop.file("home/zorvan/forms")},
        {17, kDataEdit, "1 KB installieren", desktop.file("home/zorvan/daten")},
    };
    for (const auto& row : rows) {
        auto* box = qobject_cast<QCheckBox*>(dialog.control(row.mark));
        EXPECT_EQ(box->text().toStdString(), row.label);
        EXPECT_TRUE(box->isChecked());
        EXPECT_EQ(qobject_cast<QLineEdit*>(dialog.control(row.edit))->text().toStdString(),
                  row.directory);
    }
    EXPECT_TRUE(qobject_cast<QCheckBox*>(dialog.control(kGroupMark))->isChecked());
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(Installation, InstallsEverythingWithItsMenuGroupAndSettings) {
    // The service lives in the test's own process and answers the installer's DDE conversation. It
    // must exist before "Start" is pressed, and it writes real menu files below the directories
    // set in SetUp.
    platform::ProgmanService progman;
    InstallDialog dialog;
    ASSERT_TRUE(dialog.initDialog());
    // The dialog is shown so that its being invisible after the run means that it was closed.
    dialog.show();
    typeAll(dialog);
    start(dialog);
    EXPECT_EQ(dialog.exitCode(), 0);
    EXPECT_FALSE(dialog.isVisible());
    // The streamed text is evaluated only when the expectation fails, hence only when there is a
    // last box to ask.
    EXPECT_TRUE(boxes.shown().empty()) << boxes.last().text;

    // Plain files byte for byte, the program still executable; the members
    // of each archive in their group's directory. The program's directory
    // of three new levels was made.
    const std::string program = dir("prog/a/b");
    for (const char* name : {"zorvan", "zorvan.par", "lizenz.wri", "readme.txt"})
        EXPECT_EQ(readFileBytes(program + "/" + name), readFileBytes(dist.file(name))) << name;
    EXPECT_NE(fs::status(program + "/zorvan").permissions() & fs::perms::owner_exec,
              fs::perms::none);
    const std::map<std::string, std::string> unpacked = {{"root.ar/zorvan.qhc", program},
                                                         {"image.ar/antrag1.bmp", dir("bilder")},
                                                         {"forms.ar/antrag.fpo", dir("forms")},
                                                         {"data.ar/antrag.dat", dir("daten")}};
    // Members land directly in the directory of their group, and the bytes are compared with what
    // was packed and not with a second unpacking.
    for (const auto& [member, directory] : unpacked)
        EXPECT_EQ(readFileBytes(directory + "/" + fs::path(member).filename().string()),
                  members[member])
            << member;
    // Four plain files and four members, nothing more: an archive copied along or a temporary file
    // left over would raise the count.
    EXPECT_EQ(treeOf(target.path()).size(), 8U);
    // Unpacking left the current directory where it was, and nothing in it.
    EXPECT_EQ(fs::current_path(), dist.path());
    EXPECT_EQ(treeOf(dist.path()).size(), 8U);

    // The menu group: valid entries that point at the installed files.
    const platform::DesktopMenu menu(platform::desktopHomes());
    EXPECT_EQ(validate(menu.directoryFile("zorvan")), "");
    const std::string item = menu.itemFile("zorvan", "zorvan");
    EXPECT_EQ(validate(item), "");
    // The line breaks on both sides pin the whole line, so a longer path or added arguments would
    // not match.
    EXPECT_NE(readFile(item).find("\nExec=" + program + "/zorvan\n"), std::string::npos);
    EXPECT_NE(readFile(item).find("\nPath=" + program + "\n"), std::string::npos);
    // Names of menu entries are UTF-8, with two bytes for the umlaut, while the message boxes and
    // the settings use Latin-1 with one.
    const std::pair<const char*, const char*> documents[] = {
        {"write f\xc3\xbcr lizenz.wri", "lizenz.wri"},
        {"editor f\xc3\xbcr readme.txt", "readme.txt"}};
    for (const auto& [name, file] : documents) {
        const std::string entry = menu.itemFile("zorvan", name);
        EXPECT_EQ(validate(entry), "") << name;
        EXPECT_NE(readFile(entry).find("\nExec=xdg-open " + program + "/" + file + "\n"),
                  std::string::npos)
            << readFile(entry);
    }
    // No item for a tutorial the distribution does not hold.
    EXPECT_EQ(std::distance(fs::directory_iterator(fs::path(item).parent_path()),
                            fs::directory_iterator()),
              3);
    const std::string merged = readFile(menu.menuFile("zorvan"));
    EXPECT_NE(merged.find("<Filename>progman-zorvan-zorvan.desktop</Filename>"), std::string::npos);

    // The complete file is compared, so the order of the keys and the absence of others are
    // checked too. The literal is split after \xdf because the "e" that follows is a hex digit.
    EXPECT_EQ(settings(), "[Zorvan]\nFormulare=" + dir("forms") + "\nDaten=" + dir("daten") +
                              "\nBilder=" + dir("bilder") + "\nMa\xdf" + "e=" + program +
                              "/zorvan.par\n");
}

TEST_F(Installation, AnUncheckedGroupGetsNothingAndTheItemStillNamesTheProgram) {
    RecordingServer progman;
    InstallDialog dialog;
    ASSERT_TRUE(dialog.initDialog());
    typeAll(dialog);
    // 11 is the mark of the program and 13 that of the images. Their directories stay typed, which
    // is what the menu item below is made from.
    mark(dialog, 11, false);
    mark(dialog, 13, false);
    // Just enough space for forms and data: the unchecked groups reserve none.
    dialog.setFreeSpaceQuery(oneFileSystem(groupBytes(kFormEdit) + groupBytes(kDataEdit)));
    // Forms need 9,000 bytes and data 1,000, so the 10,000 that are free suffice only if neither
    // of the other groups is counted.
    start(dialog);
    EXPECT_EQ(dialog.exitCode(), 0);
    EXPECT_TRUE(boxes.shown().empty()) << boxes.last().text;
    EXPECT_FALSE(fs::exists(dir("prog")));
    EXPECT_FALSE(fs::exists(dir("bilder")));
    EXPECT_TRUE(fs::exists(dir("forms/antrag.fpo")));
    EXPECT_TRUE(fs::exists(dir("daten/antrag.dat")));
    // This stops the test before the list is indexed, should the installer have sent fewer
    // commands.
    ASSERT_GE(progman.commands.size(), 2U);
    EXPECT_EQ(progman.commands[0], "[creategroup(zorvan)]");
    // The item points at the typed directory although nothing was copied there, as for a program
    // that is already installed.
    EXPECT_EQ(progman.commands[1], "[additem(" + dir("prog/a/b") + "/zorvan,\"zorvan\",,0)]");
    EXPECT_EQ(progman.commands.back(), "[showgroup(zorvan,2)]");
    EXPECT_TRUE(progman.terminated);
    // Only groups that were installed are recorded. Besides the image directory the measures file
    // is absent, because it belongs to the program group.
    EXPECT_EQ(settings(), "[Zorvan]\nFormulare=" + dir("forms") + "\nDaten=" + dir("daten") + "\n");
}

TEST_F(Installation, TooLittleSpaceKeepsTheDialogOpen) {
    platform::ProgmanService progman;
    InstallDialog dialog;
    ASSERT_TRUE(dialog.initDialog());
    dialog.show();
    typeAll(dialog);
    long all = 0;
    for (const NeccRow& row : NeccTable)
        all += row.kb * 1000;
    // The groups need 76 + 120 + 9 + 1 = 206 KB. With 205,999 bytes free the check fails by a
    // single byte.
    dialog.setFreeSpaceQuery(oneFileSystem(all - 1));
    start(dialog);
    ASSERT_EQ(boxes.shown().size(), 1U);
    EXPECT_EQ(boxes.last().text, "Auf Laufwerk /home ist nicht genug Speicherplatz");
    // -2 is the exit code as long as the dialog has not ended, so a failed check must leave it
    // untouched.
    EXPECT_EQ(dialog.exitCode(), -2);
    EXPECT_TRUE(dialog.isVisible());
    // The directories are tried before the space is checked, and the trial must have been undone:
    // not even an empty directory is left.
    EXPECT_TRUE(fs::is_empty(target.path()));
    EXPECT_FALSE(fs::exists(desktop.file("config/Zorvan.ini")));
    // With the space there, the same dialog installs.
    dialog.setFreeSpaceQuery(oneFileSystem(all));
    start(dialog);
    EXPECT_EQ(dialog.exitCode(), 0);
}

TEST_F(Installation, CancellingTheFloppyPromptSkipsOnlyThatFile) {
    platform::ProgmanService progman;
    // A missing plain file is not asked for when the dialog opens, unlike a missing archive. The
    // prompt comes during the copy, so the answer can be set after initDialog.
    fs::remove(dist.file("lizenz.wri"));
    InstallDialog dialog;
    ASSERT_TRUE(dialog.initDialog());
    typeAll(dialog);
    boxes.answer(platform::IDCANCEL);
    start(dialog);
    // The first box is the prompt, the second the summary at the end.
    ASSERT_EQ(boxes.shown().size(), 2U);
    EXPECT_EQ(boxes.shown()[0].text, "Bitte Floppy no. 1 einlegen\nlizenz.wri nicht da");
    EXPECT_FALSE(fs::exists(dir("prog/a/b/lizenz.wri")));
    for (const char* name : {"zorvan", "zorvan.par", "readme.txt", "zorvan.qhc"})
        EXPECT_TRUE(fs::exists(dir("prog/a/b/") + name)) << name;
    EXPECT_TRUE(fs::exists(dir("daten/antrag.dat")));
    // The end says what is missing, and the exit code that it is missing.
    EXPECT_NE(boxes.last().text.find("Programm in " + dir("prog/a/b") + " (ohne lizenz.wri)"),
              std::string::npos)
        << boxes.last().text;
    EXPECT_EQ(dialog.exitCode(), install::kExitIncomplete);
}

TEST_F(Installation, WithoutADesktopTheInformationBoxAndTheSettingsAllTheSame) {
    // A plain file now stands where the data directory should be, so no menu file can be made
    // below it, whatever the user's permissions.
    desktop.writeText("data", "no directory");
    platform::ProgmanService progman;
    const int exitCode = installAll();
    ASSERT_EQ(boxes.shown().size(), 1U);
    EXPECT_EQ(boxes.last().text,
              "Keine Verbindung zum Programm-Manager\nKann Icons nicht einrichten");
    EXPECT_EQ(boxes.last().caption, "Info");
    EXPECT_EQ(boxes.last().icon, BoxIcon::Information);
    // The program needs its settings whether or not its menu group exists.
    EXPECT_EQ(settings(), "[Zorvan]\nFormulare=" + dir("forms") + "\nDaten=" + dir("daten") +
                              "\nBilder=" + dir("bilder") + "\nMa\xdf" + "e=" + dir("prog/a/b") +
                              "/zorvan.par\n");
    EXPECT_TRUE(fs::exists(dir("prog/a/b/zorvan")));
    // The missing menu group is reported but does not make the installation incomplete, since all
    // files and the settings are in place.
    EXPECT_EQ(exitCode, 0);
}

TEST_F(Installation, WithoutTheMenuGroupTheSettingsAreStillWritten) {
    RecordingServer progman;
    InstallDialog dialog;
    ASSERT_TRUE(dialog.initDialog());
    typeAll(dialog);
    mark(dialog, kGroupMark, false);
    start(dialog);
    EXPECT_EQ(dialog.exitCode(), 0);
    EXPECT_TRUE(boxes.shown().empty()) << boxes.last().text;
    // Without the mark no conversation takes place, although a server is there to answer one.
    EXPECT_TRUE(progman.commands.empty());
    EXPECT_EQ(settings(), "[Zorvan]\nFormulare=" + dir("forms") + "\nDaten=" + dir("daten") +
                              "\nBilder=" + dir("bilder") + "\nMa\xdf" + "e=" + dir("prog/a/b") +
                              "/zorvan.par\n");
}

TEST_F(Installation, ARefusedGroupSendsNoItemsButTheSettingsAreWritten) {
    RecordingServer progman;
    // The refusal works by prefix, so this matches the command whatever group name follows.
    progman.refuse = "[creategroup";
    EXPECT_EQ(installAll(), 0);
    // Items need their group, so neither an item nor the final showgroup may follow the refusal.
    EXPECT_EQ(progman.commands, std::vector<std::string>{"[creategroup(zorvan)]"});
    // The conversation has to be closed on the failing path too, or the server would keep waiting
    // for its client.
    EXPECT_TRUE(progman.terminated);
    ASSERT_EQ(boxes.shown().size(), 1U);
    EXPECT_EQ(boxes.last().text, "[creategroup(zorvan)]");
    EXPECT_EQ(boxes.last().caption, "DDE-Fehler");
    EXPECT_NE(settings().find("Formulare=" + dir("forms") + "\n"), std::string::npos);
}

TEST_F(Installation, RefusedItemsAreReportedOneByOne) {
    RecordingServer progman;
    progman.refuse = "[additem";
    EXPECT_EQ(installAll(), 0);
    // One creategroup, three items and one showgroup: a refused item stops neither the items after
    // it nor the last command.
    ASSERT_EQ(progman.commands.size(), 5U);
    ASSERT_EQ(boxes.shown().size(), 3U);
    // The program is named by its path, the two documents by the title of their icon.
    EXPECT_EQ(boxes.shown()[0].text, "Kann Programm '" + dir("prog/a/b") +
                                         "/zorvan' nicht zur Gruppe 'zorvan' hinzuf\xfcgen");
    EXPECT_EQ(boxes.shown()[0].caption, "Fehler");
    EXPECT_EQ(boxes.shown()[0].icon, BoxIcon::Exclamation);
    EXPECT_EQ(boxes.shown()[1].text,
              "Kann Symbol 'write f\xfcr lizenz.wri' nicht zur Gruppe 'zorvan' hinzuf\xfcgen");
    EXPECT_EQ(boxes.shown()[2].text,
              "Kann Symbol 'editor f\xfcr readme.txt' nicht zur Gruppe 'zorvan' hinzuf\xfcgen");
    EXPECT_NE(settings().find("Daten="), std::string::npos);
}

TEST_F(Installation, AServiceThatNeverAnswersEndsEachWaitInTime) {
    RecordingServer progman;
    progman.silent = true;
    // SetUp has already set the normal wait, so the shorter one must come after it. It keeps the
    // test quick, and the next SetUp undoes it.
    install::setAcknowledgeWait(50);
    const int exitCode = installAll();
    // An answer that does not come counts like a refusal: after the first wait no further command
    // is sent, so the user waits once and not for each item.
    EXPECT_EQ(progman.commands, std::vector<std::string>{"[creategroup(zorvan)]"});
    ASSERT_EQ(boxes.shown().size(), 1U);
    EXPECT_EQ(boxes.last().caption, "DDE-Fehler");
    EXPECT_TRUE(fs::exists(desktop.file("config/Zorvan.ini")));
    EXPECT_EQ(exitCode, 0);
}

TEST_F(Installation, SettingsThatCannotBeWrittenAreReported) {
    platform::ProgmanService progman;
    // A directory of that name cannot be replaced by a file. This works for root too, whom missing
    // permissions would not stop.
    fs::create_directories(desktop.file("config/Zorvan.ini"));
    // Unlike a missing menu group, missing settings make the installation incomplete. They are
    // reported at once and again in the summary.
    EXPECT_EQ(installAll(), install::kExitIncomplete);
    ASSERT_EQ(boxes.shown().size(), 2U);
    EXPECT_EQ(boxes.shown()[0].text,
              "Kann Einstellungen nicht in '" + desktop.file("config/Zorvan.ini") + "' schreiben");
    EXPECT_EQ(boxes.shown()[0].caption, "Fehler");
    EXPECT_EQ(boxes.shown()[0].icon, BoxIcon::Exclamation);
    EXPECT_NE(boxes.last().text.find("Die Einstellungen (Zorvan.ini) wurden nicht geschrieben."),
              std::string::npos)
        << boxes.last().text;
}

TEST_F(Installation, ACutArchiveFailsItsGroupAndTheRestIsInstalled) {
    platform::ProgmanService progman;
    // The data archive ends in the middle of its stored member.
    archive("data.ar", {{"antrag.dat", someBytes(700, 17)}}, arbuild::Method::Stored);
    Bytes damaged = readFileBytes(dist.file("data.ar"));
    // The header at the front stays whole, so the dialog opens and shows the size without
    // complaint. Only unpacking meets the early end, with part of the 700 bytes already read.
    damaged.resize(damaged.size() - 200);
    dist.write("data.ar", damaged);
    const auto distBefore = treeOf(dist.path());

    const int exitCode = installAll();
    // The failed archive gets no box of its own; its reason stands in the summary, which is the
    // only box.
    ASSERT_EQ(boxes.shown().size(), 1U);
    EXPECT_EQ(boxes.last().text,
              "Die Installation ist unvollst\xe4ndig.\n\nInstalliert:\n  Programm in " +
                  dir("prog/a/b") + "\n  Bilder in " + dir("bilder") + "\n  Formulare in " +
                  dir("forms") +
                  "\n\nFehlgeschlagen:\n  Daten: Das Archiv 'data.ar' ist unvollst\xe4ndig oder "
                  "nicht lesbar (bei 'antrag.dat')");
    EXPECT_EQ(boxes.last().caption, "Zorvan Installation");
    EXPECT_EQ(boxes.last().icon, BoxIcon::Exclamation);
    EXPECT_EQ(exitCode, install::kExitIncomplete);
    // The attempt must not touch the distribution or leave temporary files in it, since the
    // installer runs in that directory.
    EXPECT_EQ(treeOf(dist.path()), distBefore);
    // Forms are unpacked before data, so this file was complete before the failure and is not
    // taken back.
    EXPECT_TRUE(fs::exists(dir("forms/antrag.fpo")));
    // No cut-off file, and nothing left of the attempt.
    EXPECT_TRUE(fs::is_empty(dir("daten")));
}

// One bit flipped in a member: its CRC no longer matches. The member is not
// installed (an earlier file of its name stays), the user hears of it with
// the member and the archive named, and the group counts as failed.
TEST_F(Installation, AFlippedBitIsReportedAndTheDamagedMemberNotInstalled) {
    const struct {
        const char* what;
        const char* archive;
        const char* directory;
        const char* group;
        arbuild::Method method;
        bool installedBefore;
    } cases[] = {
        {"stored form", "forms.ar", "forms", "Formulare", arbuild::Method::Stored, false},
        {"stored scan over an earlier one", "image.ar", "bilder", "Bilder", arbuild::Method::Stored,
         true},
        {"compressed form", "forms.ar", "forms", "Formulare", arbuild::Method::Auto, false},
    };
    const std::string member = "antrag.fpo";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one fixture, so files of the round before must go. Otherwise a member
        // installed earlier would look like one from this round.
        for (const auto& entry : fs::directory_iterator(target.path()))
            fs::remove_all(entry.path());
        // The round before left a damaged archive behind. This brings all of them back before one
        // is replaced.
        makeDistribution();
        const std::string where = dir(c.directory);
        if (c.installedBefore) {
            fs::create_directories(where);
            target.write(std::string(c.directory) + "/" + member, someBytes(100, 2));
        }
        // The old content is read before the installation, so that the file can be shown to be the
        // same afterwards and not merely present.
        const Bytes before = c.installedBefore ? readFileBytes(where + "/" + member) : Bytes{};
        ASSERT_EQ(before.size(), c.installedBefore ? 100U : 0U);
        // The second member is sound and comes after the damaged one. It shows that unpacking goes
        // on and does not end at the first bad member.
        archive(c.archive,
                {{member, readFileBytes(ZV_SOURCE_DIR "/examples/antrag.fpo")},
                 {"zweites.fpo", someBytes(300, 5)}},
                c.method);
        // One bit in the middle of the member's data.
        Bytes damaged = readFileBytes(dist.file(c.archive));
        // The data of the first member follows 27 fixed bytes and its name. For "antrag.fpo" with
        // its 10 characters it begins at byte 37.
        const std::size_t dataStart = 2 + 25 + member.size();
        // The packed size stands in bytes 7 to 10, lowest byte first: 2c 01 00 00 is 300. The top
        // byte is cast before the shift because, as an int, a value from 128 up would run into the
        // sign bit.
        const std::uint32_t packed = damaged[7] | damaged[8] << 8 | damaged[9] << 16 |
                                     static_cast<std::uint32_t>(damaged[10]) << 24;
        // The middle of the data lies well clear of the header, whose checksum still holds. The
        // archive therefore opens normally and the damage only shows on unpacking.
        damaged[dataStart + packed / 2] ^= 0x10;
        dist.write(c.archive, damaged);

        boxes.clear();
        platform::ProgmanService progman;
        EXPECT_EQ(installAll(), install::kExitIncomplete);
        ASSERT_EQ(boxes.shown().size(), 1U);
        const std::string& summary = boxes.last().text;
        EXPECT_NE(summary.find("Fehlgeschlagen:\n  " + std::string(c.group) + ": "),
                  std::string::npos)
            << summary;
        EXPECT_NE(summary.find("'" + std::string(c.archive) + "'"), std::string::npos) << summary;
        // In stored data a changed bit leaves every length intact, so only the CRC can notice it
        // and the text is certain. Compressed data may already fail while it is decoded, with
        // another message, so there only the group and the archive are checked.
        if (c.method == arbuild::Method::Stored) {
            EXPECT_NE(summary.find(std::string(c.group) +
                                   ": Pr\xfc"
                                   "fsummenfehler (CRC) in '" +
                                   member + "' aus dem Archiv '" + c.archive +
                                   "': die Datei ist besch\xe4"
                                   "digt und wurde nicht "
                                   "installiert"),
                      std::string::npos)
                << summary;
        }
        // A group with a failed member must not also be listed as installed, although its second
        // member was.
        EXPECT_EQ(summary.find(std::string(c.group) + " in"), std::string::npos) << summary;
        if (c.installedBefore) {
            // The new content must not reach the old file before its CRC has been checked, or the
            // earlier version would be lost.
            EXPECT_EQ(readFileBytes(where + "/" + member), before);
        } else {
            EXPECT_FALSE(fs::exists(where + "/" + member));
        }
        // The sound member after it is there, and nothing else.
        EXPECT_TRUE(fs::exists(where + "/zweites.fpo"));
        // The sound member, and the earlier file where there was one. A leftover of the damaged
        // member under a temporary name would raise the count.
        EXPECT_EQ(treeOf(where).size(), c.installedBefore ? 2U : 1U);
    }
}

TEST_F(Installation, ADamagedArchiveAtTheStartIsReportedAndItsGroupCannotBeTicked) {
    Bytes broken = readFileBytes(dist.file("forms.ar"));
    // Byte 1 holds the sum over the header. Changing it makes the first header invalid while the
    // rest of the archive stays as it was.
    broken[1] ^= 0x55;
    dist.write("forms.ar", broken);
    platform::ProgmanService progman;
    InstallDialog dialog;
    // One unreadable archive does not keep the dialog from opening, since the other groups can
    // still be installed.
    EXPECT_TRUE(dialog.initDialog());
    ASSERT_EQ(boxes.shown().size(), 1U);
    EXPECT_EQ(boxes.last().text, "Das Archiv 'forms.ar' ist besch\xe4"
                                 "digt (falsche Kopfpr\xfc"
                                 "fsumme)");
    EXPECT_EQ(boxes.last().caption, "Fehler");
    auto* forms = qobject_cast<QCheckBox*>(dialog.control(15));
    EXPECT_FALSE(forms->isChecked());
    EXPECT_FALSE(forms->isEnabled());
    EXPECT_EQ(forms->text().toStdString(), "nicht vorhanden");
    // The other groups install as usual.
    typeAll(dialog);
    start(dialog);
    // A group that was never on offer does not count as failed, so the result is complete. The
    // only box is still the one from the opening.
    EXPECT_EQ(dialog.exitCode(), install::kExitComplete);
    EXPECT_EQ(boxes.shown().size(), 1U);
    EXPECT_TRUE(fs::exists(dir("daten/antrag.dat")));
    EXPECT_FALSE(fs::exists(dir("forms")));
    // No forms were installed, so no directory for them is recorded, although one was typed.
    EXPECT_EQ(settings().find("Formulare="), std::string::npos);
}

// An archive that is not there when the dialog opens asks for its floppy,
// as it does while copying: OK looks again, Cancel does without it.
TEST_F(Installation, AMissingArchiveAtTheStartAsksForItsFloppy) {
    // The bytes are kept before the file goes, so that the second half of the test can put the
    // same archive back.
    const Bytes images = readFileBytes(dist.file("image.ar"));
    fs::remove(dist.file("image.ar"));
    {
        // The answer must be set before initDialog, which already asks because it needs the
        // archive to work out the size of the group.
        boxes.answer(platform::IDCANCEL);
        InstallDialog dialog;
        EXPECT_TRUE(dialog.initDialog());
        ASSERT_EQ(boxes.shown().size(), 1U);
        EXPECT_EQ(boxes.last().text, "Bitte Floppy no. 1 einlegen\nimage.ar nicht da");
        EXPECT_EQ(boxes.last().caption, "Information");
        EXPECT_EQ(boxes.last().buttons, platform::BoxButtons::OkCancel);
        auto* mark13 = qobject_cast<QCheckBox*>(dialog.control(13));
        EXPECT_FALSE(mark13->isChecked());
        EXPECT_FALSE(mark13->isEnabled());
        EXPECT_EQ(mark13->text().toStdString(), "nicht vorhanden");
        typeAll(dialog);
        platform::ProgmanService progman;
        start(dialog);
        EXPECT_EQ(dialog.exitCode(), install::kExitComplete);
        EXPECT_FALSE(fs::exists(dir("bilder")));
        EXPECT_TRUE(fs::exists(dir("forms/antrag.fpo")));
    }
    // The disk put in while the prompt is up: OK finds it.
    ActingMessages disk([&] { dist.write("image.ar", images); });
    // A new dialog looks at the archives again. The first one had settled on "nicht vorhanden" and
    // is gone with its block.
    InstallDialog again;
    EXPECT_TRUE(again.initDialog());
    EXPECT_EQ(disk.shown().size(), 1u);
    EXPECT_EQ(qobject_cast<QCheckBox*>(again.control(13))->text().toStdString(),
              "120 KB installieren");
    EXPECT_TRUE(qobject_cast<QCheckBox*>(again.control(13))->isChecked());
}

// A file that vanishes after the dialog opened and is skipped: its group is
// reported as skipped, and the directory it would have made is not recorded.
TEST_F(Installation, ASkippedArchiveIsNotRecordedInTheSettings) {
    platform::ProgmanService progman;
    InstallDialog dialog;
    ASSERT_TRUE(dialog.initDialog());
    typeAll(dialog);
    // The archive goes after initDialog, so the group has its size and its mark and only the copy
    // finds the file missing.
    fs::remove(dist.file("data.ar"));
    boxes.answer(platform::IDCANCEL);
    start(dialog);
    EXPECT_EQ(dialog.exitCode(), install::kExitIncomplete);
    // The first box is the prompt and the second the summary, which has a heading of its own for
    // skipped groups, apart from the failed ones.
    ASSERT_EQ(boxes.shown().size(), 2U);
    EXPECT_EQ(boxes.shown()[0].text, "Bitte Floppy no. 1 einlegen\ndata.ar nicht da");
    EXPECT_NE(boxes.last().text.find("\xdc"
                                     "bersprungen:\n  Daten (data.ar nicht da)"),
              std::string::npos)
        << boxes.last().text;
    // The directory is not made before the archive is there, so a skipped group leaves no empty
    // directory.
    EXPECT_FALSE(fs::exists(dir("daten")));
    EXPECT_EQ(settings(), "[Zorvan]\nFormulare=" + dir("forms") + "\nBilder=" + dir("bilder") +
                              "\nMa\xdf" + "e=" + dir("prog/a/b") + "/zorvan.par\n");
}

// A group of a few bytes needs a whole unit: on a disk with less free, the
// check stops it before anything is copied.
TEST_F(Installation, AFewBytesAreCountedAsAWholeKilobyte) {
    // This replaces the archive before the dialog opens, because the sizes are worked out in
    // initDialog.
    archive("data.ar", {{"antrag.dat", someBytes(169, 17)}});
    platform::ProgmanService progman;
    InstallDialog dialog;
    ASSERT_TRUE(dialog.initDialog());
    EXPECT_EQ(qobject_cast<QCheckBox*>(dialog.control(17))->text().toStdString(),
              "1 KB installieren");
    typeAll(dialog);
    // With the other groups unmarked only the data counts in the check.
    for (int id : {11, 13, 15})
        mark(dialog, id, false);
    // Rounded down, 169 bytes would be 0 KB and would pass with 100 bytes free. Rounded up the
    // group asks for 1,000 and fails.
    dialog.setFreeSpaceQuery(oneFileSystem(100));
    start(dialog);
    ASSERT_EQ(boxes.shown().size(), 1U);
    EXPECT_EQ(boxes.last().text, "Auf Laufwerk /home ist nicht genug Speicherplatz");
    EXPECT_EQ(dialog.exitCode(), -2);
    EXPECT_FALSE(fs::exists(dir("daten")));
}

// The disk fills up while copying (the free-space figure said otherwise):
// every file that could not be written is named, the program's menu item is
// not made for a program that is not there, and the exit code says so.
TEST_F(Installation, ADiskThatFillsUpWhileCopying) {
    RecordingServer progman;
    InstallDialog dialog;
    ASSERT_TRUE(dialog.initDialog());
    typeAll(dialog);
    // A generous figure lets the check pass, so the shortage is first met while writing.
    dialog.setFreeSpaceQuery(oneFileSystem(1000000000));
    // No file may grow past 50,000 bytes: the kernel refuses the write as
    // a full disk would.
    struct rlimit previous {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
    // Crossing the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, write() fails with an error instead, and that error is what the installer has to
    // handle.
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = previous;
    // Only the soft limit is lowered. The hard one stays, so the old value can be set again
    // without special rights. The program with 70,000 bytes and the image with 120,000 cross the
    // limit; forms and data fit.
    small.rlim_cur = 50000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    start(dialog);
    ::setrlimit(RLIMIT_FSIZE, &previous);
    // The signal gets its old handling only after the limit is lifted, so no write in between can
    // end the process.
    std::signal(SIGXFSZ, oldSignal);

    EXPECT_EQ(dialog.exitCode(), install::kExitIncomplete);
    ASSERT_EQ(boxes.shown().size(), 2U);
    // A plain file that fails is reported at once with a box, while the failed archive member
    // appears only in the summary.
    EXPECT_EQ(boxes.shown()[0].text, "Systemfehler beim Schreiben von " + dir("prog/a/b/zorvan") +
                                         "\n" + dir("prog/a/b/zorvan") + " wird gel\xf6scht");
    const std::string& summary = boxes.last().text;
    // The size limit gives another error number than a full disk does, but it is told to the user
    // in the same words.
    EXPECT_NE(summary.find("Fehlgeschlagen:\n  Programm: Systemfehler beim Schreiben von " +
                           dir("prog/a/b/zorvan") + "\n  Bilder: Kann '" +
                           dir("bilder/antrag1.bmp") +
                           "' aus dem Archiv 'image.ar' nicht schreiben: nicht genug "
                           "Speicherplatz\n"),
              std::string::npos)
        << summary;
    EXPECT_NE(summary.find("Installiert:\n  Formulare in " + dir("forms") + "\n  Daten in " +
                           dir("daten") + "\n"),
              std::string::npos)
        << summary;
    EXPECT_NE(summary.find("Die Programmgruppe wurde nicht eingerichtet"), std::string::npos);
    // Without the program there is nothing for the menu to start, so not even the group is asked
    // for.
    EXPECT_TRUE(progman.commands.empty());
    EXPECT_FALSE(fs::exists(dir("prog/a/b/zorvan")));
    EXPECT_FALSE(fs::exists(dir("bilder/antrag1.bmp")));
    // The directory may remain, but no part of the image may, under its own name or a temporary
    // one.
    EXPECT_EQ(treeOf(dir("bilder")).size(), 0U);
}

// A directory that is there but takes no files fails the check before
// anything is copied; the dialog stays open with its field focused.
TEST_F(Installation, ADirectoryThatCannotBeWrittenFailsTheCheck) {
    platform::ProgmanService progman;
    // This directory exists, yet the kernel lets no one create a file in it, so the case also
    // holds for root.
    std::vector<std::string> unwritable = {"/proc/self/fdinfo"};
    // Permissions stop everyone but root.
    if (::geteuid() != 0) {
        // Writing a file makes the directory along with it. The mode 0555 then takes away the
        // right to add files, while listing stays possible.
        target.write("readonly/x", {});
        ::chmod(dir("readonly").c_str(), 0555);
        unwritable.push_back(dir("readonly"));
    }
    for (const std::string& path : unwritable) {
        SCOPED_TRACE(path);
        boxes.clear();
        InstallDialog dialog;
        ASSERT_TRUE(dialog.initDialog());
        dialog.show();
        typeAll(dialog);
        type(dialog, kDataEdit, path);
        // With ample space reported, a refusal can only come from the check of the directories.
        dialog.setFreeSpaceQuery(oneFileSystem(1000000000));
        start(dialog);
        ASSERT_EQ(boxes.shown().size(), 1U);
        EXPECT_EQ(boxes.last().text,
                  "In das Verzeichnis '" + path + "' kann nicht geschrieben werden");
        EXPECT_EQ(boxes.last().caption, "Fehler");
        EXPECT_EQ(dialog.exitCode(), -2);
        EXPECT_TRUE(dialog.isVisible());
        // Data is the last of the four fields, so the focus shows that the check passed the others
        // and names the field to correct.
        EXPECT_EQ(dialog.focusWidget(), dialog.control(kDataEdit));
        // The program's directory was tried before the failing one, and its three new levels must
        // be gone again.
        EXPECT_FALSE(fs::exists(dir("prog")));
        EXPECT_FALSE(fs::exists(desktop.file("config/Zorvan.ini")));
    }
    ::chmod(dir("readonly").c_str(), 0755);
}

// "Abbruch" while copying ends the installation after the file in hand:
// what was copied stays, nothing points at it, and the end says so.
TEST_F(Installation, CancellingWhileCopying) {
    RecordingServer progman;
    InstallDialog dialog;
    ASSERT_TRUE(dialog.initDialog());
    dialog.show();
    typeAll(dialog);
    // The press waits in the queue until the first copy keeps the dialog
    // responsive.
    QMetaObject::invokeMethod(qobject_cast<QPushButton*>(dialog.control(kCancelCommand)), "click",
                              Qt::QueuedConnection);
    // The mouse click is delivered directly and overtakes the queued press, so the installation
    // starts first. The press is then handled when the copy pumps events between chunks.
    start(dialog);
    EXPECT_EQ(dialog.exitCode(), install::kExitIncomplete);
    ASSERT_EQ(boxes.shown().size(), 1U);
    EXPECT_EQ(boxes.last().text,
              "Die Installation wurde abgebrochen.\n\nNicht installiert (abgebrochen):\n"
              "  Programm (nur zum Teil)\n  Bilder\n  Formulare\n  Daten\n\nAu\xdf"
              "erdem:\n"
              "  Programmgruppe und Einstellungen wurden nicht eingerichtet.");
    // The file being copied is finished, so what remains is whole and not cut off. The other
    // groups are not begun, and not even their directories are made.
    EXPECT_TRUE(fs::exists(dir("prog/a/b/zorvan")));
    EXPECT_FALSE(fs::exists(dir("bilder")));
    EXPECT_TRUE(progman.commands.empty());
    EXPECT_FALSE(fs::exists(desktop.file("config/Zorvan.ini")));
}

// Installing again keeps what the user made of the examples: an edited data
// file or form is never replaced, and the end says which were kept.
TEST_F(Installation, AReinstallKeepsTheUsersDataAndForms) {
    platform::ProgmanService progman;
    // The first run supplies the files that are changed below. It ends without a box, unlike the
    // second one.
    ASSERT_EQ(installAll(), install::kExitComplete);
    const std::string edited = "Meier;Hauptstra\xdf"
                               "e 1\n";
    target.writeText("daten/antrag.dat", edited);
    target.writeText("forms/antrag.fpo", "mein Formular");
    // This file belongs to the program, not to the user, so unlike the two above it is to be
    // overwritten.
    target.writeText("prog/a/b/zorvan.par", "alt");
    boxes.clear();
    // Keeping a file of the user is no failure, so the result is still complete.
    EXPECT_EQ(installAll(), install::kExitComplete);
    EXPECT_EQ(readFile(dir("daten/antrag.dat")), edited);
    EXPECT_EQ(readFile(dir("forms/antrag.fpo")), "mein Formular");
    // The program's own files are brought up to date.
    EXPECT_EQ(readFile(dir("prog/a/b/zorvan.par")), readFile(dist.file("zorvan.par")));
    // The box appears only because files were kept; a complete installation without such files
    // shows none.
    ASSERT_EQ(boxes.shown().size(), 1U);
    EXPECT_EQ(boxes.last().icon, BoxIcon::Information);
    EXPECT_EQ(boxes.last().text,
              "Die Installation ist abgeschlossen.\n\nInstalliert:\n  Programm in " +
                  dir("prog/a/b") + "\n  Bilder in " + dir("bilder") + "\n  Formulare in " +
                  dir("forms") + "\n  Daten in " + dir("daten") +
                  "\n\nSchon vorhanden und behalten, nicht \xfc"
                  "berschrieben:\n  " +
                  dir("forms/antrag.fpo") + "\n  " + dir("daten/antrag.dat"));
}

TEST_F(Installation, TheBarCoversItsGroupsFieldByPercent) {
    InstallDialog dialog;
    ASSERT_TRUE(dialog.initDialog());
    dialog.show();
    QWidget* edit = dialog.control(kImageEdit);
    // The meter has to be set to the group first: bytes reported afterwards are measured against
    // its size and drawn over its field.
    install::meterSetup(kImageEdit);
    // This is the function the archive code calls with the bytes it has unpacked. Half of 120,000
    // is 60,000, hence 50 percent.
    archive::theStepFunction(static_cast<std::uint32_t>(groupBytes(kImageEdit) / 2));
    EXPECT_EQ(install::thePercentNow(), 50U);
    const QImage half = edit->grab().toImage();
    const int row = half.height() / 2;
    // The samples at a quarter and at three quarters of the width lie far from the edge of the
    // bar, so rounding or the frame of the field cannot change the result.
    EXPECT_EQ(half.pixelColor(half.width() / 4, row), QColor(255, 0, 0));
    EXPECT_NE(half.pixelColor(half.width() * 3 / 4, row), QColor(255, 0, 0));
    // Another group starts its own bar from nothing; the field before shows
    // its text again.
    install::meterSetup(kFormEdit);
    const QImage none = dialog.control(kFormEdit)->grab().toImage();
    // The bar grows from the left, so even one percent or so would soon show near this edge. The
    // sample sits two pixels in to miss the border.
    EXPECT_NE(none.pixelColor(2, none.height() / 2), QColor(255, 0, 0));
    const QImage back = edit->grab().toImage();
    // The same spot was red above, so it is the bar that has gone and not a difference in where
    // the field is sampled.
    EXPECT_NE(back.pixelColor(back.width() / 4, row), QColor(255, 0, 0));
}
