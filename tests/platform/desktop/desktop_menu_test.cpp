// Our Program Manager stand-in: its command texts, the quoting rules of
// desktop entries, and the menu files it writes, checked with
// desktop-file-validate.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "desktop_entry.h"
#include "desktop_menu.h"
#include "read_file.h"
#include "temp_dir.h"

using platform::DesktopMenu;
using platform::ProgmanCommand;

namespace {

// desktop-file-validate's verdict: empty when the file is valid, else what it said.
std::string validate(const std::string& path) {
    // The report goes beside the checked file. The shell command wraps both paths in single
    // quotes, so a path given here must not contain one itself; blanks and double quotes are fine.
    const std::string output = path + ".validate";
    const int status =
        std::system(("desktop-file-validate '" + path + "' >'" + output + "' 2>&1").c_str());
    std::string said = readFile(output);
    std::filesystem::remove(output);
    // Valid means exit status zero and no output, so a mere warning fails the check too. A failure
    // without any output becomes "failed", because an empty string would read as success.
    return status == 0 && said.empty() ? std::string() : said.empty() ? "failed" : said;
}

// The value of `key` in an entry's text.
std::string valueOf(const std::string& entry, const std::string& key) {
    // The newline in front ties the key to the start of a line, so "Name" is not found inside
    // "GenericName=". A key on the very first line of the text would not be found.
    const auto at = entry.find("\n" + key + "=");
    // Keeps an absent key apart from one that is present with an empty value.
    if (at == std::string::npos)
        return "(none)";
    // The 2 counts the newline and the equals sign: for "Exec" the value starts 6 characters after
    // the match.
    const auto start = at + key.size() + 2;
    // When no newline follows, find returns npos; npos minus start is still longer than the rest,
    // so substr runs to the end of the text.
    return entry.substr(start, entry.find('\n', start) - start);
}

// A value as readers take it: "\\" is one backslash (the only escape the
// tests' values hold).
std::string unescaped(const std::string& value) {
    std::string out;
    // A backslash with a character after it is skipped and that character is taken as it is, so
    // four backslashes become two. The bound on k keeps a single backslash at the very end.
    for (std::size_t k = 0; k < value.size(); ++k)
        out += value[k] == '\\' && k + 1 < value.size() ? value[++k] : value[k];
    return out;
}

// Gives a test its own data and config homes below a temporary directory. Neither home is created
// here, so the menu has to cope with homes that do not exist yet. dir must stay declared before
// homes, whose initializer calls it.
struct Homes {
    TempDir dir;
    platform::DesktopHomes homes{dir.file("data"), dir.file("config")};
};

} // namespace

// Inside quotes, commas and brackets are plain text and a doubled quote stands for one quote:
// "a,b)]""[c" reads as a,b)]"[c. An empty place between commas counts as an empty argument,
// whereas "()" gives no arguments at all.
TEST(ProgmanCommands, AreReadArgumentByArgument) {
    struct Case {
        std::string text;
        std::vector<ProgmanCommand> commands;
    } cases[] = {
        {"[creategroup(zorvan)]", {{"creategroup", {"zorvan"}}}},
        {"[showgroup(zorvan,2)]", {{"showgroup", {"zorvan", "2"}}}},
        {"[additem(/opt/z/zorvan,\"zorvan\",,0)]",
         {{"additem", {"/opt/z/zorvan", "zorvan", "", "0"}}}},
        {"[additem(\"a,b)]\"\"[c\",x)]", {{"additem", {"a,b)]\"[c", "x"}}}},
        {"[reload()] [creategroup(g)]", {{"reload", {}}, {"creategroup", {"g"}}}},
    };
    for (const Case& c : cases) {
        const auto commands = platform::parseProgmanCommands(c.text);
        // Must be an ASSERT: the next line dereferences the optional, which is undefined when it
        // is empty.
        ASSERT_TRUE(commands.has_value()) << c.text;
        EXPECT_EQ(*commands, c.commands) << c.text;
    }
    // One malformed text spoils the whole parse, with no partial result: lacking brackets, an
    // empty command name, an unclosed quote, a quote inside or text after an argument, nested
    // parentheses, or anything left over after the last command.
    for (const char* bad : {"", "creategroup(x)", "[creategroup(x)", "[creategroup(x]",
                            "[creategroup x]", "[(x)]", "[additem(\"a)]", "[additem(a\"b)]",
                            "[additem(\"a\"b)]", "[creategroup(a(b))]", "[x()]junk"})
        EXPECT_FALSE(platform::parseProgmanCommands(bad).has_value()) << bad;
}

