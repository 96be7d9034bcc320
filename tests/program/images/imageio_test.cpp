// Image records of form files: sizes, pieces, round trips, damage, cancels.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "image.h"
#include "image_helpers.h"
#include "scripted_messages.h"

using namespace zorvan;

using namespace testimg;

namespace {

// A read-write file for records.
struct RecordFile {
    // O_TRUNC empties an existing file, so a test can use the same name for each of its cases. The
    // struct owns the descriptor and closes it at the end of its scope; tests only lend out `fd`.
    explicit RecordFile(const std::string& path)
        : fd(::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600)) {}
    ~RecordFile() { ::close(fd); }
    void rewind() const { ::lseek(fd, 0, SEEK_SET); }
    long position() const { return ::lseek(fd, 0, SEEK_CUR); }
    // Writes at the current position and leaves the position behind the bytes, so successive calls
    // append. A failed ASSERT here ends only this function, not the test that called it.
    void put(const std::vector<std::uint8_t>& bytes) const {
        ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    std::vector<std::uint8_t> all() const {
        // Finding the size with SEEK_END moves the file position, so it is saved first and put
        // back at the end. pread itself doesn't move it. Tests can therefore look at the contents
        // in the middle of a sequence.
        const long at = position();
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(::lseek(fd, 0, SEEK_END)));
        ::pread(fd, bytes.data(), bytes.size(), 0);
        ::lseek(fd, at, SEEK_SET);
        return bytes;
    }
    int fd;
};

// The pointer refers to one static header that the next call overwrites, so use the result before
// asking for another.
const BitmapInfoHeader* header(int width, int height, int bits, std::uint32_t clrUsed = 0) {
    static BitmapInfoHeader h;
    h = {};
    h.biSize = 40;
    h.biWidth = width;
    h.biHeight = height;
    h.biBitCount = static_cast<std::uint16_t>(bits);
    h.biClrUsed = clrUsed;
    return &h;
}

} // namespace

TEST(DibSize, RecordSizesOfTheHeader) {
    Image image;
    EXPECT_EQ(image.dibSize(header(100, 50, 1)), 848);            // 40 + 8 + 16 x 50
    EXPECT_EQ(image.dibSize(header(3, 2, 24)), 64);               // 40 + 12 x 2
    // biClrUsed replaces the 256 entries of the depth: 20 * 4 = 80 bytes. Rows of 10 pixels are
    // padded to 12 bytes, 36 for three.
    EXPECT_EQ(image.dibSize(header(10, 3, 8, 20)), 40 + 80 + 36); // 20 colours
    EXPECT_EQ(image.dibSize(header(793, 1122, 1)), 40 + 8 + 100 * 1122);
    platform::ScriptedMessages boxes;
    // A missing header gives size 0 and an internal error box, not just a return code.
    EXPECT_EQ(image.dibSize(nullptr), 0);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.last().text, "interner Fehler in Modul IMAGEIO an Zeile 1");
}

TEST(DibRecord, A100000ByteDibIsWrittenIn25PiecesAndReadIn4) {
    TempDir dir;
    // 24 bits, 40 x 833: 40 + 120 x 833 = 100,000 bytes.
    auto dib = makeDib(40, 833, 24, 0);
    ASSERT_EQ(dib.size(), 100000u);
    // Clearing the field first shows that writeDib fills it in, both in the file and in the
    // image's own header.
    storeLe32(dib.data() + 20, 0); // the writer sets biSizeImage
    auto image = imageOf(dib);
    RecordFile file(dir.file("form.fpo"));
    // Four foreign bytes in front make sure that the record is written and read at the current
    // position, not at the start of the file.
    file.put({'t', 'e', 'x', 't'});
    RecordingProgress writing;
    ASSERT_EQ(image->writeDib(file.fd, writing), 0);
    // Two phases are set up: the first carries the text with a total of 0, the second, without a
    // text, the number of pieces. 100,000 / 4096 = 24.4, so 24 full pieces and a rest make 25.
    EXPECT_EQ(writing.setups, (std::vector<RecordingProgress::Phase>{{"Bitmap wird geschrieben", 0},
                                                                     {"(null)", 25}}));
    EXPECT_EQ(writing.steps, 25);
    EXPECT_EQ(BitmapInfoHeader::load(image->dibBytes()).biSizeImage, 99960u);
    const auto bytes = file.all();
    ASSERT_EQ(bytes.size(), 100004u);
    storeLe32(dib.data() + 20, 99960);
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 4, bytes.end()), dib);

    ::lseek(file.fd, 4, SEEK_SET);
    Image back;
    RecordingProgress reading;
    ASSERT_EQ(back.readDib(file.fd, reading), 0);
    EXPECT_EQ(reading.setups, (std::vector<RecordingProgress::Phase>{{"Bitmap wird gelesen", 4}}));
    EXPECT_EQ(reading.steps, 4);
    // Reading stops exactly behind the record, at 4 + 100,000, so that whatever follows it can be
    // read next.
    EXPECT_EQ(file.position(), 100004);
    EXPECT_EQ(std::vector<std::uint8_t>(back.dibBytes(), back.dibBytes() + back.dibByteCount()),
              dib);
}

