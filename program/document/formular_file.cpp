// The form file: a 164-byte header area (page count, length of the text part,
// display description, printer setup), the text part with the page headers
// and field declarations, and one image record per page with an image (byte
// layout in docs/form-file.md).
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "ansi_text.h"
#include "compressed_pictures.h"
#include "fieldsto.h"
#include "file_access.h"
#include "form_names.h"
#include "formular.h"
#include "formular_compressed.h"
#include "image.h"
#include "image_memory.h"
#include "rawfile.h"
#include "safe_file.h"
#include "string_ids.h"
#include "stringtable.h"
#include "tokenize.h"
#include "util.h"

namespace zorvan {

namespace {

constexpr std::size_t kHeaderArea = 164;

// Closes a file opened for reading when the read ends.
class ReadFile {
public:
    // Only a plain file can hold a form; a directory, a device or a pipe
    // counts as a file that cannot be opened.
    explicit ReadFile(const std::string& path) : fd_(platform::openRegularFile(path.c_str())) {}
    ~ReadFile() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    ReadFile(const ReadFile&) = delete;
    ReadFile& operator=(const ReadFile&) = delete;
    int handle() const { return fd_; }

private:
    int fd_ = -1;
};

// Starts a save to `path` beside the file that is there; false (the message
// with the system's reason shown) when none can be made or the file there may
// not be written.
bool startSave(platform::SafeFile& file, const std::string& path) {
    const int error = startSaveError(file, path);
    if (error != 0) {
        printError(kMsgCannotSaveFile, platform::hostNameForText(path),
                   platform::systemErrorText(error));
        return false;
    }
    return true;
}

int writeFieldDecl(Field* field, QWidget*, void* data) {
    return fieldWriteDecl(field, *static_cast<const int*>(data)) != 0 ? -1 : 0;
}

bool writeText(int file, const char* text, std::size_t length) {
    return writeBytes(file, text, length) == length;
}

// The text part: page headers, "Fields" lines and declarations. False when a
// write failed. The meter steps cannot cancel it.
bool writeTextPart(Formular& form, int file, Progress& meter) {
    for (int i = 0; i < form.pageCount; ++i) {
        if (form.pages[i].writeHeader(file) != 0)
            return false;
        char line[32];
        const int length =
            std::snprintf(line, sizeof line, "Fields %d\n", countField(form.store(i)));
        if (!writeText(file, line, static_cast<std::size_t>(length)))
            return false;
        int handle = file;
        if (mapToAllField(form.store(i), nullptr, writeFieldDecl, nullptr, &handle) != 0)
            return false;
        meter.step();
    }
    return writeFormNames(form, file, filePosition(file) - kHeaderArea);
}

// The header area for a text part of `textLength` bytes: the two lines, the
// printer setup block right behind them, zeros up to byte 164.
bool writeHeaderArea(const Formular& form, int file, long textLength, const std::string& display) {
    char area[kHeaderArea] = {};
    const int lines = std::snprintf(area, kHeaderArea, "Pages %d Header %ld\n%s\n",
                                    static_cast<int>(form.pageCount), textLength, display.c_str());
    if (lines < 0 || static_cast<std::size_t>(lines) + platform::kDevModeSize > kHeaderArea)
        return false;
    if (!(form.flags & Formular::noPrinterSetup)) {
        const auto block = form.devMode.toBytes();
        std::memcpy(area + lines, block.data(), block.size());
    }
    return writeBytes(file, area, kHeaderArea) == kHeaderArea;
}

int writeForm(Formular& form, platform::SafeFile& file, const std::string& display,
              Progress& meter) {
    const int handle = file.handle();
    bool written = seekTo(handle, kHeaderArea) && writeTextPart(form, handle, meter);
    const std::int64_t textEnd = written ? filePosition(handle) : -1;
    written = written && textEnd >= static_cast<std::int64_t>(kHeaderArea) && seekTo(handle, 0) &&
              writeHeaderArea(form, handle, static_cast<long>(textEnd - kHeaderArea), display) &&
              seekTo(handle, textEnd);
    const int portable = isPortableName(form.fname);
    const bool compressed = isCompressedName(form.fname);
    if (compressed)
        written = written && writeCompressedImages(form, handle, meter) == 0;
    for (int i = 0; written && !compressed && i < form.pageCount; ++i) {
        written = form.pages[i].writeImage(handle, portable, meter) == 0;
        // Page images are megabytes: the disk writes one while the next is
        // handed over.
        file.startWriteOut();
    }
    // Only a completely written and flushed file takes the old one's place.
    if (!written || !file.commit()) {
        file.abandon();
        printError(kMsgCannotWriteFile, platform::hostNameForText(form.fname));
        return -1;
    }
    return 0;
}

// Reading the header area.

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

struct HeaderCursor {
    const char* at;
    const char* end;

