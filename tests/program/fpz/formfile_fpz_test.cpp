// Compressed form files as the program reads and writes them: the portable
// file comes back byte for byte through them, the dialogs offer them, the
// batch run reads them, and damaged ones are read as far as they go, with
// their message.
#include <gtest/gtest.h>

#include <sstream>

#include "batch_options.h"
#include "batch_run.h"
#include "compressed_pictures.h"
#include "dialog_seam.h"
#include "form_fixture.h"
#include "formdia.h"
#include "formdia_files.h"
#include "picture_record.h"
#include "scripted_dialogs.h"
#include "settings.h"
#include "string_ids.h"
#include "stringtable.h"

using namespace zorvan;

namespace {

constexpr std::size_t kArea = 164;

class CompressedForm : public FormFixture {
protected:
    // Pages of every depth, and pages without picture between them.
    void everyDepth() {
        addField(0, 1440, 720, "abc");
        addField(2, 300, 300, "x");
        addImage(0, "im1.bmp");
        addImage(1, "im4.bmp");
        addImage(3, "im8.bmp");
        addImage(4, "im24.bmp");
        addImage(6, "netpbm1.bmp");
        theForm.page(5).setImageName("lost.bmp");
    }

    // Where the image part of a form file begins.
    static std::size_t imagePart(const std::string& file) {
        long pages = 0;
        long length = 0;
        EXPECT_EQ(std::sscanf(file.c_str(), "Pages %ld Header %ld", &pages, &length), 2);
        return kArea + static_cast<std::size_t>(length);
    }

    int pagesWithPicture() {
        int count = 0;
        for (int i = 0; i < Formular::maxPages; ++i)
            count += theForm.page(i)() != nullptr ? 1 : 0;
        return count;
    }

    std::string message(unsigned short id, std::initializer_list<platform::FormatArg> args) {
        return platform::formatText(loadString(id, 255), args, 255);
    }
};

std::uint32_t le32(const std::string& bytes, std::size_t at) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data() + at);
    return loadLe32(p);
}

} // namespace

TEST(CompressedName, OnlyTheLastExtensionFpzInAnyCase) {
    EXPECT_EQ(isCompressedName("/forms/a.fpz"), 1);
    EXPECT_EQ(isCompressedName("A.FPZ"), 1);
    EXPECT_EQ(isCompressedName("x.y.Fpz"), 1);
    EXPECT_EQ(isCompressedName("a.fpo"), 0);
    EXPECT_EQ(isCompressedName("a.fpz.bak"), 0);
    EXPECT_EQ(isCompressedName("fpz"), 0);
    EXPECT_EQ(isCompressedName("a.fpzx"), 0);
    EXPECT_EQ(isPortableName("a.fpz"), 0);
}

// .fpo -> .fpz -> .fpo gives the first file byte for byte: header area and
// text part are the portable file's, the records each picture's.
TEST_F(CompressedForm, PortableComesBackByteForByteThroughCompressed) {
    everyDepth();
    ASSERT_EQ(save(dir.file("a.fpo")), 0);
    theForm.clear();
    ASSERT_EQ(load(dir.file("a.fpo")), 0);
    ASSERT_EQ(save(dir.file("b.fpz")), 0);
    theForm.clear();
    ASSERT_EQ(load(dir.file("b.fpz")), 0);
    EXPECT_EQ(theForm.picturesLost, 0);
    EXPECT_EQ(pagesWithPicture(), 5);
    EXPECT_TRUE(boxes.shown().empty());
    ASSERT_EQ(save(dir.file("c.fpo")), 0);

    const std::string portable = readFile(dir.file("a.fpo"));
    const std::string compressed = readFile(dir.file("b.fpz"));
    EXPECT_EQ(readFile(dir.file("c.fpo")), portable);
    const std::size_t start = imagePart(portable);
    EXPECT_EQ(compressed.substr(0, start), portable.substr(0, start));
    // Records in page order: Group 4, Deflate three times, Group 4.
    std::string methods;
    for (std::size_t at = start; at < compressed.size();
         at += fpz::kRecordHead + le32(compressed, at + 8) + le32(compressed, at + 16)) {
        EXPECT_EQ(compressed.substr(at, 4), "FPZB");
        methods += static_cast<char>('0' + compressed[at + 4]);
    }
    EXPECT_EQ(methods, "12221");
}

// The example form, a scanned page of grey, survives it too, and takes a
// quarter of its portable size at most.
TEST_F(CompressedForm, TheExampleFormSurvives) {
    const std::string example = std::string(ZV_SOURCE_DIR) + "/examples/antrag.fpo";
    ASSERT_EQ(load(example), 0);
    ASSERT_EQ(save(dir.file("antrag.fpz")), 0);
    theForm.clear();
    ASSERT_EQ(load(dir.file("antrag.fpz")), 0);
    EXPECT_EQ(theForm.picturesLost, 0);
    ASSERT_EQ(save(dir.file("antrag.fpo")), 0);
    EXPECT_EQ(readFile(dir.file("antrag.fpo")), readFile(example));
    EXPECT_LT(readFile(dir.file("antrag.fpz")).size() * 4, readFile(example).size());
    // The window title shows the kind with the name.
    EXPECT_NE(theForm.getTitle(0, 0).find("antrag.fpo"), std::string::npos);
    theForm.setFname(dir.file("antrag.fpz"));
    EXPECT_NE(theForm.getTitle(0, 0).find("antrag.fpz"), std::string::npos);
}