TEST(DibRecord, SizesThatDoNotAddUpAreRefusedAtTheRecordStart) {
    TempDir dir;
    struct Case {
        const char* name;
        void (*damage)(std::vector<std::uint8_t>&);
    };
    // The undamaged DIB has 64 bytes: 40 of header and two rows of 12, so biSizeImage is 24. Each
    // case breaks one of these relations.
    const Case cases[] = {
        {"biSizeImage 0", [](std::vector<std::uint8_t>& d) { storeLe32(d.data() + 20, 0); }},
        {"rows disagree", [](std::vector<std::uint8_t>& d) { storeLe32(d.data() + 20, 99); }},
        {"biSize 12", [](std::vector<std::uint8_t>& d) { storeLe32(d.data(), 12); }},
        {"file too short", [](std::vector<std::uint8_t>& d) { d.resize(d.size() - 1); }},
        {"header cut", [](std::vector<std::uint8_t>& d) { d.resize(39); }},
        {"wrapping height",
         [](std::vector<std::uint8_t>& d) {
             // -1 rows: sizes only add up by wrapping around.
             storeLe32(d.data() + 8, 0xffffffffu);
             // The value is -12, that is 12 bytes times -1 rows, taken modulo 2^32. Height and
             // image size therefore agree in 32-bit arithmetic, and a check of that equality alone
             // would let the record pass.
             storeLe32(d.data() + 20, static_cast<std::uint32_t>(-12 - 40 + 40));
         }},
    };
    for (const Case& c : cases) {
        auto dib = makeDib(3, 2, 24, 0);
        c.damage(dib);
        RecordFile file(dir.file("form.fpo"));
        // Three bytes in front put the record start at 3, so a return to it can be told from a
        // plain rewind to 0.
        file.put({1, 2, 3});
        file.put(dib);
        ::lseek(file.fd, 3, SEEK_SET);
        platform::ScriptedMessages boxes;
        Image image;
        SilentProgress meter;
        EXPECT_EQ(image.readDib(file.fd, meter), -1) << c.name;
        EXPECT_EQ(image.complete(), 0) << c.name;
        EXPECT_TRUE(boxes.shown().empty()) << c.name;
        // Where a whole header was there to read, the position must be back at the record start.
        // For the header of 39 bytes the position is left open.
        if (dib.size() >= 40) {
            EXPECT_EQ(file.position(), 3) << c.name;
        }
    }
}

TEST(DibRecord, CancelLeavesNoDibAndFileZeroDoesNothing) {
    TempDir dir;
    auto dib = makeDib(40, 833, 24, 0);
    RecordFile file(dir.file("form.fpo"));
    file.put(dib);
    file.rewind();
    Image image;
    // Cancels at the second of the four pieces. The return value 1 tells a cancel from damage,
    // which is -1, and the part already read is not kept.
    RecordingProgress meter(2);
    EXPECT_EQ(image.readDib(file.fd, meter), 1);
    EXPECT_EQ(image.complete(), 0);

    SilentProgress silent;
    // Descriptor 0 stands for no file here: reading and writing both return 0 without doing
    // anything.
    EXPECT_EQ(image.readDib(0, silent), 0);
    EXPECT_EQ(imageOf(dib)->writeDib(0, silent), 0);
    EXPECT_EQ(Image().writeDib(file.fd, silent), 0); // no DIB: nothing written
}