    void skipBlanks() {
        while (at < end && isBlank(*at))
            ++at;
    }
    bool word(const char* expected) {
        skipBlanks();
        const std::size_t length = std::strlen(expected);
        if (static_cast<std::size_t>(end - at) < length || std::memcmp(at, expected, length) != 0)
            return false;
        at += length;
        return true;
    }
    // A decimal number with an optional sign; values beyond the limit stay
    // at it, so a long run of digits cannot overflow.
    bool number(long& value) {
        skipBlanks();
        bool negative = false;
        if (at < end && (*at == '-' || *at == '+'))
            negative = *at++ == '-';
        if (at == end || *at < '0' || *at > '9')
            return false;
        constexpr long kLimit = 1L << 40;
        value = 0;
        for (; at < end && *at >= '0' && *at <= '9'; ++at)
            value = value < kLimit ? value * 10 + (*at - '0') : kLimit;
        if (negative)
            value = -value;
        return true;
    }
};

struct HeaderArea {
    long pages = 0;
    long textLength = 0;
    std::string display;   // line 2, up to a zero byte in it
    std::size_t block = 0; // where the printer setup block begins
};

// Line 1's numbers: false when "Pages" or "Header" or a number is missing.
bool parseFirstLine(const char* area, HeaderArea& header) {
    // The line is text: a zero byte ends it.
    const char* end = static_cast<const char*>(std::memchr(area, '\0', kHeaderArea));
    HeaderCursor cursor{area, end ? end : area + kHeaderArea};
    return cursor.word("Pages") && cursor.number(header.pages) && cursor.word("Header") &&
           cursor.number(header.textLength);
}

// Line 2 and the place of the printer setup block: false when there are not
// two line feeds or the block does not lie within the header area.
bool findSecondLine(const char* area, HeaderArea& header) {
    const char* first = static_cast<const char*>(std::memchr(area, '\n', kHeaderArea));
    if (!first)
        return false;
    const char* second = static_cast<const char*>(
        std::memchr(first + 1, '\n', static_cast<std::size_t>(area + kHeaderArea - first - 1)));
    if (!second)
        return false;
    header.display.assign(first + 1, second);
    header.display.resize(std::strlen(header.display.c_str()));
    header.block = static_cast<std::size_t>(second + 1 - area);
    return header.block + platform::kDevModeSize <= kHeaderArea;
}

int damaged(const Formular& form) {
    printError(kMsgFileDamaged, platform::hostNameForText(form.fname));
    return -1;
}

// After a bad text part no page of the form keeps an image or a record mark.
int damagedText(Formular& form) {
    for (int i = 0; i < form.pageCount; ++i)
        form.pages[i].setImage(nullptr);
    return damaged(form);
}

// The fields of one page: its "Fields" line and declarations, each with its
// window, put hidden into the page's store. -1 on damage (message shown),
// -2 when a window could not be made (its maker reported).
int readPageFields(Formular& form, int index, Tokenizer& tok, FieldWindowMaker& windows,
                   Progress& meter) {
    const char* word = tok.get();
    std::int16_t count = 0;
    if (!word || std::strcmp(word, "Fields") != 0 || tok.getNumber(count) != 0 || count < 0)
        return -1;
    meter.setup(loadString(kMsgReadingFields).c_str(), static_cast<unsigned short>(count));
    const unsigned store = form.store(index);
    resetFieldStore(store);
    for (int n = 0; n < count; ++n) {
        Field* field = readField(tok);
        if (!field)
            return -1;
        QWidget* window = nullptr;
        if (windows.make(field, window) != 0) {
            fieldDestroy(field);
            return -2;
        }
        // A page holds 132 fields; a file that declares more was not made by
        // this program and is refused like any other damage.
        if (!putField(store, window, field, 1)) {
            fieldDestroy(field);
            return -1;
        }
        meter.step();
    }
    return 0;
}

// The text part from the current position; 0, or -1 after the message.
int readTextPart(Formular& form, int file, long length, FieldWindowMaker& windows,
                 Progress& meter) {
    if (length < 0 || length > Tokenizer::maxText)
        return damagedText(form);
    Tokenizer tok(file, static_cast<int>(length));
    if (!tok.valid())
        return damagedText(form);
    for (int i = 0; i < form.pageCount; ++i) {
        if (form.pages[i].readHeader(tok) != 0)
            return damagedText(form);
        const int fields = readPageFields(form, i, tok, windows, meter);
        if (fields == -2) {
            for (int j = 0; j < form.pageCount; ++j)
                form.pages[j].setImage(nullptr);
            return -1;
        }
        if (fields != 0)
            return damagedText(form);
    }
    readFormNames(form, tok);
    return 0;
}

// The image records, page by page. A page whose record fails, and every
// later page with a record, is left without image; the read still succeeds.
// The number of pages so left.
unsigned short readImages(Formular& form, int file, int portable, const Device& device,
                          Progress& meter) {
    bool failed = false;
    unsigned short lost = 0;
    for (int i = 0; i < form.pageCount; ++i) {
        Page& page = form.pages[i];
        if (!page.hasImageMark())
            continue;
        if (failed) {
            page.newImage(nullptr);
            ++lost;
            continue;
        }
        auto* image = new (std::nothrow) Image;
        if (!image) {
            page.newImage(nullptr);
            failed = true;
            ++lost;
            continue;
        }
        int result = portable ? image->readDib(file, meter) : image->readDdb(file, meter);
        if (result == -1)
            printError(kMsgFileDamaged, platform::hostNameForText(form.fname));
        if (result == 0)
            result = portable ? image->mkMemHdc(device, form.getWidth(i), form.getHeight(i), meter)
                              : image->mkMemHdc(device);
        if (result != 0) {
            delete image;
            page.newImage(nullptr);
            failed = true;
            ++lost;
            continue;
        }
        page.newImage(image);
    }
    return lost;
}

int readForm(Formular& form, int file, FieldWindowMaker& windows, const Device& screen,
             const std::string& display, Progress& meter) {
    // The pages' old images go while the text part is read; their memory
    // serves the new ones.
    KeepImageMemory keep;
    form.picturesLost = 0;
    // A compressed file holds the portable file's pictures: read on any display.
    const bool compressed = isCompressedName(form.fname);
    const int portable = isPortableName(form.fname) || compressed;
    char area[kHeaderArea];
    if (readBytes(file, area, kHeaderArea) != kHeaderArea)
        return damaged(form);
    HeaderArea header;
    if (!parseFirstLine(area, header) || header.pages < 0 || header.pages > Formular::maxPages)
        return damaged(form);
    form.pageCount = static_cast<unsigned short>(header.pages);
    if (!findSecondLine(area, header))
        return damaged(form);
    if (area[header.block] != '\0') {
        form.devMode =
            platform::DevMode::fromBytes(std::span<const std::uint8_t, platform::kDevModeSize>(
                reinterpret_cast<const std::uint8_t*>(area + header.block),
                platform::kDevModeSize));
        form.flags &= static_cast<std::uint8_t>(~Formular::noPrinterSetup);
    } else {
        form.flags |= Formular::noPrinterSetup;
    }
    if (!portable && header.display != display) {
        printError(kMsgWrongDisplayFormat, header.display, display);
        return -1;
    }

    if (!seekTo(file, kHeaderArea))
        return damagedText(form);
    if (readTextPart(form, file, header.textLength, windows, meter) != 0)
        return -1;
    meter.step();
    form.picturesLost = compressed ? readCompressedImages(form, file, screen, meter)
                                   : readImages(form, file, portable, screen, meter);
    return 0;
}

} // namespace

int startSaveError(platform::SafeFile& file, const std::string& path) {
    if (path.empty())
        return ENOENT;
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && !writeableFile(path.c_str()))
        return EACCES;
    if (!file.open(path))
        return errno != 0 ? errno : EIO;
    return 0;
}

