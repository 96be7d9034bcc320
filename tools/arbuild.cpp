#include "arbuild.h"

#include <stdexcept>

#include "lh5encode.h"

namespace arbuild {

namespace {

constexpr std::size_t kMaxName = 255 - 25;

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
        if (name.compare(at, end == std::string::npos ? std::string::npos : end - at, "..") == 0)
            return false;
        if (end == std::string::npos)
            return true;
        at = end + 1;
    }
}

} // namespace

std::vector<unsigned char> memberHeader(const std::string& methodId, const std::string& name,
                                        std::uint32_t compressedSize, std::uint32_t originalSize,
                                        std::uint16_t crc, std::uint16_t extendedSize) {
    if (methodId.size() != 5 || name.size() > kMaxName)
        throw std::invalid_argument("member header");
    std::vector<unsigned char> h;
    h.push_back(static_cast<unsigned char>(25 + name.size())); // H
    h.push_back(0);                                            // sum, below
    h.insert(h.end(), methodId.begin(), methodId.end());
    put(h, compressedSize, 4);
    put(h, originalSize, 4);
    put(h, 0, 4);      // time stamp
    h.push_back(0x20); // attribute: archive
    h.push_back(1);    // header level
    h.push_back(static_cast<unsigned char>(name.size()));
    h.insert(h.end(), name.begin(), name.end());
    put(h, crc, 2);
    h.push_back(0x20); // operating system
    put(h, extendedSize, 2);
    unsigned sum = 0;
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
    const std::uint16_t crc = lh5::crc16(member.data);

    std::vector<unsigned char> packed;
    std::string id = "-lh0-";
    if (method != Method::Stored && size != 0) {
        packed = lh5::encode(member.data, method == Method::Lh4 ? 12 : lh5::kDicBits);
        if (packed.size() < member.data.size())
            id = method == Method::Lh4 ? "-lh4-" : "-lh5-";
    }
    const std::vector<unsigned char>& body = id == "-lh0-" ? member.data : packed;
    std::vector<unsigned char> out =
        memberHeader(id, member.name, static_cast<std::uint32_t>(body.size()), size, crc);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

std::vector<unsigned char> buildArchive(const std::vector<Member>& members, Method method) {
    std::vector<unsigned char> out;
    for (const Member& m : members) {
        std::vector<unsigned char> one = buildMember(m, method);
        out.insert(out.end(), one.begin(), one.end());
    }
    out.push_back(0);
    return out;
}

} // namespace arbuild