TEST(DdbRecord, WithoutPaletteStartsWithEightZerosAndReadsBackTheSamePicture) {
    TempDir dir;
    auto image = imageOf(makeDib(37, 23, 24, 0));
    const Device screen;
    SilentProgress meter;
    // The integer divisions give 1190 x 1683, and 1190 * 96 / 1440 = 79 and 1683 * 96 / 1440 = 112
    // pixels, both rounded down.
    ASSERT_EQ(image->mkMemHdc(screen, 11906 / 10, 16838 / 10, meter), 0);
    RecordFile file(dir.file("form.fsa"));
    RecordingProgress writing;
    ASSERT_EQ(image->writeDdb(file.fd, writing), 0);
    const auto bytes = file.all();
    const DeviceBitmap& bitmap = *image->getBitmap();
    // The record is an empty palette part of 8 bytes, the 14-byte bitmap description and then the
    // pixels.
    ASSERT_EQ(bytes.size(), 8 + 14 + bitmap.bits.size());
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 8),
              std::vector<std::uint8_t>(8, 0));
    const BitmapDesc desc = BitmapDesc::load(bytes.data() + 8);
    EXPECT_EQ(desc.bmWidth, 79);
    EXPECT_EQ(desc.bmHeight, 112);
    EXPECT_EQ(desc.bmWidthBytes, 79 * 4);
    EXPECT_EQ(desc.bmPlanes, 1);
    EXPECT_EQ(desc.bmBitsPixel, 32);
    EXPECT_EQ(writing.setups.front().text, "Bitmap wird geschrieben");

    file.rewind();
    Image back;
    RecordingProgress reading;
    ASSERT_EQ(back.readDdb(file.fd, reading), 0);
    EXPECT_EQ(reading.setups.front(), (RecordingProgress::Phase{"Bitmap wird gelesen", 0}));
    // 79 * 4 * 112 = 35392 bytes, and 35392 / 32767 + 1 = 2 pieces.
    EXPECT_EQ(reading.setups.back().total, bitmap.bits.size() / 32767 + 1);
    EXPECT_EQ(back.ddbOnly(), 1);
    EXPECT_EQ(back.getHpal(), nullptr);
    EXPECT_EQ(back.getBitmap()->bits, bitmap.bits);
    // An image read this way has no DIB to adapt, so the form of mkMemHdc without a size selects
    // the stored bitmap as it is.
    ASSERT_EQ(back.mkMemHdc(screen), 0);
    EXPECT_EQ(back.getHdc()->bitmap(), back.getBitmap());
}

TEST(DdbRecord, SixteenPaletteEntriesMakeA72BytePalettePart) {
    TempDir dir;
    const Device paletteScreen(96, 96, RC_PALETTE);
    auto image = imageOf(makeDib(16, 4, 4, 16));
    SilentProgress meter;
    ASSERT_EQ(image->mkMemHdc(paletteScreen, 240, 60, meter), 0);
    RecordFile file(dir.file("form.fsa"));
    ASSERT_EQ(image->writeDdb(file.fd, meter), 0);
    const auto bytes = file.all();
    // The palette part is 2 bytes of version, 2 of entry count, 16 * 4 = 64 of entries and 4 zero
    // bytes, 72 in all. The bitmap description therefore starts at 72 instead of 8.
    EXPECT_EQ(loadLe16(bytes.data()), 0x0300);
    EXPECT_EQ(loadLe16(bytes.data() + 2), 16);
    EXPECT_EQ(loadLe32(bytes.data() + 68), 0u);
    const BitmapDesc desc = BitmapDesc::load(bytes.data() + 72);
    EXPECT_EQ(desc.bmBitsPixel, 8);
    EXPECT_EQ(bytes.size(), 72 + 14 + desc.bitsSize());

    file.rewind();
    Image back;
    ASSERT_EQ(back.readDdb(file.fd, meter), 0);
    ASSERT_NE(back.getHpal(), nullptr);
    EXPECT_EQ(back.getHpal()->entries, image->getHpal()->entries);
    EXPECT_EQ(back.getBitmap()->bits, image->getBitmap()->bits);
    ASSERT_EQ(back.mkMemHdc(paletteScreen), 0);
    // The simple form selects the palette only while it builds the context.
    EXPECT_EQ(back.getHdc()->palette(), nullptr);
}