// Pictures held only as screen bitmaps have nothing to compress: refused as
// for a portable file, and nothing is written.
TEST_F(CompressedForm, ScreenBitmapsAloneAreNotSavedCompressed) {
    everyDepth();
    ASSERT_EQ(save(dir.file("f.fsa")), 0);
    theForm.clear();
    ASSERT_EQ(load(dir.file("f.fsa")), 0);
    ASSERT_EQ(save(dir.file("f.fpz")), -1);
    EXPECT_EQ(boxes.last().text, message(kMsgScreenBitmapsOnly, {dir.file("f.fpz")}));
    EXPECT_FALSE(std::filesystem::exists(dir.file("f.fpz")));
}

// Damaged compressed files: each read as far as its records can be found,
// with its message; a picture that does not decode costs its page alone.
TEST_F(CompressedForm, DamagedFilesAreReadAsFarAsTheyGoWithTheirMessage) {
    everyDepth();
    ASSERT_EQ(save(dir.file("good.fpz")), 0);
    const std::string good = readFile(dir.file("good.fpz"));
    const std::size_t first = imagePart(good);
    const std::size_t second =
        first + fpz::kRecordHead + le32(good, first + 8) + le32(good, first + 16);
    using Change = std::function<void(std::string&)>;
    const std::string name = "f.fpz";
    const std::string path = dir.file(name);
    const std::string damaged = message(kMsgFileDamaged, {path});
    const struct {
        const char* what;
        Change change;
        int result;
        int pictures; // of five
        std::string text;
    } cases[] = {
        {"cut in the header area", [](std::string& f) { f.resize(100); }, -1, 0, damaged},
        {"cut in the text part", [&](std::string& f) { f.resize(first - 10); }, -1, 0, damaged},
        {"cut in the second record", [&](std::string& f) { f.resize(second + 30); }, 0, 1, damaged},
        {"cut in the last record's stream", [](std::string& f) { f.pop_back(); }, 0, 4, damaged},
        {"the second stream claimed longer than the file",
         [&](std::string& f) { f[second + 19] = 0x7F; }, 0, 1, damaged},
        {"the second record's rows claimed twice as long",
         [&](std::string& f) { f[second + 15] = 0x10; }, 0, 1, damaged},
        {"the second record's tag broken", [&](std::string& f) { f[second] = 'X'; }, 0, 1, damaged},
        {"the second picture's Deflate stream broken",
         [&](std::string& f) {
             // Behind the table of one band: the first byte of its Deflate stream.
             f[second + fpz::kRecordHead + le32(f, second + 8) + 4] |= 0x06;
         },
         0, 4, message(kMsgPictureNotDecoded, {path, 2})},
        {"the first picture's Group 4 stream zeroed",
         [&](std::string& f) {
             std::fill(f.begin() + static_cast<long>(first + fpz::kRecordHead + 48),
                       f.begin() + static_cast<long>(second), '\0');
         },
         0, 4, message(kMsgPictureNotDecoded, {path, 1})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string file = good;
        c.change(file);
        {
            std::ofstream out(path, std::ios::binary);
            out << file;
        }
        theForm.clear();
        boxes.clear();
        EXPECT_EQ(load(path), c.result);
        EXPECT_EQ(pagesWithPicture(), c.pictures);
        if (c.text.empty()) {
            EXPECT_TRUE(boxes.shown().empty());
        } else {
            ASSERT_EQ(boxes.shown().size(), 1u);
            EXPECT_EQ(boxes.last().text, c.text);
        }
        if (c.result == 0) {
            EXPECT_EQ(theForm.picturesLost, 5 - c.pictures);
        }
    }
}

// The save dialog offers the compressed kind third, after the two of old,
// which stay first and the default; chosen, it gives the name its extension.
TEST_F(CompressedForm, TheSaveDialogOffersItThird) {
    platform::ScriptedDialogs dialogs;
    addImage(0, "im8.bmp");
    settings().theOption = dir.file("");
    theForm.fname.clear();
    dialogs.choosePath(dir.file("NEU"), 3);
    ASSERT_EQ(saveDialog(theForm, &pageArea), 1);
    const platform::OpenFileName& shown = dialogs.last().file;
    ASSERT_EQ(shown.filters.size(), 3u);
    EXPECT_EQ(shown.filters[0].pattern, "*.fsa");
    EXPECT_EQ(shown.filters[1].pattern, "*.fpo");
    EXPECT_EQ(shown.filters[2].description, "komprimiert (*.fpz)");
    EXPECT_EQ(shown.filters[2].pattern, "*.fpz");
    EXPECT_EQ(shown.filterIndex, 1u);
    EXPECT_EQ(theForm.fname, dir.file("NEU.fpz"));

    // A form of that name opens the dialog on the third kind.
    dialogs.choosePath(dir.file("NEU.fpz"), 3);
    ASSERT_EQ(saveDialog(theForm, &pageArea), 1);
    EXPECT_EQ(dialogs.last().file.filterIndex, 3u);
    ASSERT_EQ(openDialog(theForm, &pageArea), 0);
    EXPECT_EQ(dialogs.last().file.filters.size(), 3u);
}

// The batch run takes a compressed form where it takes a portable one.
TEST_F(CompressedForm, TheBatchRunReadsIt) {
    addField(0, 1440, 1440, "abc");
    addImage(0, "im24.bmp");
    ASSERT_EQ(save(dir.file("f.fpz")), 0);
    theForm.clear();
    const auto options = parseBatchOptions({"--fields", dir.file("f.fpz")});
    ASSERT_TRUE(std::holds_alternative<BatchOptions>(options));
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(runBatch(std::get<BatchOptions>(options), out, err), 0);
    EXPECT_EQ(err.str(), "");
    EXPECT_NE(out.str().find("S1F1\t1\t1\t25,4\t25,4"), std::string::npos);
}
