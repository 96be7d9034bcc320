/*
 * Converts whole form files in memory: everything up to the image part is copied unchanged, then
 * the picture records are walked until the bytes run out. Both directions find the start of the
 * images with imagePartStart and keep an offset `at` that moves on by one record a turn. No
 * partial output is handed out: damage and lack of memory both give an empty optional.
 */
#include "form_convert.h"

#include <cstring>
#include <new>

#include "dib_layout.h"
#include "picture_record.h"

namespace zorvan {

namespace fpz {

namespace {

constexpr std::size_t kHeaderArea = 164;

// Where the image part begins: behind the text part whose length line 1
// states ("Pages <n> Header <length>"); 0 when line 1 or the length is bad.
std::size_t imagePartStart(std::span<const std::uint8_t> file) {
    if (file.size() < kHeaderArea)
        return 0;
    const char* at = reinterpret_cast<const char*>(file.data());
    const char* end = at + kHeaderArea;
    const auto blanks = [&] {
        while (at < end && (*at == ' ' || *at == '\t' || *at == '\n' || *at == '\r'))
            ++at;
    };
    const auto word = [&](const char* expected) {
        blanks();
        const std::size_t length = std::strlen(expected);
        if (static_cast<std::size_t>(end - at) < length || std::memcmp(at, expected, length) != 0)
            return false;
        at += length;
        return true;
    };
    const auto number = [&](std::uint64_t& value) {
        blanks();
        if (at == end || *at < '0' || *at > '9')
            return false;
        value = 0;
        // From 2^40 on, further digits are consumed but no longer added, so a number of any length
        // cannot overflow.
        for (; at < end && *at >= '0' && *at <= '9'; ++at)
            value = value < (1ull << 40) ? value * 10 + static_cast<unsigned>(*at - '0') : value;
        return true;
    };
    std::uint64_t pages = 0;
    std::uint64_t length = 0;
    if (!word("Pages") || !number(pages) || !word("Header") || !number(length))
        return 0;
    // Subtracting from the file size, at least kHeaderArea by now, avoids a sum that could wrap.
    if (length > file.size() - kHeaderArea)
        return 0;
    return kHeaderArea + static_cast<std::size_t>(length);
}

// The length of the DIB record at `at`, as a portable file's reader takes
// it; 0 when it is damaged or longer than the rest.
std::size_t dibRecordSize(const std::uint8_t* at, std::size_t left) {
    if (left < BitmapInfoHeader::kSize)
        return 0;
    const BitmapInfoHeader header = BitmapInfoHeader::load(at);
    const std::uint32_t stride =
        static_cast<std::uint32_t>(dibStride(header.biWidth, header.biBitCount));
    const std::uint32_t colours = static_cast<std::uint32_t>(getNumColors(header));
    const std::uint32_t size =
        stride * static_cast<std::uint32_t>(header.biHeight) + 4u * colours + 40u;
    // The sums are unsigned 32-bit and may wrap. With a stride of 300, 50 rows and no colours,
    // size is 15040, and biSize + biSizeImage must come to the same. A size below header plus
    // colours would make `size - head` in compressFormFile wrap.
    if (header.biSize < 16 || header.biSize + header.biSizeImage + 4u * colours != size ||
        size < BitmapInfoHeader::kSize + 4u * colours || size > left || size > 0x7FFFFFFFu)
        return 0;
    return size;
}

} // namespace

std::optional<std::vector<std::uint8_t>> compressFormFile(std::span<const std::uint8_t> portable,
                                                          int level) {
    const std::size_t start = imagePartStart(portable);
    if (start == 0)
        return std::nullopt;
    try {
        std::vector<std::uint8_t> out(portable.begin(),
                                      portable.begin() + static_cast<long>(start));
        for (std::size_t at = start; at < portable.size();) {
            const std::size_t size = dibRecordSize(portable.data() + at, portable.size() - at);
            if (size == 0)
                return std::nullopt;
            const BitmapInfoHeader header = BitmapInfoHeader::load(portable.data() + at);
            const std::uint32_t head =
                static_cast<std::uint32_t>(BitmapInfoHeader::kSize + 4 * getNumColors(header));
            const std::vector<std::uint8_t> record =
                encodeRecord(portable.data() + at, head, portable.data() + at + head,
                             static_cast<std::uint32_t>(size - head), level);
            RecordHead check;
            // The new record must pass the tests expandFormFile applies, because dibRecordSize
            // accepts more than they do, for instance a height of 0.
            if (record.empty() ||
                !parseRecordHead(record.data(), record.size() - kRecordHead, check) ||
                !checkDibHead(check, record.data() + kRecordHead))
                return std::nullopt;
            out.insert(out.end(), record.begin(), record.end());
            at += size;
        }
        return out;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

std::optional<std::vector<std::uint8_t>> expandFormFile(std::span<const std::uint8_t> compressed) {
    const std::size_t start = imagePartStart(compressed);
    if (start == 0)
        return std::nullopt;
    try {
        std::vector<std::uint8_t> out(compressed.begin(),
                                      compressed.begin() + static_cast<long>(start));
        for (std::size_t at = start; at < compressed.size();) {
            const std::size_t left = compressed.size() - at;
            RecordHead head;
            // The first test keeps `left - kRecordHead` from wrapping and gives parseRecordHead a
            // full head to read.
            if (left < kRecordHead ||
                !parseRecordHead(compressed.data() + at, left - kRecordHead, head))
                return std::nullopt;
            const std::uint8_t* dibHead = compressed.data() + at + kRecordHead;
            if (!checkDibHead(head, dibHead))
                return std::nullopt;
            // An offset is kept instead of a pointer because resize may move the buffer.
            // checkDibHead comes first, so dibSize already agrees with the DIB header and the
            // length of the stream.
            const std::size_t base = out.size();
            out.resize(base + static_cast<std::size_t>(head.dibSize()));
            std::memcpy(out.data() + base, dibHead, head.dibHead);
            if (decodeRows(head, dibHead, dibHead + head.dibHead,
                           out.data() + base + head.dibHead) != Decoded::Ok)
                return std::nullopt;
            at += static_cast<std::size_t>(head.recordSize());
        }
        return out;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

} // namespace fpz

} // namespace zorvan