TEST(ProgmanCommands, AnyTextSurvivesAsOneArgument) {
    for (const std::string text :
         {"/home/u/zorvan", "/a,b/c", "/x)]/[y(", "/q\"uote\"", " blank ", "", "\"\""}) {
        // The second argument "end" shows that the quoted text stops where it should. If a comma
        // or quote in the text were read as syntax, the list would no longer be exactly the text
        // and "end".
        const auto commands =
            platform::parseProgmanCommands("[f(" + platform::progmanArgument(text) + ",end)]");
        ASSERT_TRUE(commands.has_value()) << text;
        EXPECT_EQ((*commands)[0].arguments, (std::vector<std::string>{text, "end"})) << text;
    }
    // A text with nothing special in it stays unquoted.
    EXPECT_EQ(platform::progmanArgument("/home/u/zorvan"), "/home/u/zorvan");
}

TEST(DesktopEntry, ExecArgumentsAreQuotedAndSplitBack) {
    EXPECT_EQ(platform::quoteExecArgument("/usr/bin/zorvan"), "/usr/bin/zorvan");
    EXPECT_EQ(platform::quoteExecArgument("/a b/c"), "\"/a b/c\"");
    // Within the double quotes, the quote, dollar, backquote and backslash each get a backslash. A
    // percent sign is doubled instead, as the next check shows, because a single one starts a
    // field code in an Exec line.
    EXPECT_EQ(platform::quoteExecArgument("/a\"b$c`d\\e"), "\"/a\\\"b\\$c\\`d\\\\e\"");
    EXPECT_EQ(platform::quoteExecArgument("100%"), "100%%");
    const std::vector<std::string> arguments = {
        "xdg-open", "/h/my dir/a;b|c&d", "/x\"y", "$(rm -rf ~)", "`id`", "50%", "a\\b", "", "'q'"};
    // Joining and splitting must be exact inverses, even for the empty argument and for text a
    // shell would act on, which has to come back as plain data.
    EXPECT_EQ(platform::splitExecLine(platform::joinExecLine(arguments)), arguments);
    // Refused are blank lines, an unclosed quote, a backslash outside quotes or before a character
    // that needs none, field codes such as %f, and a lone percent sign.
    for (const char* bad : {"", "   ", "\"open", "a\\b", "\"a\\x\"", "a %f", "100%"})
        EXPECT_FALSE(platform::splitExecLine(bad).has_value()) << bad;
}

TEST(DesktopEntry, ValuesAndNames) {
    // A leading blank is written as \s, since readers would otherwise drop it; backslash, newline
    // and tab get their own escapes, which keeps the value on one line.
    EXPECT_EQ(platform::escapeEntryValue(" a\\b\nc\td"), "\\sa\\\\b\\nc\\td");
    EXPECT_EQ(platform::desktopFileId("zorvan"), "zorvan");
    const std::string wri = platform::desktopFileId("write f\xc3\xbcr lizenz.wri");
    // Replacement works byte by byte: the umlaut is two bytes in UTF-8 and so becomes two
    // underscores, as do blank and dot one each.
    EXPECT_EQ(wri.substr(0, 20), "write_f__r_lizenz_wr");
    // Both names give the same 20 readable characters, so the ids must differ further on; with
    // equal ids one item's file would overwrite the other's.
    EXPECT_NE(wri, platform::desktopFileId("write f\xc3\xa4r lizenz.wri"));
    EXPECT_TRUE(platform::isCleanUtf8("write f\xc3\xbcr \xe2\x82\xac"));
    for (const char* bad : {"a\nb", "\xfc", "\xc3", "\xc0\xaf", "\xed\xa0\x80", "\xc2\x85", "\x7f"})
        EXPECT_FALSE(platform::isCleanUtf8(bad)) << bad;
}

