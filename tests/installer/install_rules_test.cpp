// The installer's rules without its dialog: directories that can be made
// and are made again, free space per file system, copying in chunks and the
// floppy prompt.
#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include "acting_messages.h"
#include "install_report.h"
#include "install_run.h"
#include "install_space.h"
#include "instspec.h"
#include "read_file.h"
#include "scripted_messages.h"
#include "temp_dir.h"

namespace fs = std::filesystem;
using platform::BoxButtons;
using platform::BoxIcon;

namespace {

// Makes the given directory current for the test and goes back at the end.
class InDirectory {
public:
    // The current directory is read in the initializer list, before the body changes it, so
    // previous_ holds the place to return to. If current_path(dir) throws, the destructor does not
    // run, but then the directory has not changed either.
    explicit InDirectory(const fs::path& dir) : previous_(fs::current_path()) {
        fs::current_path(dir);
    }
    // A guard declared after a TempDir is destroyed before it, so the process has left the
    // temporary directory by the time that object goes.
    ~InDirectory() { fs::current_path(previous_); }
    // A copy would go back a second time at the end of its own life and move the process while the
    // first guard still counts on its directory.
    InDirectory(const InDirectory&) = delete;
    InDirectory& operator=(const InDirectory&) = delete;

private:
    fs::path previous_;
};

// Counts the steps of a copy and the repaints they ask for.
struct CountingView : install::ProgressView {
    int invalidated = 0;
    // fileCopy pumps once for each chunk it has written, so this count gives the number of chunks.
    int pumped = 0;
    void invalidate(int) override { ++invalidated; }
    void pump() override { ++pumped; }
};

// These variables belong to the installer and outlive a test, so a test that uses them sets all
// four. An empty string stands for a group that is not chosen.
void chooseDirectories(const std::string& program, const std::string& images,
                       const std::string& forms, const std::string& data) {
    install::execDir = program;
    install::imageDir = images;
    install::formDir = forms;
    install::dataDir = data;
}

// The rows of NeccTable stand in the order program, images, forms, data. Sizes are in units of
// 1000 bytes, not 1024, as the sums in the space test show. The table is shared, so values set
// here stay until something sets them again.
void setSizes(long program, long images, long forms, long data) {
    NeccTable[0].kb = program;
    NeccTable[1].kb = images;
    NeccTable[2].kb = forms;
    NeccTable[3].kb = data;
}

} // namespace

TEST(InstallDirectories, ThreeMissingLevelsPassTheCheckAndLeaveNothing) {
    TempDir root;
    platform::ScriptedMessages boxes;
    // None of "a", "a/b" and "a/b/c" exists yet. The check passes if they can be made, and even
    // the topmost one must be gone again afterwards.
    const std::string target = root.file("a/b/c");
    EXPECT_TRUE(install::correctDir(target));
    EXPECT_FALSE(fs::exists(root.file("a")));
    // Only the missing part is removed again.
    fs::create_directories(root.file("a"));
    EXPECT_TRUE(install::correctDir(target));
    EXPECT_TRUE(fs::is_directory(root.file("a")));
    EXPECT_FALSE(fs::exists(root.file("a/b")));
    // Made for real when a file is copied there.
    EXPECT_TRUE(install::createDir(target, nullptr));
    EXPECT_TRUE(fs::is_directory(target));
    // With the whole path already there the check has made nothing, so it must remove nothing,
    // although the directory is empty.
    EXPECT_TRUE(install::correctDir(target));
    EXPECT_TRUE(fs::is_directory(target));
    EXPECT_TRUE(boxes.shown().empty());
}

TEST(InstallDirectories, RecordWhereTheFirstMadeDirectoryEnds) {
    TempDir root;
    platform::ScriptedMessages boxes;
    fs::create_directories(root.file("a"));
    install::CreatedStart start;
    ASSERT_TRUE(install::createDir(root.file("a/b/c"), &start));
    ASSERT_TRUE(start.has_value());
    // The record is a length within the path: "a" was there, so "a/b" is the topmost new
    // directory, and cutting the full path at this length gives exactly that directory.
    EXPECT_EQ(*start, root.file("a/b").size());
    install::CreatedStart last;
    ASSERT_TRUE(install::createDir(root.file("a/b/c/d"), &last));
    // Only the last level was new here. The end of the path is written as npos rather than as its
    // length, and substr(0, npos) still gives the whole path.
    EXPECT_EQ(last, std::string::npos);
    install::CreatedStart none;
    ASSERT_TRUE(install::createDir(root.file("a/b"), &none));
    // Nothing was made, so the optional stays empty. Callers must tell this apart from npos, which
    // means that the last level is new.
    EXPECT_FALSE(none.has_value());
}