TEST(DdbRecord, DamageAndCancelLeaveTheImageAsItWas) {
    TempDir dir;
    auto image = imageOf(makeDib(37, 23, 24, 0));
    SilentProgress meter;
    ASSERT_EQ(image->mkMemHdc(Device(), 1440, 1440, meter), 0);
    RecordFile file(dir.file("form.fsa"));
    ASSERT_EQ(image->writeDdb(file.fd, meter), 0);
    const auto record = file.all();

    { // cut short
        RecordFile cut(dir.file("cut.fsa"));
        cut.put(std::vector<std::uint8_t>(record.begin(), record.end() - 1));
        cut.rewind();
        Image back;
        EXPECT_EQ(back.readDdb(cut.fd, meter), -1);
        EXPECT_EQ(back.getBitmap(), nullptr);
    }
    { // a layout no display here has: internal error
        auto twoPlanes = record;
        // 8 bytes of empty palette part, then offset 8 of the description, the number of planes.
        twoPlanes[8 + 8] = 2;
        // The length is made to fit the changed description, so that the record is refused for its
        // layout and not for being too short.
        twoPlanes.resize(8 + 14 + BitmapDesc::load(twoPlanes.data() + 8).bitsSize());
        RecordFile odd(dir.file("odd.fsa"));
        odd.put(twoPlanes);
        odd.rewind();
        platform::ScriptedMessages boxes;
        Image back;
        EXPECT_EQ(back.readDdb(odd.fd, meter), -1);
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.last().text, "interner Fehler in Modul IMAGEIO an Zeile 6");
    }
    { // cancel while reading
        file.rewind();
        Image back;
        RecordingProgress cancelling(1);
        EXPECT_EQ(back.readDdb(file.fd, cancelling), 1);
        EXPECT_EQ(back.getBitmap(), nullptr);
    }
    { // cancel while writing counts as failure
        RecordFile again(dir.file("again.fsa"));
        RecordingProgress cancelling(1);
        // A cancelled read returns 1, but a cancelled writeDdb returns -1, although writeHuge
        // itself reports a cancel as 1.
        EXPECT_EQ(image->writeDdb(again.fd, cancelling), -1);
    }
    EXPECT_EQ(Image().readDdb(0, meter), 0);
    EXPECT_EQ(image->writeDdb(0, meter), 0);
}

TEST(WriteHuge, PiecesOf4096AndShortWrites) {
    std::vector<std::uint8_t> block(10000, 7);
    TempDir dir;
    RecordFile file(dir.file("out"));
    RecordingProgress meter;
    EXPECT_EQ(Image::writeHuge(file.fd, block.data(), 10000, meter), 0);
    // 10000 bytes make pieces of 4096, 4096 and 1808, with one step for each.
    EXPECT_EQ(meter.setups, (std::vector<RecordingProgress::Phase>{{"(null)", 3}}));
    EXPECT_EQ(meter.steps, 3);
    RecordingProgress cancelling(2);
    EXPECT_EQ(Image::writeHuge(file.fd, block.data(), 10000, cancelling), 1);
    // On Linux each write to /dev/full fails for lack of space, which gives -1 in contrast to the
    // 1 of a cancel. Where the device can't be opened, this part is skipped.
    const int full = ::open("/dev/full", O_WRONLY);
    if (full >= 0) {
        SilentProgress silent;
        EXPECT_EQ(Image::writeHuge(full, block.data(), 10000, silent), -1);
        ::close(full);
    }
}
