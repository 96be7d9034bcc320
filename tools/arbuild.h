// Writes installation archives: level-1 LHA member headers, member data
// compressed with our -lh5- encoder or stored (-lh0-) when it does not
// shrink, and the terminating zero byte. Layout: docs/archive-format.md.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace arbuild {

enum class Method { Auto, Stored, Lh4 };

struct Member {
    std::string name; // path relative to the extraction directory
    std::vector<unsigned char> data;
    // The file's modification time (seconds since 1970, UTC) and its mode
    // (type and permission bits as stat gives them); 0 when not known. Known
    // ones go into the header (MS-DOS time) and into the extended headers
    // that Unix LHA tools read, so other tools give the file its date and
    // permissions.
    std::int64_t mtime = 0;
    std::uint32_t mode = 0;
};

// One member: header and data. Throws std::invalid_argument for a name that
// does not fit a header (over 230 bytes) or is not relative, and for data
// of 4 GiB or more.
std::vector<unsigned char> buildMember(const Member& member, Method method = Method::Auto);

// A whole archive: every member, then the zero byte.
std::vector<unsigned char> buildArchive(const std::vector<Member>& members,
                                        Method method = Method::Auto);

// A level-1 header for the given fields (H = 25 + N, no extended header),
// for tests that need members the builder would not write.
std::vector<unsigned char> memberHeader(const std::string& methodId, const std::string& name,
                                        std::uint32_t compressedSize, std::uint32_t originalSize,
                                        std::uint16_t crc, std::uint16_t extendedSize = 0,
                                        std::uint32_t dosTime = 0, unsigned char system = 0x20);

// A time as the MS-DOS time stamp of a header (local time, two-second
// steps, 1980 to 2107); 0 for a time outside that range.
std::uint32_t dosTime(std::int64_t unixTime);

} // namespace arbuild