TEST(DesktopMenu, GroupAndItemsBecomeValidMenuEntries) {
    Homes h;
    DesktopMenu menu(h.homes);
    ASSERT_TRUE(menu.reachable());
    TempDir program;
    // Blanks, quotes, a comma and parentheses in the directory name put every layer of quoting to
    // work at once.
    const std::string dir = program.file("my \"dir\", (1)");
    std::filesystem::create_directories(dir);
    program.writeText("my \"dir\", (1)/zorvan.png", "png");

    EXPECT_TRUE(menu.execute("[creategroup(zorvan)]"));
    // The path is quoted twice, first as an Exec argument and then as a command argument, because
    // execute takes off the outer layer and must find a valid Exec line inside.
    const std::string programLine = platform::quoteExecArgument(dir + "/zorvan");
    EXPECT_TRUE(
        menu.execute("[additem(" + platform::progmanArgument(programLine) + ",\"zorvan\",,0)]"));
    const std::string documentLine = platform::joinExecLine({"xdg-open", dir + "/lizenz.wri"});
    EXPECT_TRUE(menu.execute("[additem(" + platform::progmanArgument(documentLine) +
                             ",\"write f\xc3\xbcr lizenz.wri\",,0)]"));
    EXPECT_TRUE(menu.execute("[showgroup(zorvan,2)]"));

    const std::string directory = menu.directoryFile("zorvan");
    EXPECT_EQ(directory, h.homes.dataHome + "/desktop-directories/progman-zorvan.directory");
    EXPECT_EQ(validate(directory), "");
    EXPECT_EQ(valueOf(readFile(directory), "Name"), "zorvan");

    const std::string item = menu.itemFile("zorvan", "zorvan");
    EXPECT_EQ(item, h.homes.dataHome + "/applications/progman-zorvan/zorvan.desktop");
    EXPECT_EQ(validate(item), "");
    const std::string entry = readFile(item);
    // Two layers show here: Exec quoting turns a quote into \" and the value escaping then doubles
    // that backslash, which gives \\" in the file.
    EXPECT_EQ(valueOf(entry, "Exec"), "\"" + program.file("my \\\\\"dir\\\\\", (1)") + "/zorvan\"");
    EXPECT_EQ(valueOf(entry, "Path"), dir);
    // The icon is the .png beside the program with the program's name. The program itself does not
    // exist in this test, and the item is accepted all the same.
    EXPECT_EQ(valueOf(entry, "Icon"), dir + "/zorvan.png");

    const std::string document = menu.itemFile("zorvan", "write f\xc3\xbcr lizenz.wri");
    EXPECT_EQ(validate(document), "");
    EXPECT_EQ(valueOf(readFile(document), "Name"), "write f\xc3\xbcr lizenz.wri");
    // The layers come off in reverse order: value escapes first, then the Exec quoting.
    EXPECT_EQ(platform::splitExecLine(unescaped(valueOf(readFile(document), "Exec"))),
              (std::vector<std::string>{"xdg-open", dir + "/lizenz.wri"}));

    const std::string merged = readFile(menu.menuFile("zorvan"));
    EXPECT_EQ(menu.menuFile("zorvan"),
              h.homes.configHome + "/menus/applications-merged/progman-zorvan.menu");
    EXPECT_NE(merged.find("<Directory>progman-zorvan.directory</Directory>"), std::string::npos);
    // Menus name an entry by its path below "applications" with slashes turned into hyphens:
    // progman-zorvan/zorvan.desktop becomes progman-zorvan-zorvan.desktop.
    EXPECT_NE(merged.find("<Filename>progman-zorvan-zorvan.desktop</Filename>"), std::string::npos);
    EXPECT_NE(merged.find("<Filename>progman-zorvan-" +
                          platform::desktopFileId("write f\xc3\xbcr lizenz.wri") +
                          ".desktop</Filename>"),
              std::string::npos);
}