TEST(InstallDirectories, AFileInTheWayIsReportedAndTheFieldNamed) {
    TempDir root;
    platform::ScriptedMessages boxes;
    root.writeText("file", "x");
    // The image path leads through a plain file, so nothing can be made below it. The program's
    // directory is checked earlier and can be made, which shows that its trial is undone as well.
    chooseDirectories(root.file("ok"), root.file("file/bilder"), root.file("ok/forms"), "");
    EXPECT_EQ(install::checkDirectories(), kImageEdit);
    ASSERT_EQ(boxes.shown().size(), 1U);
    // The text names the level that blocks the path, "file", and not the full "file/bilder" that
    // was typed.
    EXPECT_EQ(boxes.last().text,
              "Verzeichnis '" + root.file("file") + "' kann nicht angelegt werden");
    EXPECT_EQ(boxes.last().caption, "Fehler");
    EXPECT_EQ(boxes.last().icon, BoxIcon::Stop);
    // The checks before it left nothing behind.
    EXPECT_FALSE(fs::exists(root.file("ok")));
}

TEST(InstallDirectories, TypedPathsBecomeAbsolute) {
    TempDir root;
    InDirectory here(root.path());
    ::setenv("HOME", "/home/anna", 1);
    // The path is read back from the process and not taken from root, because the system reports
    // the current directory with symbolic links resolved and the two could differ.
    const std::string cwd = fs::current_path().string();
    struct Case {
        std::string typed, used;
    } cases[] = {
        {"", ""},
        {"/opt/zorvan/", "/opt/zorvan"},
        {"/opt//zorvan", "/opt/zorvan"},
        {"~/zorvan", "/home/anna/zorvan"},
        {"~", "/home/anna"},
        {"zorvan/forms", cwd + "/zorvan/forms"},
        {"/", "/"},
    };
    // Empty input stays empty instead of becoming the current directory, since empty means "not
    // chosen". A trailing slash is dropped except in "/", where nothing else would be left.
    for (const Case& c : cases)
        EXPECT_EQ(install::absoluteDirectory(c.typed), c.used) << c.typed;
}

TEST(InstallSpace, GroupsOnOneFileSystemAreCheckedAgainstTheirSum) {
    platform::ScriptedMessages boxes;
    setSizes(150, 2500, 2500, 20);
    // Program, forms and data on /home, the images on /srv.
    std::vector<std::string> asked;
    // The query captures this variable by reference, so each assignment below changes what the
    // next check is told.
    std::int64_t homeFree = 0;
    const install::FreeSpaceQuery query = [&](const std::string& directory) {
        asked.push_back(directory);
        // Images get device 2 with exactly their 2,500,000 bytes. The device number and not the
        // directory decides which groups are added up.
        if (directory.starts_with("/srv"))
            return install::FileSystemFigure{2, "/srv", 2500000};
        return install::FileSystemFigure{1, "/home", homeFree};
    };
    chooseDirectories("/home/a/zorvan", "/srv/bilder", "/home/a/forms", "/home/a/daten");

    // The groups on device 1 need 150 + 2500 + 20 KB, that is 2,670,000 bytes. Exactly as much as
    // needed is enough.
    homeFree = (150 + 2500 + 20) * 1000;
    EXPECT_TRUE(install::checkFreeSpace(query));
    EXPECT_EQ(asked.size(), 4U);
    EXPECT_TRUE(boxes.shown().empty());

    // One byte short, 2,669,999, must fail, and the box names the mount point rather than one of
    // the directories on it.
    homeFree -= 1;
    EXPECT_FALSE(install::checkFreeSpace(query));
    ASSERT_EQ(boxes.shown().size(), 1U);
    EXPECT_EQ(boxes.last().text, "Auf Laufwerk /home ist nicht genug Speicherplatz");
    EXPECT_EQ(boxes.last().caption, "Fehler");
    EXPECT_EQ(boxes.last().icon, BoxIcon::Stop);

    // An unchecked group reserves nothing.
    boxes.clear();
    // Without the forms 170,000 bytes are left to find on device 1. If the empty directory were
    // still counted, the check would ask for 2,670,000 and fail.
    install::formDir.clear();
    homeFree = (150 + 20) * 1000;
    EXPECT_TRUE(install::checkFreeSpace(query));
    EXPECT_TRUE(boxes.shown().empty());

    // A file system whose space cannot be found out has none.
    const install::FreeSpaceQuery failing = [](const std::string&) {
        return install::FileSystemFigure{};
    };
    EXPECT_FALSE(install::checkFreeSpace(failing));
}

