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
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sys/stat.h>

#include "ar.h"
#include "arbuild.h"
#include "dde.h"
#include "desktop_menu.h"
#include "install.h"
#include "install_group.h"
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
    for (std::size_t k = 0; k < n; ++k)
        bytes[k] = static_cast<unsigned char>("Formular Seite Feld "[(k * seed + k / 7) % 20]);
    return bytes;
}

// Every file below `dir` with its bytes, by relative path.
std::map<std::string, Bytes> treeOf(const fs::path& dir) {
    std::map<std::string, Bytes> tree;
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
    std::string refuse = "\x01";
    bool silent = false;
    bool terminated = false;

    bool event(QEvent* event) override {
        if (!platform::DdeEvent::isDde(event))
            return QObject::event(event);
        const auto* message = static_cast<const platform::DdeEvent*>(event);
        if (event->type() == platform::kDdeInitiate) {
            platform::DdeEvent answer(platform::kDdeAck, this);
            QCoreApplication::sendEvent(message->from.data(), &answer);
        } else if (event->type() == platform::kDdeExecute) {
            commands.push_back(message->command);
            if (!silent) {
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
    TempDir dist;
    TempDir target;
    TempDir desktop;
    platform::ScriptedMessages boxes;
    fs::path previousDirectory = fs::current_path();
    std::map<std::string, Bytes> members; // every archive member, by its archive

    void SetUp() override {
        ::setenv("HOME", desktop.file("home").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", desktop.file("config").c_str(), 1);
        ::setenv("XDG_DATA_HOME", desktop.file("data").c_str(), 1);
        install::setAcknowledgeWait(install::kAcknowledgeWaitMs);
        makeDistribution();
        fs::current_path(dist.path());
    }
    void TearDown() override { fs::current_path(previousDirectory); }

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

    std::string dir(const std::string& name) const { return target.file(name); }

    void type(InstallDialog& dialog, int edit, const std::string& text) {
        qobject_cast<QLineEdit*>(dialog.control(edit))->setText(QString::fromStdString(text));
    }
    void mark(InstallDialog& dialog, int id, bool on) {
        qobject_cast<QCheckBox*>(dialog.control(id))->setChecked(on);
    }
    void typeAll(InstallDialog& dialog) {
        type(dialog, kProgramEdit, dir("prog/a/b"));
        type(dialog, kImageEdit, dir("bilder"));
        type(dialog, kFormEdit, dir("forms"));
        type(dialog, kDataEdit, dir("daten"));
    }
    // Presses "Start"; the messages the installer posted on its way out
    // are delivered, as its event loop would.
    void start(InstallDialog& dialog) {
        QTest::mouseClick(dialog.control(kStartCommand), Qt::LeftButton);
        QCoreApplication::sendPostedEvents();
    }

    // Opens the dialog, types every directory and presses "Start"; the
    // installer's exit code.
    int installAll() {
        InstallDialog dialog;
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
    return [bytes](const std::string&) { return install::FileSystemFigure{7, "/home", bytes}; };
}

} // namespace

TEST_F(Installation, OpensWithTheSizesAndTheDefaultDirectories) {
    InstallDialog dialog;
    ASSERT_TRUE(dialog.initDialog());
    // Program: 70,000 + 17 + 1,500 + 24 bytes and 4,000 unpacked.
    const struct {
        int mark, edit;
        const char* label;
        std::string directory;
    } rows[] = {
        {11, kProgramEdit, "75 KB installieren", desktop.file("home/zorvan")},
        {13, kImageEdit, "120 KB installieren", desktop.file("home/zorvan/bilder")},
        {15, kFormEdit, "9 KB installieren", desktop.file("home/zorvan/forms")},
        {17, kDataEdit, "0 KB installieren", desktop.file("home/zorvan/daten")},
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
    platform::ProgmanService progman;
    InstallDialog dialog;
    ASSERT_TRUE(dialog.initDialog());
    dialog.show();
    typeAll(dialog);
    start(dialog);
    EXPECT_EQ(dialog.exitCode(), 0);
    EXPECT_FALSE(dialog.isVisible());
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
    for (const auto& [member, directory] : unpacked)
        EXPECT_EQ(readFileBytes(directory + "/" + fs::path(member).filename().string()),
                  members[member])
            << member;
    EXPECT_EQ(treeOf(target.path()).size(), 8U);
    // Unpacking left the current directory where it was, and nothing in it.
    EXPECT_EQ(fs::current_path(), dist.path());
    EXPECT_EQ(treeOf(dist.path()).size(), 8U);

    // The menu group: valid entries that point at the installed files.
    const platform::DesktopMenu menu(platform::desktopHomes());
    EXPECT_EQ(validate(menu.directoryFile("zorvan")), "");
    const std::string item = menu.itemFile("zorvan", "zorvan");
    EXPECT_EQ(validate(item), "");
    EXPECT_NE(readFile(item).find("\nExec=" + program + "/zorvan\n"), std::string::npos);
    EXPECT_NE(readFile(item).find("\nPath=" + program + "\n"), std::string::npos);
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

    EXPECT_EQ(settings(), "[Zorvan]\nFormulare=" + dir("forms") + "\nDaten=" + dir("daten") +
                              "\nBilder=" + dir("bilder") + "\nMa\xdf" + "e=" + program +
                              "/zorvan.par\n");
}

TEST_F(Installation, AnUncheckedGroupGetsNothingAndTheItemStillNamesTheProgram) {
    RecordingServer progman;
    InstallDialog dialog;
    ASSERT_TRUE(dialog.initDialog());
    typeAll(dialog);
    mark(dialog, 11, false);
    mark(dialog, 13, false);
    // Just enough space for forms and data: the unchecked groups reserve none.
    dialog.setFreeSpaceQuery(oneFileSystem(groupBytes(kFormEdit) + groupBytes(kDataEdit)));
    start(dialog);
    EXPECT_EQ(dialog.exitCode(), 0);
    EXPECT_TRUE(boxes.shown().empty()) << boxes.last().text;
    EXPECT_FALSE(fs::exists(dir("prog")));
    EXPECT_FALSE(fs::exists(dir("bilder")));
    EXPECT_TRUE(fs::exists(dir("forms/antrag.fpo")));
    EXPECT_TRUE(fs::exists(dir("daten/antrag.dat")));
    ASSERT_GE(progman.commands.size(), 2U);
    EXPECT_EQ(progman.commands[0], "[creategroup(zorvan)]");
    EXPECT_EQ(progman.commands[1], "[additem(" + dir("prog/a/b") + "/zorvan,\"zorvan\",,0)]");
    EXPECT_EQ(progman.commands.back(), "[showgroup(zorvan,2)]");
    EXPECT_TRUE(progman.terminated);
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
    dialog.setFreeSpaceQuery(oneFileSystem(all - 1));
    start(dialog);
    ASSERT_EQ(boxes.shown().size(), 1U);
    EXPECT_EQ(boxes.last().text, "Auf Laufwerk /home ist nicht genug Speicherplatz");
    EXPECT_EQ(dialog.exitCode(), -2);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(fs::is_empty(target.path()));
    EXPECT_FALSE(fs::exists(desktop.file("config/Zorvan.ini")));
    // With the space there, the same dialog installs.
    dialog.setFreeSpaceQuery(oneFileSystem(all));
    start(dialog);
    EXPECT_EQ(dialog.exitCode(), 0);
}

TEST_F(Installation, CancellingTheFloppyPromptSkipsOnlyThatFile) {
    platform::ProgmanService progman;
    fs::remove(dist.file("lizenz.wri"));
    InstallDialog dialog;
    ASSERT_TRUE(dialog.initDialog());
    typeAll(dialog);
    boxes.answer(platform::IDCANCEL);
    start(dialog);
    ASSERT_EQ(boxes.shown().size(), 1U);
    EXPECT_EQ(boxes.last().text, "Bitte Floppy no. 1 einlegen\nlizenz.wri nicht da");
    EXPECT_FALSE(fs::exists(dir("prog/a/b/lizenz.wri")));
    for (const char* name : {"zorvan", "zorvan.par", "readme.txt", "zorvan.qhc"})
        EXPECT_TRUE(fs::exists(dir("prog/a/b/") + name)) << name;
    EXPECT_TRUE(fs::exists(dir("daten/antrag.dat")));
}

TEST_F(Installation, WithoutADesktopOnlyTheInformationBox) {
    desktop.writeText("data", "no directory");
    platform::ProgmanService progman;
    const int exitCode = installAll();
    ASSERT_EQ(boxes.shown().size(), 1U);
    EXPECT_EQ(boxes.last().text,
              "Keine Verbindung zum Programm-Manager\nKann Icons nicht einrichten");
    EXPECT_EQ(boxes.last().caption, "Info");
    EXPECT_EQ(boxes.last().icon, BoxIcon::Information);
    EXPECT_FALSE(fs::exists(desktop.file("config/Zorvan.ini")));
    EXPECT_TRUE(fs::exists(dir("prog/a/b/zorvan")));
    EXPECT_EQ(exitCode, 0);
}

TEST_F(Installation, ARefusedGroupSendsNoItemsButTheSettingsAreWritten) {
    RecordingServer progman;
    progman.refuse = "[creategroup";
    EXPECT_EQ(installAll(), 0);
    EXPECT_EQ(progman.commands, std::vector<std::string>{"[creategroup(zorvan)]"});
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
    ASSERT_EQ(progman.commands.size(), 5U);
    ASSERT_EQ(boxes.shown().size(), 3U);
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
    install::setAcknowledgeWait(50);
    const int exitCode = installAll();
    EXPECT_EQ(progman.commands, std::vector<std::string>{"[creategroup(zorvan)]"});
    ASSERT_EQ(boxes.shown().size(), 1U);
    EXPECT_EQ(boxes.last().caption, "DDE-Fehler");
    EXPECT_TRUE(fs::exists(desktop.file("config/Zorvan.ini")));
    EXPECT_EQ(exitCode, 0);
}

TEST_F(Installation, SettingsThatCannotBeWrittenAreReported) {
    platform::ProgmanService progman;
    fs::create_directories(desktop.file("config/Zorvan.ini"));
    EXPECT_EQ(installAll(), 0);
    ASSERT_EQ(boxes.shown().size(), 1U);
    EXPECT_EQ(boxes.last().text,
              "Kann Einstellungen nicht in '" + desktop.file("config/Zorvan.ini") + "' schreiben");
    EXPECT_EQ(boxes.last().caption, "Fehler");
    EXPECT_EQ(boxes.last().icon, BoxIcon::Exclamation);
}

TEST_F(Installation, ADamagedArchiveEndsTheInstallerAndWritesNothingOutsideTheTarget) {
    platform::ProgmanService progman;
    // The data archive ends in the middle of its stored member.
    archive("data.ar", {{"antrag.dat", someBytes(700, 17)}}, arbuild::Method::Stored);
    Bytes damaged = readFileBytes(dist.file("data.ar"));
    damaged.resize(damaged.size() - 200);
    dist.write("data.ar", damaged);
    const auto distBefore = treeOf(dist.path());

    const int exitCode = installAll();
    ASSERT_EQ(boxes.shown().size(), 1U);
    EXPECT_EQ(boxes.last().text, "Can't read");
    EXPECT_EQ(boxes.last().caption, "Fehler");
    EXPECT_EQ(exitCode, -1);
    EXPECT_EQ(treeOf(dist.path()), distBefore);
    EXPECT_TRUE(treeOf(desktop.path()).empty());
    EXPECT_TRUE(fs::exists(dir("forms/antrag.fpo")));
}

TEST_F(Installation, ABrokenHeaderEndsTheInstallerWhenItOpens) {
    Bytes broken = readFileBytes(dist.file("forms.ar"));
    broken[1] ^= 0x55;
    dist.write("forms.ar", broken);
    InstallDialog dialog;
    EXPECT_FALSE(dialog.initDialog());
    EXPECT_EQ(dialog.exitCode(), -1);
    ASSERT_EQ(boxes.shown().size(), 1U);
    EXPECT_EQ(boxes.last().text, "Header sum error");
    EXPECT_EQ(boxes.last().caption, "Fehler");
    // A missing archive ends it the same way.
    fs::remove(dist.file("forms.ar"));
    InstallDialog again;
    EXPECT_FALSE(again.initDialog());
    EXPECT_EQ(boxes.last().text, "Can't open archive 'forms.ar'");
}

TEST_F(Installation, TheBarCoversItsGroupsFieldByPercent) {
    InstallDialog dialog;
    ASSERT_TRUE(dialog.initDialog());
    dialog.show();
    QWidget* edit = dialog.control(kImageEdit);
    install::meterSetup(kImageEdit);
    archive::theStepFunction(static_cast<std::uint32_t>(groupBytes(kImageEdit) / 2));
    EXPECT_EQ(install::thePercentNow(), 50U);
    const QImage half = edit->grab().toImage();
    const int row = half.height() / 2;
    EXPECT_EQ(half.pixelColor(half.width() / 4, row), QColor(255, 0, 0));
    EXPECT_NE(half.pixelColor(half.width() * 3 / 4, row), QColor(255, 0, 0));
    // Another group starts its own bar from nothing; the field before shows
    // its text again.
    install::meterSetup(kFormEdit);
    const QImage none = dialog.control(kFormEdit)->grab().toImage();
    EXPECT_NE(none.pixelColor(2, none.height() / 2), QColor(255, 0, 0));
    const QImage back = edit->grab().toImage();
    EXPECT_NE(back.pixelColor(back.width() / 4, row), QColor(255, 0, 0));
}
