/*
 * Turns a list of files into the bytes of an archive. buildArchive passes each member to
 * buildMember, which checks name and size, compresses the data where that makes it smaller, chains
 * the extended headers and puts the result of memberHeader in front. The header is built last
 * because it carries the sizes of the chain and of the packed data. No state is kept between
 * calls, so members do not depend on each other.
 */
#include "arbuild.h"

#include <ctime>
#include <stdexcept>

#include "lh5encode.h"

namespace arbuild {

namespace {

// The header's first byte holds 25 + name length and must fit in 8 bits, which leaves 230 bytes
// for the name.
constexpr std::size_t kMaxName = 255 - 25;
// Types of the extended headers mkar writes.
constexpr unsigned char kUnixMode = 0x50; // permissions and type, 2 bytes
constexpr unsigned char kUnixTime = 0x54; // modification time, 4 bytes, seconds since 1970

// Appends the low `width` bytes of value, lowest byte first: 0x1234 with width 2 gives 34 12.
void put(std::vector<unsigned char>& out, std::uint32_t value, int width) {
    for (int k = 0; k < width; ++k)
        out.push_back(static_cast<unsigned char>(value >> (8 * k)));
}

bool isRelative(const std::string& name) {
    if (name.empty() || name.front() == '/')
        return false;
    std::size_t at = 0;
    for (;;) {
        std::size_t end = name.find('/', at);
        // Compares a whole component, so "a/../b" is refused while "..a" passes. After a trailing
        // slash `at` equals the length, which compare accepts as an empty component.
        if (name.compare(at, end == std::string::npos ? std::string::npos : end - at, "..") == 0)
            return false;
        if (end == std::string::npos)
            return true;
        at = end + 1;
    }
}

} // namespace

std::uint32_t dosTime(std::int64_t unixTime) {
    const auto seconds = static_cast<std::time_t>(unixTime);
    std::tm local{};
    if (unixTime <= 0 || !::localtime_r(&seconds, &local) || local.tm_year < 80 ||
        local.tm_year > 80 + 127)
        return 0;
    // 7 bits of year since 1980, 4 of month, 5 of day; the time below has 5 of hour, 6 of minute,
    // 5 of half seconds. 2026-12-16 13:45:30 local time gives 0x5D90 and 0x6DAF, together
    // 0x5D906DAF.
    const auto date = static_cast<std::uint32_t>((local.tm_year - 80) << 9 |
                                                 (local.tm_mon + 1) << 5 | local.tm_mday);
    const auto time =
        static_cast<std::uint32_t>(local.tm_hour << 11 | local.tm_min << 5 | local.tm_sec / 2);
    return date << 16 | time;
}

std::vector<unsigned char> memberHeader(const std::string& methodId, const std::string& name,
                                        std::uint32_t compressedSize, std::uint32_t originalSize,
                                        std::uint16_t crc, std::uint16_t extendedSize,
                                        std::uint32_t dosTime, unsigned char system) {
    if (methodId.size() != 5 || name.size() > kMaxName)
        throw std::invalid_argument("member header");
    std::vector<unsigned char> h;
    // H leaves out itself and the sum byte, so the whole header is 27 + N bytes long.
    h.push_back(static_cast<unsigned char>(25 + name.size())); // H
    h.push_back(0);                                            // sum, below
    h.insert(h.end(), methodId.begin(), methodId.end());
    put(h, compressedSize, 4);
    put(h, originalSize, 4);
    put(h, dosTime, 4); // time stamp
    h.push_back(0x20);  // attribute: archive
    h.push_back(1);     // header level
    h.push_back(static_cast<unsigned char>(name.size()));
    h.insert(h.end(), name.begin(), name.end());
    put(h, crc, 2);
    h.push_back(system); // operating system
    put(h, extendedSize, 2);
    unsigned sum = 0;
    // Starts behind H and the sum byte, which are not summed; only the low 8 bits of the sum are
    // kept.
    for (std::size_t k = 2; k < h.size(); ++k)
        sum += h[k];
    h[1] = static_cast<unsigned char>(sum);
    return h;
}

std::vector<unsigned char> buildMember(const Member& member, Method method) {
    if (!isRelative(member.name) || member.name.size() > kMaxName)
        throw std::invalid_argument("member name '" + member.name + "'");
    if (member.data.size() > 0xFFFFFFFFU)
        throw std::invalid_argument("member too large");
    const auto size = static_cast<std::uint32_t>(member.data.size());
    // Taken over the original data, so it does not depend on the method chosen below.
    const std::uint16_t crc = lh5::crc16(member.data);

    std::vector<unsigned char> packed;
    std::string id = "-lh0-";
    if (method != Method::Stored && size != 0) {
        packed = lh5::encode(member.data, method == Method::Lh4 ? 12 : lh5::kDicBits);
        // Packed data of equal size does not count as a gain: the id stays -lh0- and the original
        // bytes are written.
        if (packed.size() < member.data.size())
            id = method == Method::Lh4 ? "-lh4-" : "-lh5-";
    }
    const std::vector<unsigned char>& body = id == "-lh0-" ? member.data : packed;

    // Extended headers, each: its type, its data, the size of the next.
    std::vector<std::vector<unsigned char>> extensions;
    if (member.mode != 0) {
        std::vector<unsigned char> e = {kUnixMode};
        put(e, member.mode & 0xFFFF, 2);
        extensions.push_back(e);
    }
    // The field has 4 unsigned bytes, so a time beyond them is left out rather than cut off.
    if (member.mtime > 0 && member.mtime <= 0xFFFFFFFF) {
        std::vector<unsigned char> e = {kUnixTime};
        put(e, static_cast<std::uint32_t>(member.mtime), 4);
        extensions.push_back(e);
    }
    std::vector<unsigned char> chain;
    for (std::size_t k = 0; k < extensions.size(); ++k) {
        chain.insert(chain.end(), extensions[k].begin(), extensions[k].end());
        // A size counts type, data and the 2 bytes of the next size. With mode and time, the
        // header says 5, the mode is followed by 7 and the time by 0, which ends the chain: 12
        // bytes in all.
        put(chain, k + 1 < extensions.size() ? extensions[k + 1].size() + 2 : 0, 2);
    }
    const auto first =
        extensions.empty() ? 0 : static_cast<std::uint16_t>(extensions[0].size() + 2);
    // Unix LHA tools read the extended headers of a member from a Unix system.
    const unsigned char system = extensions.empty() ? 0x20 : 'U';
    // In a level-1 header the compressed size covers the extended headers as well as the data.
    std::vector<unsigned char> out =
        memberHeader(id, member.name, static_cast<std::uint32_t>(chain.size() + body.size()), size,
                     crc, first, dosTime(member.mtime), system);
    out.insert(out.end(), chain.begin(), chain.end());
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

std::vector<unsigned char> buildArchive(const std::vector<Member>& members, Method method) {
    std::vector<unsigned char> out;
    for (const Member& m : members) {
        std::vector<unsigned char> one = buildMember(m, method);
        out.insert(out.end(), one.begin(), one.end());
    }
    // Stands where the next member's H would be; an empty list gives this byte alone.
    out.push_back(0);
    return out;
}

} // namespace arbuild