TEST(InstallSpace, TheFileSystemOfADirectoryYetToBeMade) {
    TempDir root;
    struct stat info {};
    ASSERT_EQ(::stat(root.path().c_str(), &info), 0);
    // None of x, y and z exists, so the figure has to come from the nearest directory above that
    // does, which is root.
    const install::FileSystemFigure figure = install::dosFreeOnDisk(root.file("x/y/z"));
    EXPECT_EQ(figure.device, info.st_dev);
    EXPECT_GE(figure.freeBytes, 0);
    // The mount point holds the directory and lies on the same device; its
    // parent does not.
    EXPECT_TRUE(root.path().string().starts_with(figure.mountPoint));
    struct stat mount {};
    ASSERT_EQ(::stat(figure.mountPoint.c_str(), &mount), 0);
    EXPECT_EQ(mount.st_dev, info.st_dev);
    // The root directory is its own parent, so the comparison of devices below would fail there
    // and is left out.
    if (figure.mountPoint != "/") {
        struct stat parent {};
        ASSERT_EQ(::stat(fs::path(figure.mountPoint).parent_path().c_str(), &parent), 0);
        EXPECT_NE(parent.st_dev, info.st_dev);
    }
    EXPECT_EQ(install::dosFreeOnDisk("/").mountPoint, "/");
}

TEST(InstallCopy, PlainFilesGoInChunksWithTheirPermissions) {
    TempDir dist;
    TempDir target;
    platform::ScriptedMessages boxes;
    CountingView view;
    install::setProgressView(&view);
    install::resetProgress();
    // 100 KB is exactly the size of the file below, so the bar reaches 100 percent with its last
    // byte.
    NeccTable[0].kb = 100;
    std::vector<std::uint8_t> bytes(100000);
    // The second term shifts the pattern, which would otherwise repeat every 256 bytes. A block
    // copied to the wrong place then shows in the comparison.
    for (std::size_t k = 0; k < bytes.size(); ++k)
        bytes[k] = static_cast<std::uint8_t>(k * 7 + k / 251);
    dist.write("zorvan", bytes);
    ::chmod(dist.file("zorvan").c_str(), 0755);
    {
        InDirectory here(dist.path());
        // The meter must know the group before the copy starts, because fileCopy reports only
        // bytes, and the percentage is taken from that group's size.
        install::meterSetup(kProgramEdit);
        install::fileCopy(target.file("bin"), "zorvan", 1);
    }
    // The installer keeps only a pointer to the view, which is a local of this test, so it has to
    // be taken back before the view goes.
    install::setProgressView(nullptr);
    const std::vector<std::uint8_t> copied = readFileBytes(target.file("bin/zorvan"));
    EXPECT_EQ(copied, bytes);
    EXPECT_EQ(fs::status(target.file("bin/zorvan")).permissions() & fs::perms::all,
              fs::perms(0755));
    // 32,767 bytes a chunk: four steps, and the bar went to 100 %.
    EXPECT_EQ(view.pumped, 4);
    // 100,000 bytes are three chunks of 32,767 and a rest of 1,699, hence the four steps above.
    EXPECT_EQ(install::thePercentNow(), 100U);
    EXPECT_EQ(install::progressEdit(), kProgramEdit);
    EXPECT_TRUE(boxes.shown().empty());
}

TEST(InstallCopy, AMissingFileAsksForTheFloppy) {
    TempDir dist;
    TempDir target;
    platform::ScriptedMessages boxes;
    InDirectory here(dist.path());
    // Cancel skips the file.
    boxes.answer(platform::IDCANCEL);
    install::fileCopy(target.path().string(), "readme.txt", 1);
    ASSERT_EQ(boxes.shown().size(), 1U);
    EXPECT_EQ(boxes.last().text, "Bitte Floppy no. 1 einlegen\nreadme.txt nicht da");
    EXPECT_EQ(boxes.last().caption, "Information");
    EXPECT_EQ(boxes.last().icon, BoxIcon::Exclamation);
    EXPECT_EQ(boxes.last().buttons, BoxButtons::OkCancel);
    EXPECT_FALSE(fs::exists(target.file("readme.txt")));

    // OK tries again: here the user has put the file in before answering.
    {
        // The action runs while the box is up, before its answer is given. The retry therefore
        // finds the file, and the single box shows that it was not asked for twice.
        ActingMessages inserting([&] { dist.writeText("readme.txt", "Lies mich"); });
        install::fileCopy(target.path().string(), "readme.txt", 1);
        EXPECT_EQ(inserting.shown().size(), 1u);
    }
    EXPECT_EQ(readFile(target.file("readme.txt")), "Lies mich");
}

