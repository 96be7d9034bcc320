/*
 * Saves forms to files in both variants, reads them back and compares the bytes, the form and the
 * message boxes. A file is a header area of fixed size, then a text part with the pages and their
 * fields, then the image records, and reading takes them in that order. How far a read gets before
 * it fails therefore decides what the form still holds afterwards. The tests work on one global
 * form, whose file name selects the variant: .fpo is portable, while .fsa can be read only under
 * the display it was written under. Hand-built files supply damage that saving would not produce.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "ansi_text.h"
#include "display_description.h"
#include "file_access.h"
#include "form_fixture.h"
#include "formular_windows.h"
#include "host_names.h"
#include "string_ids.h"
#include "stringtable.h"

using namespace zorvan;

namespace {

using FormFile = FormFixture;

// Size of the header area: the line with the counts, the line with the display, the printer setup
// block, and zeros up to the end. The text part starts at this offset whatever the lines contain.
constexpr std::size_t kArea = 164;

// The length of the text part that line 1 of `file` states.
long headerLength(const std::string& file) {
    long pages = 0;
    long length = 0;
    EXPECT_EQ(std::sscanf(file.c_str(), "Pages %ld Header %ld", &pages, &length), 2);
    return length;
}

std::string messageText(unsigned short id, std::initializer_list<platform::FormatArg> args) {
    return platform::formatText(loadString(id, 255), args, 255);
}

TEST(PortableName, OnlyTheLastExtensionFpoInAnyCase) {
    EXPECT_EQ(isPortableName("/forms/a.fpo"), 1);
    EXPECT_EQ(isPortableName("A.FPO"), 1);
    EXPECT_EQ(isPortableName("x.y.Fpo"), 1);
    EXPECT_EQ(isPortableName("a.fsa"), 0);
    EXPECT_EQ(isPortableName("a.fpo.bak"), 0);
    EXPECT_EQ(isPortableName("fpo"), 0);
    EXPECT_EQ(isPortableName("a.fpox"), 0);
}

TEST(DisplayDescription, NamesPlatformDepthAndResolutionWithinSixtyThree) {
    EXPECT_EQ(platform::describeDisplay("xcb", 32, 96, 96), "xcb 32bpp 96x96dpi");
    // The name of 80 characters and the 15 of " 32bpp 96x96dpi" make 95, so the whole description
    // is cut at 63, here within the name.
    EXPECT_EQ(platform::describeDisplay(std::string(80, 'p'), 32, 96, 96).size(), 63u);
}

TEST_F(FormFile, SystemIniDecidesTheDescriptionWhenItHasTheKey) {
    EXPECT_EQ(platform::displayDescription(), "offscreen 32bpp 96x96dpi");
    // The entry replaces the whole description, depth and resolution included. Other tests use
    // this to act as a different display.
    writeSystemIni("vga.drv");
    EXPECT_EQ(platform::displayDescription(), "vga.drv");
}

TEST_F(FormFile, BothVariantsShareHeaderAndTextAndDifferInImages) {
    sampleForm();
    ASSERT_EQ(save(dir.file("f.fpo")), 0);
    ASSERT_EQ(save(dir.file("f.fsa")), 0);
    const std::string portable = readFile(dir.file("f.fpo"));
    const std::string dependent = readFile(dir.file("f.fsa"));
    const std::size_t textEnd = kArea + static_cast<std::size_t>(headerLength(portable));
    ASSERT_LT(textEnd, portable.size());
    EXPECT_EQ(portable.substr(0, textEnd), dependent.substr(0, textEnd));
    EXPECT_NE(portable.substr(textEnd), dependent.substr(textEnd));

    // The portable records are the two DIBs, byte for byte, in page order.
    const Image& first = *theForm.page(0)();
    const Image& second = *theForm.page(3)();
    const std::string dibs =
        std::string(reinterpret_cast<const char*>(first.dibBytes()), first.dibByteCount()) +
        std::string(reinterpret_cast<const char*>(second.dibBytes()), second.dibByteCount());
    EXPECT_EQ(portable.substr(textEnd), dibs);
}

// A form read from a system-dependent file holds its pictures as this
// screen's bitmaps alone. A portable file has no record for them: saving it
// so is refused with a word, before anything is written, and a file of that
// name stays as it was; the system-dependent variant can still be saved.
TEST_F(FormFile, PicturesHeldAsScreenBitmapsAloneAreNotSavedPortable) {
    sampleForm();
    ASSERT_EQ(save(dir.file("f.fsa")), 0);
    theForm.clear();
    ASSERT_EQ(load(dir.file("f.fsa")), 0);
    ASSERT_NE(theForm.page(3)(), nullptr);
    // Without this the test would show nothing: a page that still had its DIB could be saved
    // portable.
    ASSERT_TRUE(theForm.page(3)()->ddbOnly());
    dir.writeText("alt.fpo", "alt");
    for (const char* name : {"alt.fpo", "neu.FPO"}) {
        SCOPED_TRACE(name);
        boxes.clear();
        EXPECT_EQ(save(dir.file(name)), -1);
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.last().text, messageText(kMsgScreenBitmapsOnly, {dir.file(name)}));
        // rfind with position 0 can match only at the beginning, so this checks how the message
        // starts and leaves open what follows.
        EXPECT_EQ(boxes.last().text.rfind(dir.file(name) +
                                              ": Die Seitenbilder sind nur "
                                              "Bildschirm-Bitmaps.\nDas Formular kann "
                                              "nur systemabh\xe4ngig (*.fsa) gespeichert "
                                              "werden.",
                                          0),
                  0u);
    }
    EXPECT_EQ(readFile(dir.file("alt.fpo")), "alt");
    EXPECT_FALSE(std::filesystem::exists(dir.file("neu.FPO")));
    boxes.clear();
    EXPECT_EQ(save(dir.file("neu.fsa")), 0);
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(FormFile, HeaderAreaAndTextPartByteForByte) {
    // The field is written as top, left, bottom and right: 720 and 1440 as given here, then 1120
    // and 3440 for a height of 400 and a width of 2000. The colour 0x0000FF appears as 255.
    addField(1, 1440, 720, "abc", "Arial", 0x0000FF);
    theForm.page(1).setImageName("scan.bmp");
    theForm.page(2).paper = NamedParameter(Unit::inch, 850, 1100);
    ASSERT_EQ(save(dir.file("plain.fsa")), 0);
    const std::string file = readFile(dir.file("plain.fsa"));

    std::string text;
    for (int i = 0; i < 10; ++i) {
        if (i == 1)
            text += "scan.bmp 210 297 cm 0\nFields 1\n"
                    "Text 720 1440 1120 3440\nArial\n-12 0 0 0 400 0 0 0 0 0 0 0 0\n255 0\n";
        else if (i == 2)
            text += "*noimage* 850 1100 inch 0\nFields 0\n";
        else
            text += "*noimage* 210 297 cm 0\nFields 0\n";
    }
    const std::string lines =
        "Pages 10 Header " + std::to_string(text.size()) + "\noffscreen 32bpp 96x96dpi\n";
    std::string area = lines + std::string(kArea - lines.size(), '\0');
    // Without images the file ends right behind its text part, and reading
    // it (with the meter window this time) makes no images.
    EXPECT_EQ(file, area + text);
    // An image left from before the read must go, because the file has none for this page.
    theForm.page(4).setImage(new Image);
    ASSERT_EQ(read(theForm, &pageArea), 0);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(theForm.page(i)(), nullptr);
    EXPECT_EQ(countField(theForm.store(1)), 1);

    // A printer setup fills the 68 bytes behind line 2.
    theForm.flags = 0;
    theForm.devMode.setDeviceName("Laser");
    theForm.devMode.dmCopies = 2;
    ASSERT_EQ(write(theForm), 0);
    // The block overwrites as many zeros as it has bytes, so the area keeps its length and the
    // text part stays where it was.
    const auto block = theForm.devMode.toBytes();
    area.replace(lines.size(), block.size(),
                 std::string(reinterpret_cast<const char*>(block.data()), block.size()));
    EXPECT_EQ(readFile(dir.file("plain.fsa")), area + text);
}

TEST_F(FormFile, ReadingGivesBackTheFormAndWritingItGivesBackTheBytes) {
    for (const char* name : {"back.fpo", "back.fsa"}) {
        SCOPED_TRACE(name);
        theForm.clear();
        sampleForm();
        // Clearing the flags takes away noPrinterSetup. With that flag set the device name would
        // not be saved and could not come back.
        theForm.flags = 0;
        theForm.devMode.setDeviceName("Laser");
        ASSERT_EQ(save(dir.file(name)), 0);
        const std::string written = readFile(dir.file(name));

        theForm.clear();
        ASSERT_EQ(load(dir.file(name)), 0);
        EXPECT_TRUE(boxes.shown().empty());
        EXPECT_EQ(theForm.flags & Formular::noPrinterSetup, 0);
        EXPECT_EQ(theForm.devMode.deviceName(), "Laser");
        EXPECT_EQ(countField(theForm.store(0)), 2);
        EXPECT_EQ(countField(theForm.store(3)), 1);
        ASSERT_NE(theForm.page(0)(), nullptr);
        EXPECT_NE(theForm.page(0)()->getHdc(), nullptr);
        EXPECT_NE(theForm.page(3)(), nullptr);
        EXPECT_EQ(theForm.page(5)(), nullptr);
        // Page 6 has the name of an image but no image. The name must survive the round trip by
        // itself, without a record being expected for it.
        EXPECT_STREQ(theForm.page(5).getImageName(), "lost.bmp");

        // Saving under a new name leaves the first file alone, and equal bytes show that reading
        // lost nothing the file records.
        ASSERT_EQ(save(dir.file(std::string("again") + name)), 0);
        EXPECT_EQ(readFile(dir.file(std::string("again") + name)), written);
    }
}

TEST_F(FormFile, PageNamesNoImageAndFourteenCharacters) {
    const std::string text = "abcdefghijklmnopqrst 210 297 cm 0\nFields 0\n"
                             "*noimage* 100 200 inch 0\nFields 0\n";
    const std::string lines = "Pages 2 Header " + std::to_string(text.size()) + "\n\n";
    std::string file = lines + std::string(kArea - lines.size(), '\0') + text;
    // The old name must be cleared by "*noimage*", which is a marker and not itself taken as a
    // name.
    theForm.page(1).setImageName("old.bmp");
    ASSERT_EQ(load(dir.write("names.fpo", {file.begin(), file.end()})), 0);
    EXPECT_EQ(theForm.pageCount, 2);
    EXPECT_STREQ(theForm.page(0).getImageName(), "abcdefghijklmn");
    EXPECT_STREQ(theForm.page(1).getImageName(), "");
    EXPECT_EQ(theForm.page(1).paper.unit, Unit::inch);
    EXPECT_EQ(theForm.page(1).paper.height, 200);
}

TEST_F(FormFile, AnotherDisplayRefusesSystemDependentFilesOnly) {
    addField(0, 100, 100, "x");
    ASSERT_EQ(save(dir.file("screen.fsa")), 0);
    ASSERT_EQ(save(dir.file("screen.fpo")), 0);
    theForm.flags = 0;
    // The files were saved under the offscreen description; from here on the display describes
    // itself differently.
    writeSystemIni("svga256.drv");

    ASSERT_EQ(load(dir.file("screen.fsa")), -1);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.last().text,
              messageText(kMsgWrongDisplayFormat, {"offscreen 32bpp 96x96dpi", "svga256.drv"}));
    // The header is already taken; the fields are not.
    EXPECT_NE(theForm.flags & Formular::noPrinterSetup, 0);
    // The display is checked after the header area and before the text part. So the flag already
    // comes from the file, while the field from before the read is still there.
    EXPECT_EQ(countField(theForm.store(0)), 1);

    boxes.clear();
    EXPECT_EQ(load(dir.file("screen.fpo")), 0);
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(FormFile, CancelWhileImagesAreWrittenKeepsTheEarlierFile) {
    sampleForm();
    for (const char* name : {"keep.fpo", "keep.fsa"}) {
        SCOPED_TRACE(name);
        const std::string path = dir.file(name);
        ASSERT_EQ(save(path), 0);
        const std::string earlier = readFile(path);
        // With one more field a finished write would differ from the earlier file, so the
        // comparison below would notice it.
        addField(9, 10, 10, "new");

        theForm.setFname(path);
        // Cancelling at step 12 falls behind the text part, when part of the new contents has
        // already been produced.
        testimg::RecordingProgress cancelling(12); // 10 text steps, then the records
        boxes.clear();
        EXPECT_EQ(write(theForm, cancelling), -1);
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.last().text, messageText(kMsgCannotWriteFile, {path}));
        EXPECT_EQ(readFile(path), earlier);
        // Takes the extra field out again, so that the second variant starts from the same form as
        // the first.
        resetFieldStore(theForm.store(9));
    }
    // Nothing is left beside the files.
    int files = 0;
    // Counts whatever is in the directory, so a partly written file under some other name would be
    // noticed as well.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.file("")))
        ++files;
    EXPECT_EQ(files, 2);
}

TEST_F(FormFile, UnopenableFilesAreMessage22) {
    EXPECT_EQ(load(dir.file("missing.fpo")), -1);
    EXPECT_EQ(boxes.last().text, messageText(kMsgCannotOpenFile, {dir.file("missing.fpo")}));
    // A save names the system's reason.
    const std::string missing = platform::systemErrorText(ENOENT);
    EXPECT_EQ(save(dir.file("no/such/dir.fpo")), -1);
    EXPECT_EQ(boxes.last().text,
              messageText(kMsgCannotSaveFile, {dir.file("no/such/dir.fpo"), missing}));
    EXPECT_EQ(save(""), -1);
    EXPECT_EQ(boxes.last().text, messageText(kMsgCannotSaveFile, {"", missing}));
    EXPECT_EQ(save(dir.file("")), -1); // a directory
    // One box for each of the four failed calls, and no second one for the same failure.
    EXPECT_EQ(boxes.shown().size(), 4u);
}

TEST_F(FormFile, TheMeterAndTheBoxesNameTheFileInTheCodePage) {
    // The file keeps its host name; the texts have it in Windows-1252.
    for (const HostName& name : kHostNames) {
        SCOPED_TRACE(name.stem);
        const std::string host = std::string(name.stem) + ".fpo";
        // The expected text is converted from UTF-8 to Windows-1252, while the file is opened by
        // its unconverted host name. Mixing up the two would either miss the file or garble the
        // message.
        const std::string shown = *platform::utf8ToAnsi(std::string(name.shown) + ".fpo");
        theForm.clear();
        addField(0, 300, 300, "x");
        theForm.setFname(dir.file(host));
        testimg::RecordingProgress writing;
        ASSERT_EQ(write(theForm, writing), 0);
        ASSERT_TRUE(std::filesystem::exists(dir.file(host)));
        ASSERT_FALSE(writing.setups.empty());
        EXPECT_EQ(writing.setups.front().text, messageText(kMsgWritingFile, {dir.file(shown)}));

        theForm.clear();
        theForm.setFname(dir.file(host));
        testimg::RecordingProgress reading;
        ASSERT_EQ(read(theForm, &pageArea, reading), 0);
        ASSERT_FALSE(reading.setups.empty());
        EXPECT_EQ(reading.setups.front().text, messageText(kMsgReadingFile, {dir.file(shown)}));

        EXPECT_EQ(load(dir.file("fehlt " + host)), -1);
        EXPECT_EQ(boxes.last().text, messageText(kMsgCannotOpenFile, {dir.file("fehlt " + shown)}));
    }
}

// A file of a header area with `lines` and a text part `text`.
std::vector<std::uint8_t> formFile(const std::string& lines, const std::string& text,
                                   const std::string& records = {}) {
    // The comparison guards the subtraction: with lines longer than the area the unsigned result
    // would wrap around. Such lines are kept whole, and the text part then starts later.
    std::string file = lines + std::string(kArea > lines.size() ? kArea - lines.size() : 0, '\0');
    file.resize(std::max(file.size(), kArea));
    file += text + records;
    return {file.begin(), file.end()};
}

TEST_F(FormFile, DamagedFilesAreMessage23) {
    const std::string decl = "Text 0 0 100 100\nArial\n-12 0 0 0 400 0 0 0 0 0 0 0 0\n0 0\n";
    const std::string page = "*noimage* 210 297 cm 0\nFields 1\n" + decl;
    // States the true length of the text, so that a case built with it is wrong only in the point
    // it is about.
    auto header = [](const std::string& text, int pages = 1) {
        return "Pages " + std::to_string(pages) + " Header " + std::to_string(text.size()) + "\n\n";
    };
    std::string many = "*noimage* 210 297 cm 0\nFields 133\n";
    for (int i = 0; i < 133; ++i)
        many += decl;
    // Eleven pages, each well formed: nothing after the page count would
    // stop the read from filling an eleventh page, which the form lacks.
    std::string ten, eleven;
    // Ten copies go into one string and a single one into the other; joined below, they make
    // eleven pages.
    for (int i = 0; i < 11; ++i)
        (i < 10 ? ten : eleven) += page;
    eleven = ten + eleven;
    // In "one line feed" the second line has 150 characters behind the 18 of the first and so runs
    // past 164 without ending. In "block beyond the area" the lines take 18 + 100 + 1 = 119 bytes,
    // and the 68 of the printer setup would end at 187. The 133 declarations are each well formed;
    // their number alone is refused.
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"header short", {'P', 'a', 'g', 'e', 's'}},
        {"no Pages word", formFile("Seiten 1 Header 10\n\n", page)},
        {"one number", formFile("Pages 1\n\n", page)},
        {"eleven pages", formFile("Pages 11 Header 10\n\n", page)},
        {"eleven well-formed pages", formFile(header(eleven, 11), eleven)},
        {"negative pages", formFile("Pages -1 Header 10\n\n", page)},
        {"one line feed",
         formFile(std::string("Pages 1 Header 10\n") + std::string(150, 'x'), page)},
        {"block beyond the area",
         formFile("Pages 1 Header 10\n" + std::string(100, 'x') + "\n", page)},
        {"text part beyond the file", formFile("Pages 1 Header 900\n\n", page)},
        {"text part too long", formFile("Pages 1 Header 40000\n\n", page)},
        {"bad page header",
         formFile(header("x 210 297 mm 0\nFields 0\n"), "x 210 297 mm 0\nFields 0\n")},
        {"no Fields", formFile(header("x 210 297 cm 0\nFelder 0\n"), "x 210 297 cm 0\nFelder 0\n")},
        {"bad declaration",
         formFile(header(page.substr(0, page.size() - 4)), page.substr(0, page.size() - 4))},
        {"more pages than text", formFile(header(page, 2), page)},
        {"133 fields on a page", formFile(header(many), many)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        theForm.clear();
        // Each case starts with an image and a field in place, so that the damaged file meets a
        // form that is in use.
        addImage(0, "im1.bmp");
        addField(0, 10, 10, "old");
        boxes.clear();
        const std::string path = dir.write("damaged.fpo", c.bytes);
        EXPECT_EQ(load(path), -1);
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.last().text, messageText(kMsgFileDamaged, {path}));
    }
    // A bad text part leaves no page with an image.
    EXPECT_EQ(theForm.page(0)(), nullptr);

    // Ten such pages are a form.
    boxes.clear();
    // The same pages with a count of ten are accepted, so the eleven were refused for their number
    // and not for their contents.
    EXPECT_EQ(load(dir.write("ten.fpo", formFile(header(ten, 10), ten))), 0);
    EXPECT_EQ(theForm.pageCount, 10);
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(FormFile, ADamagedOrCancelledRecordEndsTheImagesButNotTheRead) {
    sampleForm();
    ASSERT_EQ(save(dir.file("rec.fpo")), 0);
    const std::string file = readFile(dir.file("rec.fpo"));
    const std::size_t textEnd = kArea + static_cast<std::size_t>(headerLength(file));
    // The first record is exactly the DIB of page 1, so the second, page 4's, begins right behind
    // it.
    const std::size_t secondRecord = textEnd + theForm.page(0)()->dibByteCount();

    // How many steps the whole read takes; the last belongs to page 4's image.
    theForm.clear();
    testimg::RecordingProgress counting;
    ASSERT_EQ(load(dir.file("rec.fpo")), 0);
    // load() has set the file name; this second read of the same file goes through a meter that
    // counts the steps. The total is where the cancelling turn stops below.
    ASSERT_EQ(read(theForm, &pageArea, counting), 0);

    for (const bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "cancel" : "damage");
        std::string bytes = file;
        if (!cancel)
            bytes[secondRecord + 20] = 0x55; // biSizeImage no longer adds up
        theForm.clear();
        boxes.clear();
        theForm.setFname(dir.write("rec2.fpo", {bytes.begin(), bytes.end()}));
        // Cancelling at the last step counted lets page 1's image through and stops page 4's,
        // which is the same place the damage hits in the other turn.
        testimg::RecordingProgress meter(cancel ? counting.steps : 0);
        // The text part was complete by then, so the read still succeeds: fields and finished
        // images stay, and the page whose record failed has no image.
        EXPECT_EQ(read(theForm, &pageArea, meter), 0);
        EXPECT_EQ(countField(theForm.store(3)), 1);
        EXPECT_NE(theForm.page(0)(), nullptr);
        EXPECT_EQ(theForm.page(3)(), nullptr);
        if (cancel) {
            EXPECT_TRUE(boxes.shown().empty());
        } else {
            // Damage is reported once, whereas a cancel is the user's own choice and brings up no
            // box.
            ASSERT_EQ(boxes.shown().size(), 1u);
            EXPECT_EQ(boxes.last().text, messageText(kMsgFileDamaged, {theForm.fname}));
        }
    }
}

} // namespace
