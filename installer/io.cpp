// CRC-16 and the file transfers of the archive code, and its reports.
#include <cerrno>
#include <cstdarg>
#include <cstring>

#include "ar.h"
#include "message_seam.h"

namespace archive {

std::uint16_t crc;
std::uint16_t crctable[256];
unsigned char theIoBuffer[IOBUFSIZ];

namespace {

constexpr std::uint16_t CRCPOLY = 0xA001; // x^16 + x^15 + x^2 + 1, reflected

// Seven more tables let the CRC take eight bytes per step; they follow
// from crctable and are rebuilt with it.
std::uint16_t crcslice[7][256];

ArMessageHandler theMessageHandler = nullptr;
ArMemberHandler theMemberHandler = nullptr;

void refuseOversized(std::size_t n) {
    std::fprintf(stderr, "n zu groß %d > %d\n", static_cast<int>(n), static_cast<int>(IOBUFSIZ));
    error(ArFault::Oversized, "fatal");
}

} // namespace

void make_crctable() {
    for (unsigned k = 0; k < 256; ++k) {
        unsigned r = k;
        for (int bit = 0; bit < 8; ++bit)
            r = (r & 1) ? (r >> 1) ^ CRCPOLY : r >> 1;
        crctable[k] = static_cast<std::uint16_t>(r);
    }
    for (unsigned k = 0; k < 256; ++k) {
        std::uint16_t r = crctable[k];
        for (auto& slice : crcslice) {
            r = static_cast<std::uint16_t>(crctable[r & 0xFF] ^ (r >> 8));
            slice[k] = r;
        }
    }
}

std::uint16_t calc_crc(std::uint16_t value, const unsigned char* bytes, std::size_t n) {
    unsigned r = value;
    for (; n >= 8; n -= 8, bytes += 8) {
        r ^= static_cast<unsigned>(bytes[0]) | static_cast<unsigned>(bytes[1]) << 8;
        r = crcslice[6][r & 0xFF] ^ crcslice[5][r >> 8] ^ crcslice[4][bytes[2]] ^
            crcslice[3][bytes[3]] ^ crcslice[2][bytes[4]] ^ crcslice[1][bytes[5]] ^
            crcslice[0][bytes[6]] ^ crctable[bytes[7]];
    }
    for (; n != 0; --n)
        r = crctable[(r ^ *bytes++) & 0xFF] ^ (r >> 8);
    return static_cast<std::uint16_t>(r);
}

std::size_t fread_crc(unsigned char* dest, std::size_t n, std::FILE* file) {
    if (n > IOBUFSIZ)
        refuseOversized(n);
    std::size_t got = std::fread(theIoBuffer, 1, n, file);
    crc = calc_crc(crc, theIoBuffer, got);
    std::memcpy(dest, theIoBuffer, got);
    origsize += static_cast<std::uint32_t>(got);
    return got;
}

// Writes straight from the caller's chunk: the staging buffer may hold
// compressed bytes the decoder has not used yet.
void fwrite_crc(const unsigned char* src, std::size_t n, std::FILE* file) {
    if (n > IOBUFSIZ)
        refuseOversized(n);
    crc = calc_crc(crc, src, n);
    if (std::fwrite(src, 1, n, file) != n)
        error(ArFault::Write, "Unable to write");
}

void error(ArFault kind, const char* format, ...) {
    // A failed write leaves its reason in errno; formatting must not lose it.
    const int osError = kind == ArFault::Write ? errno : 0;
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    // While a member is written its name tells the user where it broke.
    throw ArchiveError(text, kind, outfile != nullptr ? arMemberName() : std::string(), osError);
}

void message(const char* format, ...) {
    if (!theMessageHandler)
        return;
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    theMessageHandler(text);
}

ArMessageHandler installArMessageHandler(ArMessageHandler handler) {
    ArMessageHandler previous = theMessageHandler;
    theMessageHandler = handler;
    return previous;
}

ArMemberHandler installArMemberHandler(ArMemberHandler handler) {
    ArMemberHandler previous = theMemberHandler;
    theMemberHandler = handler;
    return previous;
}

void memberEvent(MemberEvent event, const char* member) {
    if (theMemberHandler)
        theMemberHandler(event, member);
}

void arShowFatal(const ArchiveError& fault) {
    platform::MessageBoxRequest box;
    box.text = fault.what();
    box.caption = "Fehler";
    box.icon = platform::BoxIcon::Exclamation;
    box.buttons = platform::BoxButtons::Ok;
    platform::messageSeam().showMessageBox(box);
}

} // namespace archive
