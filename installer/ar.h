// The installer's archive code: reads the distribution's ".ar" archives
// (LHA layout, level-1 member headers, methods -lh0-, -lh4- and -lh5-) and
// extracts their members into the current directory.
//
// It is a C-style module with file-scope state: one archive is open at a
// time, the decoder keeps its window and tables in fixed buffers, and no
// memory is allocated per member. ar.cpp walks the archive, io.cpp holds the
// CRC and the file transfers, decode.cpp, huf.cpp and maketbl.cpp decode
// -lh5- data.
#pragma once

#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>

namespace archive {

// ---------------------------------------------------------------------------
// Operations used by the installer

// Extracts the selected members of `archive` into the current directory and
// returns how many were extracted. No names (count 0) selects every member.
int arExtract(const char* archive, const char* const* names, int count);

// Like arExtract, but into `directory` instead of the current directory,
// which stays as it is. The archive's name is taken from the current
// directory as always.
int arExtractInto(const char* directory, const char* archive, const char* const* names, int count);

// How arExtractInto treats what it finds. By default a member with a wrong
// CRC is kept as written and an existing file of a member's name is
// replaced.
struct ExtractRules {
    // A member whose CRC does not match is removed again; an earlier file
    // of its name stays as it was.
    bool dropCorrupt = false;
    // An existing file of a member's name is left alone (the user's own
    // documents); the member is reported as kept.
    bool keepExisting = false;
};
int arExtractInto(const char* directory, const char* archive, const char* const* names, int count,
                  ExtractRules rules);

// Like arExtract with to_file 1; with to_file 0 the members go to standard
// output.
int arExtractOrPrint(const char* archive, const char* const* names, int count, int to_file);

// Walks the member headers: calls `startfn` (when given) before the first
// selected member and `eachfn` for every selected member while its header
// is current (see the accessors below). Returns the number of selected
// members.
using ArMapFunction = void (*)();
int arMap(const char* archive, const char* const* names, int count, ArMapFunction startfn,
          ArMapFunction eachfn);

// The sum of the uncompressed sizes of the selected members.
std::uint32_t arSize(const char* archive, const char* const* names, int count);
extern std::uint32_t theTotalSize;

// The current member while arMap runs.
const char* arMemberName();
std::uint32_t arMemberOrigSize();
std::uint32_t arMemberCompSize();
std::uint16_t arMemberCrc();

// ---------------------------------------------------------------------------
// Reports

// What kind of fatal archive error it is, so that a caller can say it in
// its own words.
enum class ArFault {
    OpenArchive, // "Can't open archive '%s'"
    HeaderSum,   // "Header sum error"
    Read,        // "Can't read"
    Write,       // "Unable to write"
    BadTable,    // "Bad table"
    Oversized,   // "fatal": a transfer above the staging buffer
};

// A fatal archive error ("Header sum error", "Bad table", ...): its text,
// its kind, the member being extracted (empty when none) and the system's
// error number of a failed write (0 otherwise).
class ArchiveError : public std::runtime_error {
public:
    ArchiveError(const std::string& text, ArFault kind = ArFault::Read, std::string member = {},
                 int osError = 0)
        : std::runtime_error(text), kind_(kind), member_(std::move(member)), osError_(osError) {}
    ArFault kind() const { return kind_; }
    const std::string& member() const { return member_; }
    int osError() const { return osError_; }

private:
    ArFault kind_;
    std::string member_;
    int osError_;
};

// Formats the text, raises ArchiveError of that kind. Never returns.
[[noreturn]] void error(ArFault kind, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

// Informational texts ("Extrahieren von %s ", "Kann %s nicht anlegen", ...).
// They are discarded unless a handler is installed (tests record them).
void message(const char* format, ...) __attribute__((format(printf, 1, 2)));
using ArMessageHandler = void (*)(const std::string& text);
ArMessageHandler installArMessageHandler(ArMessageHandler handler);

// What happened to one member besides its extraction: it could not be
// created, its method is unknown, its CRC is wrong, or an existing file of
// its name was kept (ExtractRules). The installer reports these; `member`
// is the member's name.
enum class MemberEvent { CannotCreate, UnknownMethod, CrcError, Kept };
using ArMemberHandler = void (*)(MemberEvent event, const char* member);
ArMemberHandler installArMemberHandler(ArMemberHandler handler);
void memberEvent(MemberEvent event, const char* member);

// Shows a fatal archive error the way the installer reports it: a warning
// box with the caption "Fehler", through the message seam.
void arShowFatal(const ArchiveError& fault);

// Progress: called after each chunk written to a file with its length.
// The program that links the archive code defines it.
void theStepFunction(std::uint32_t bytes);

// ---------------------------------------------------------------------------
// Internals shared by the module's files (tests reach them too)

inline constexpr unsigned DICBIT = 13;
inline constexpr unsigned DICSIZ = 1U << DICBIT;
inline constexpr unsigned IOBUFSIZ = 0x4000;
inline constexpr unsigned HEADER_MAX = 255;

extern unsigned char header[];
extern unsigned headersize;
extern unsigned headersum;
extern std::uint32_t compsize;
extern std::uint32_t origsize;
extern std::uint16_t file_crc;
extern std::uint16_t crc;
extern std::uint16_t crctable[256];
extern unsigned char buffer[DICSIZ];
extern unsigned char theIoBuffer[IOBUFSIZ];
extern std::FILE* arcfile;
extern std::FILE* outfile;

// io.cpp
void make_crctable();
std::uint16_t calc_crc(std::uint16_t crc, const unsigned char* bytes, std::size_t n);
std::size_t fread_crc(unsigned char* dest, std::size_t n, std::FILE* file);
void fwrite_crc(const unsigned char* src, std::size_t n, std::FILE* file);

// ar.cpp
bool read_header();
std::uint32_t get_from_header(int position, int width);
unsigned calc_headersum();
void skip();
void extract(int to_file);
bool search(const char* const* names, int count);
bool match(const char* text, const char* pattern);
int getNfiles(const char* const* names, int count);
void getTheArchive(const char* archive);
// Whether a member name stays inside the extraction directory.
bool isSafeMemberName(const char* name);

// decode.cpp
void decode_start();
void decode(unsigned count, unsigned char* buffer);

// huf.cpp
void huf_decode_start();
void read_pt_len(int nn, int nbit, int i_special);
void read_c_len();

// maketbl.cpp
void make_table(int nchar, const unsigned char* bitlen, int tablebits, std::uint16_t* table);

} // namespace archive