// The group's menu file is a menu document with its document type, and a
// menu reader (pyxdg, as menu editors and panels use it) merges it into the
// applications menu with its items.
TEST(DesktopMenu, TheMenuFileIsAMenuDocumentThatReadersMerge) {
    Homes h;
    DesktopMenu menu(h.homes);
    ASSERT_TRUE(menu.execute("[creategroup(zorvan)]"));
    ASSERT_TRUE(menu.execute("[additem(/opt/zorvan/zorvan,\"zorvan\",,0)]"));
    const std::string file = menu.menuFile("zorvan");
    const std::string text = readFile(file);
    EXPECT_EQ(text.substr(0, text.find('\n')),
              "<!DOCTYPE Menu PUBLIC \"-//freedesktop//DTD Menu 1.0//EN\" "
              "\"http://www.freedesktop.org/standards/menu-spec/menu-1.0.dtd\">");
    // Well-formed, without fetching anything.
    EXPECT_EQ(std::system(("xmllint --nonet --noout '" + file + "'").c_str()), 0);

    // The system's applications menu merges the user's menu files.
    std::filesystem::create_directories(h.dir.file("etc/menus"));
    // DefaultMergeDirs is what draws in the group's file. The merge directory takes its name from
    // this file, so applications.menu leads to applications-merged.
    h.dir.writeText("etc/menus/applications.menu",
                    "<!DOCTYPE Menu PUBLIC \"-//freedesktop//DTD Menu 1.0//EN\" "
                    "\"http://www.freedesktop.org/standards/menu-spec/menu-1.0.dtd\">\n"
                    "<Menu><Name>Applications</Name><DefaultAppDirs/><DefaultDirectoryDirs/>"
                    "<DefaultMergeDirs/></Menu>\n");
    // Prints the menu tree, two blanks per level. The root's own name is not printed, because walk
    // starts with its children.
    h.dir.writeText("walk.py", "import xdg.Menu\n"
                               "def walk(menu, depth):\n"
                               "    for entry in menu.getEntries():\n"
                               "        if isinstance(entry, xdg.Menu.Menu):\n"
                               "            print('  ' * depth + 'menu ' + entry.getName())\n"
                               "            walk(entry, depth + 1)\n"
                               "        elif isinstance(entry, xdg.Menu.MenuEntry):\n"
                               "            print('  ' * depth + 'entry ' + entry.DesktopFileID)\n"
                               "walk(xdg.Menu.parse(), 0)\n");
    // All four search paths point into the test's directory, so menus and programs installed on
    // the machine cannot change the output. "none" is not created and so holds no entries.
    const std::string command = "XDG_CONFIG_DIRS='" + h.dir.file("etc") + "' XDG_CONFIG_HOME='" +
                                h.homes.configHome + "' XDG_DATA_HOME='" + h.homes.dataHome +
                                "' XDG_DATA_DIRS='" + h.dir.file("none") + "' /usr/bin/python3 '" +
                                h.dir.file("walk.py") + "' > '" + h.dir.file("walk.log") + "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << readFile(h.dir.file("walk.log"));
    // Error output goes to the same log, so a warning from the reader fails this check as well.
    EXPECT_EQ(readFile(h.dir.file("walk.log")),
              "menu zorvan\n  entry progman-zorvan-zorvan.desktop\n");
}

TEST(DesktopMenu, RefusesWhatItCannotDoOrWrite) {
    Homes h;
    DesktopMenu menu(h.homes);
    // Items and showing need a group; unknown commands and malformed or
    // unclean texts are refused.
    EXPECT_FALSE(menu.execute("[additem(/bin/true,x,,0)]"));
    EXPECT_FALSE(menu.execute("[showgroup(zorvan,2)]"));
    EXPECT_FALSE(menu.execute("[deletegroup(zorvan)]"));
    EXPECT_FALSE(menu.execute("[creategroup(zorvan"));
    // A newline in the name would break the line it is written on.
    EXPECT_FALSE(menu.execute("[creategroup(zor\nvan)]"));
    ASSERT_TRUE(menu.execute("[creategroup(zorvan)]"));
    // This command and the next parse well, but with the quotes gone their program texts hold a
    // bare backslash and a field code, both of which splitExecLine refuses.
    EXPECT_FALSE(menu.execute("[additem(\"a\\x\",x,,0)]"));
    EXPECT_FALSE(menu.execute("[additem(\"a %f\",x,,0)]"));

    // A group whose menu file cannot be written is refused.
    Homes blocked;
    std::filesystem::create_directories(blocked.homes.configHome);
    // A plain file named "menus" stands where a directory is needed, so applications-merged cannot
    // be created below it.
    std::ofstream(blocked.homes.configHome + "/menus") << "in the way";
    DesktopMenu refusing(blocked.homes);
    EXPECT_TRUE(refusing.reachable());
    EXPECT_FALSE(refusing.execute("[creategroup(zorvan)]"));
    // The group whose creation failed must not be remembered as existing.
    EXPECT_FALSE(refusing.execute("[showgroup(zorvan,2)]"));
}

TEST(DesktopMenu, NoDesktopWithoutUsableHomes) {
    Homes h;
    EXPECT_TRUE(DesktopMenu(h.homes).reachable());
    h.dir.writeText("file", "not a directory");
    EXPECT_FALSE(DesktopMenu({h.dir.file("file"), h.homes.configHome}).reachable());
    // A home below a plain file can never be created, unlike the homes in the first check, which
    // are just not there yet.
    EXPECT_FALSE(DesktopMenu({h.homes.dataHome, h.dir.file("file/config")}).reachable());
    EXPECT_FALSE(DesktopMenu({"", h.homes.configHome}).reachable());
}