TEST(InstallCopy, AReadErrorFailsTheCopyAndLeavesNoFile) {
    TempDir target;
    platform::ScriptedMessages boxes;
    platform::SafeFile out;
    ASSERT_TRUE(out.open(target.file("zorvan.par")));
    // A directory opens, but cannot be read as a file.
    const int source = ::open(target.path().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(source, 0);
    // Opening a directory for reading works, but read() on it fails with an error. That must count
    // as a failed copy and not as the end of an empty file.
    EXPECT_EQ(install::fcpy(out, source), install::copyFailed);
    ::close(source);
    // fcpy leaves the output to its caller. Abandoning it discards what was begun, so neither the
    // target nor a temporary file remains.
    out.abandon();
    EXPECT_TRUE(fs::is_empty(target.path()));
}

// Every fault of the archive code reaches the user in German, with the
// archive named and, where one is being written, the member.
TEST(InstallReports, ArchiveFaultsAreGermanAndNameTheirFiles) {
    using archive::ArchiveError;
    using archive::ArFault;
    // The expected texts are Latin-1, one byte for each umlaut. A literal is split where a hex
    // digit follows the escape: "\xf6" directly before "ffnen" would take the f's into the number.
    const struct {
        ArchiveError fault;
        std::string text;
    } cases[] = {
        {ArchiveError("Can't open archive 'image.ar'", ArFault::OpenArchive),
         "Kann das Archiv 'image.ar' nicht \xf6"
         "ffnen"},
        {ArchiveError("Header sum error", ArFault::HeaderSum), "Das Archiv 'image.ar' ist besch\xe4"
                                                               "digt (falsche Kopfpr\xfc"
                                                               "fsumme)"},
        {ArchiveError("Bad table", ArFault::BadTable, "antrag1.bmp"),
         "Das Archiv 'image.ar' ist besch\xe4"
         "digt: 'antrag1.bmp' l\xe4sst sich nicht entpacken"},
        {ArchiveError("Can't read", ArFault::Read, "antrag1.bmp"),
         "Das Archiv 'image.ar' ist unvollst\xe4ndig oder nicht lesbar (bei 'antrag1.bmp')"},
        {ArchiveError("Unable to write", ArFault::Write, "antrag1.bmp", ENOSPC),
         "Kann '/z/bilder/antrag1.bmp' aus dem Archiv 'image.ar' nicht schreiben: nicht genug "
         "Speicherplatz"},
        {ArchiveError("Unable to write", ArFault::Write, "antrag1.bmp", EROFS),
         "Kann '/z/bilder/antrag1.bmp' aus dem Archiv 'image.ar' nicht schreiben: keine "
         "Schreibberechtigung"},
        {ArchiveError("fatal", ArFault::Oversized), "Interner Fehler beim Entpacken des Archivs "
                                                    "'image.ar'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault.what());
        // The fault brings its kind, the member and the errno; archive name and directory come
        // from the caller. The English text of the exception does not appear in the result.
        EXPECT_EQ(install::archiveFaultText(c.fault, "image.ar", "/z/bilder"), c.text);
    }
    // These events concern one member and are no exceptions, so unpacking can go on with the next
    // member after them.
    const std::pair<archive::MemberEvent, std::string> events[] = {
        {archive::MemberEvent::CrcError, "Pr\xfc"
                                         "fsummenfehler (CRC) in 'antrag1.bmp' aus dem Archiv "
                                         "'image.ar': die Datei ist besch\xe4"
                                         "digt und wurde nicht installiert"},
        {archive::MemberEvent::CannotCreate,
         "Kann '/z/bilder/antrag1.bmp' aus dem Archiv 'image.ar' nicht anlegen"},
        {archive::MemberEvent::UnknownMethod, "'antrag1.bmp' im Archiv 'image.ar' ist mit einem "
                                              "unbekannten Verfahren gepackt und wurde nicht "
                                              "installiert"},
    };
    for (const auto& [event, text] : events)
        EXPECT_EQ(install::memberEventText(event, "antrag1.bmp", "image.ar", "/z/bilder"), text);
}