int isPortableName(const std::string& name) {
    const auto dot = name.rfind('.');
    if (dot == std::string::npos)
        return 0;
    const std::string extension = name.substr(dot);
    static constexpr char kPortable[] = ".FPO";
    if (extension.size() != 4)
        return 0;
    for (std::size_t i = 0; i < 4; ++i) {
        const char c = extension[i];
        const char upper = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        if (upper != kPortable[i])
            return 0;
    }
    return 1;
}

int Formular::write(const std::string& display, Progress& meter) {
    // A picture held only as this display's bitmap has nothing a portable
    // file could hold: the page would announce a record that never follows.
    if ((isPortableName(fname) || isCompressedName(fname)) && noDibsAvailable()) {
        printError(kMsgScreenBitmapsOnly, platform::hostNameForText(fname));
        return -1;
    }
    platform::SafeFile file;
    if (!startSave(file, fname))
        return -1;
    char caption[128];
    getMessage(caption, kMsgWritingFile, platform::hostNameForText(fname).c_str());
    meter.setup(caption, pageCount);
    return writeForm(*this, file, display, meter);
}

int Formular::read(FieldWindowMaker& windows, const Device& screen, const std::string& display,
                   Progress& meter) {
    ReadFile file(fname);
    if (file.handle() < 0) {
        printError(kMsgCannotOpenFile, platform::hostNameForText(fname));
        return -1;
    }
    char caption[128];
    getMessage(caption, kMsgReadingFile, platform::hostNameForText(fname).c_str());
    meter.setup(caption, 1);
    return readForm(*this, file.handle(), windows, screen, display, meter);
}

} // namespace zorvan
