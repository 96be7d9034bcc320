// Walks an archive's member headers and extracts the members into the
// extraction directory (the current one unless a caller names another).
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

#include "ar.h"

namespace archive {

unsigned char header[HEADER_MAX + 1];
unsigned headersize;
unsigned headersum;
std::uint32_t compsize;
std::uint32_t origsize;
std::uint16_t file_crc;
unsigned char buffer[DICSIZ];
std::FILE* arcfile;
std::FILE* outfile;
std::uint32_t theTotalSize;

namespace {

constexpr int NAME_POSITION = 20;
// Method, sizes, time, attribute, level, name length; after the name the
// CRC, the system identifier and the size of the first extended header.
constexpr unsigned FIXED_HEADER_BYTES = 25;

// The directory members are extracted into; arExtractInto sets it for one
// extraction.
const char* theExtractDirectory = ".";
ExtractRules theRules;

const char* memberName() {
    return reinterpret_cast<const char*>(header + NAME_POSITION);
}

// The member being extracted goes to a new file in its directory; only a
// member that came out whole is renamed over its name. So a fatal error half
// way leaves no cut-off file, an earlier file of that name stays as it was,
// and a hard link at the name is replaced rather than written through.
struct MemberTarget {
    int dir = -1;          // the member's directory, opened below the current one
    std::string name;      // the member's last name component in `dir`
    std::string temporary; // the new file in `dir` while the member is written
};

MemberTarget target;

// Removes an unfinished member's new file.
void dropTarget() {
    if (target.dir < 0)
        return;
    if (!target.temporary.empty())
        ::unlinkat(target.dir, target.temporary.c_str(), 0);
    ::close(target.dir);
    target = MemberTarget{};
}

// Puts the finished member under its name; false when that fails.
bool commitTarget() {
    const bool done =
        ::renameat(target.dir, target.temporary.c_str(), target.dir, target.name.c_str()) == 0;
    if (done)
        target.temporary.clear();
    dropTarget();
    return done;
}

// Closes the archive (and a member file left open by a fatal error, removing
// it) however the walk ends.
struct OpenArchive {
    explicit OpenArchive(const char* archive) { getTheArchive(archive); }
    ~OpenArchive() {
        if (outfile && outfile != stdout)
            std::fclose(outfile);
        outfile = nullptr;
        dropTarget();
        if (arcfile)
            std::fclose(arcfile);
        arcfile = nullptr;
    }
    OpenArchive(const OpenArchive&) = delete;
    OpenArchive& operator=(const OpenArchive&) = delete;
};

// The directory of a member below the extraction directory, opened one
// component at a time without following a symbolic link; directories are
// not created. -1 on failure; `last` gets the name's last component.
int openMemberDirectory(const char* name, std::string& last) {
    int dir = ::open(theExtractDirectory, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    std::string_view rest(name);
    for (std::size_t slash = rest.find('/'); dir >= 0 && slash != std::string_view::npos;
         slash = rest.find('/')) {
        const std::string part(rest.substr(0, slash));
        rest.remove_prefix(slash + 1);
        if (part.empty() || part == ".")
            continue;
        const int sub =
            ::openat(dir, part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        ::close(dir);
        dir = sub;
    }
    last = rest;
    return dir;
}

// Whether the member may take the name `last` in `dir`: nothing is there, or
// a plain file this user may write. A symbolic link, a directory or a device
// there is left alone, as is a read-only file. `present` tells whether a file
// is there, `mode` its permissions.
bool mayReplace(int dir, const std::string& last, bool& present, mode_t& mode) {
    present = false;
    if (last.empty() || last == ".")
        return false;
    struct stat info {};
    if (::fstatat(dir, last.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT;
    if (!S_ISREG(info.st_mode) || ::faccessat(dir, last.c_str(), W_OK, AT_EACCESS) != 0)
        return false;
    present = true;
    mode = info.st_mode & 0777;
    return true;
}

// A new file for the member beside its name, below the extraction directory
// and never through a symbolic link. Null on failure, and when something of
// the member's name is there and the rules keep it (`kept` is then set).
std::FILE* openMemberFile(const char* name, bool& kept) {
    kept = false;
    if (!isSafeMemberName(name))
        return nullptr;
    std::string last;
    const int dir = openMemberDirectory(name, last);
    if (dir < 0)
        return nullptr;
    struct stat there {};
    if (theRules.keepExisting && !last.empty() &&
        ::fstatat(dir, last.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0) {
        ::close(dir);
        kept = true;
        return nullptr;
    }
    bool present = false;
    mode_t mode = 0;
    if (!mayReplace(dir, last, present, mode)) {
        ::close(dir);
        return nullptr;
    }
    int fd = -1;
    std::string temporary;
    for (unsigned attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temporary = ".tarvik-" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
        fd = ::openat(dir, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                      0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        ::close(dir);
        return nullptr;
    }
    target = MemberTarget{dir, last, temporary};
    // A file that is replaced keeps its permissions.
    if (present)
        ::fchmod(fd, mode);
    std::FILE* file = ::fdopen(fd, "wb");
    if (!file) {
        ::close(fd);
        dropTarget();
        return nullptr;
    }
    // Chunks are written whole; a stream buffer would only copy them again.
    std::setvbuf(file, nullptr, _IONBF, 0);
    return file;
}

void addSize() {
    theTotalSize += origsize;
}

} // namespace

bool isSafeMemberName(const char* name) {
    std::string_view rest(name);
    if (rest.empty() || rest.front() == '/' || rest.front() == '\\')
        return false;
    // Backslashes count as separators too: a name from a DOS archive that
    // climbs up must not pass just because this system spells paths with "/".
    while (!rest.empty()) {
        std::size_t end = rest.find_first_of("/\\");
        if (rest.substr(0, end) == "..")
            return false;
        if (end == std::string_view::npos)
            break;
        rest.remove_prefix(end + 1);
    }
    return true;
}

std::uint32_t get_from_header(int position, int width) {
    std::uint32_t value = 0;
    for (int k = width - 1; k >= 0; --k)
        value = (value << 8) | header[position + k];
    return value;
}

unsigned calc_headersum() {
    unsigned sum = 0;
    for (unsigned k = 0; k < headersize; ++k)
        sum += header[k];
    return sum & 0xFF;
}

bool read_header() {
    int size = std::getc(arcfile);
    // An archive that ends without its zero byte ends here all the same.
    if (size == EOF || size == 0)
        return false;
    headersize = static_cast<unsigned>(size);
    int sum = std::getc(arcfile);
    if (sum == EOF)
        error(ArFault::Read, "Can't read");
    headersum = static_cast<unsigned>(sum);
    std::memset(header, 0, sizeof header);
    if (fread_crc(header, headersize, arcfile) != headersize)
        error(ArFault::Read, "Can't read");
    if (calc_headersum() != headersum)
        error(ArFault::HeaderSum, "Header sum error");
    // A header too short for its own fields is as broken as a wrong sum.
    const unsigned namelen = header[19];
    if (headersize < FIXED_HEADER_BYTES + namelen)
        error(ArFault::HeaderSum, "Header sum error");
    compsize = get_from_header(5, 4);
    origsize = get_from_header(9, 4);
    file_crc = static_cast<std::uint16_t>(get_from_header(static_cast<int>(headersize) - 5, 2));
    header[NAME_POSITION + namelen] = 0;
    return true;
}

void skip() {
    if (compsize != 0)
        ::fseeko(arcfile, static_cast<off_t>(compsize), SEEK_CUR);
    compsize = 0;
}

void extract(int to_file) {
    const unsigned char method = header[3];
    header[3] = ' ';
    const bool known =
        (method == '0' || method == '4' || method == '5') && std::memcmp(header, "-lh -", 5) == 0;
    // The method is checked before the file is opened, so that a member
    // that cannot be extracted leaves an existing file of its name alone.
    if (!known) {
        message("Unbekannte methode: %u", static_cast<unsigned>(method));
        memberEvent(MemberEvent::UnknownMethod, memberName());
        skip();
        return;
    }
    if (to_file) {
        bool kept = false;
        outfile = openMemberFile(memberName(), kept);
        if (!outfile) {
            if (kept) {
                memberEvent(MemberEvent::Kept, memberName());
            } else {
                message("Kann %s nicht anlegen", memberName());
                memberEvent(MemberEvent::CannotCreate, memberName());
            }
            skip();
            return;
        }
        message("Extrahieren von %s ", memberName());
    } else {
        outfile = stdout;
    }
    crc = 0;

    unsigned extsize = get_from_header(static_cast<int>(headersize) - 2, 2);
    while (extsize != 0) {
        message("Ein erweiterter Header der Groesse %u.", extsize);
        // A size below 2 would read the same header again forever.
        if (extsize < 2)
            error(ArFault::Read, "Can't read");
        compsize = compsize > extsize ? compsize - extsize : 0;
        if (::fseeko(arcfile, extsize - 2, SEEK_CUR) != 0)
            error(ArFault::Read, "Can't read");
        int low = std::getc(arcfile);
        int high = std::getc(arcfile);
        if (low == EOF || high == EOF)
            error(ArFault::Read, "Can't read");
        extsize = static_cast<unsigned>(low) | static_cast<unsigned>(high) << 8;
    }

    crc = 0;
    if (method != '0')
        decode_start();
    while (origsize != 0) {
        const unsigned n = origsize < DICSIZ ? origsize : DICSIZ;
        if (method != '0') {
            decode(n, buffer);
        } else {
            if (std::fread(buffer, 1, n, arcfile) != n)
                error(ArFault::Read, "Can't read");
            compsize = compsize > n ? compsize - n : 0;
        }
        fwrite_crc(buffer, n, outfile);
        if (to_file)
            theStepFunction(n);
        origsize -= n;
    }
    // Bytes the decoder left unread (padding) must not be taken for the
    // next header.
    skip();

    const bool corrupt = crc != file_crc;
    if (to_file) {
        std::FILE* done = outfile;
        outfile = nullptr;
        if (std::fclose(done) != 0)
            throw ArchiveError("Unable to write", ArFault::Write, memberName(), errno);
        // Only now does the member take its name; a wrong CRC keeps the
        // complete file unless the rules drop it, and then an earlier file
        // of its name stays.
        if (corrupt && theRules.dropCorrupt) {
            dropTarget();
        } else if (!commitTarget()) {
            message("Kann %s nicht anlegen", memberName());
            memberEvent(MemberEvent::CannotCreate, memberName());
        }
    } else {
        std::fflush(outfile);
        outfile = nullptr;
    }
    if (corrupt) {
        message("CRC error");
        memberEvent(MemberEvent::CrcError, memberName());
    }
}

bool match(const char* text, const char* pattern) {
    while (*pattern) {
        if (*pattern == '*') {
            ++pattern;
            if (!*pattern)
                return true;
            while (*text && *text != *pattern)
                ++text;
            if (!*text)
                return false;
        } else if (*pattern == '?') {
            if (!*text)
                return false;
            ++text;
            ++pattern;
        } else {
            if (*text != *pattern)
                return false;
            ++text;
            ++pattern;
        }
    }
    return *text == 0;
}

int getNfiles(const char* const* names, int count) {
    if (count == 0)
        return -1;
    for (int k = 0; k < count; ++k)
        if (std::strpbrk(names[k], "*?"))
            return -1;
    return count;
}

bool search(const char* const* names, int count) {
    if (count == 0)
        return true;
    for (int k = 0; k < count; ++k)
        if (match(memberName(), names[k]))
            return true;
    return false;
}

void getTheArchive(const char* archive) {
    arcfile = std::fopen(archive, "rb");
    if (!arcfile)
        error(ArFault::OpenArchive, "Can't open archive '%s'", archive);
    make_crctable();
}

int arExtractOrPrint(const char* archive, const char* const* names, int count, int to_file) {
    OpenArchive open(archive);
    const int nfiles = getNfiles(names, count);
    int k = 0;
    while (read_header() && k != nfiles) {
        if (search(names, count)) {
            extract(to_file);
            ++k;
        } else {
            skip();
        }
    }
    return k;
}

int arExtract(const char* archive, const char* const* names, int count) {
    return arExtractOrPrint(archive, names, count, 1);
}

int arExtractInto(const char* directory, const char* archive, const char* const* names, int count) {
    return arExtractInto(directory, archive, names, count, ExtractRules{});
}

int arExtractInto(const char* directory, const char* archive, const char* const* names, int count,
                  ExtractRules rules) {
    struct Restore {
        const char* previous = theExtractDirectory;
        ExtractRules previousRules = theRules;
        ~Restore() {
            theExtractDirectory = previous;
            theRules = previousRules;
        }
    } restore;
    theExtractDirectory = directory;
    theRules = rules;
    return arExtract(archive, names, count);
}

int arMap(const char* archive, const char* const* names, int count, ArMapFunction startfn,
          ArMapFunction eachfn) {
    OpenArchive open(archive);
    const int nfiles = getNfiles(names, count);
    int k = 0;
    while (read_header() && k != nfiles) {
        if (search(names, count)) {
            if (k == 0 && startfn)
                startfn();
            if (eachfn)
                eachfn();
            ++k;
        }
        skip();
    }
    return k;
}

std::uint32_t arSize(const char* archive, const char* const* names, int count) {
    theTotalSize = 0;
    arMap(archive, names, count, nullptr, addSize);
    return theTotalSize;
}

const char* arMemberName() {
    return memberName();
}
std::uint32_t arMemberOrigSize() {
    return origsize;
}
std::uint32_t arMemberCompSize() {
    return compsize;
}
std::uint16_t arMemberCrc() {
    return file_crc;
}

} // namespace archive
