/*
 * Tells the kind of a scan by comparing its first bytes with fixed signatures, and supplies the
 * display names and dialog filters for pictures. The caller passes in the bytes already read; no
 * file is opened here.
 */
#include "scan_format.h"

#include <algorithm>
#include <array>

#include "string_ids.h"
#include "util.h"

namespace zorvan {

namespace {

bool startsWith(std::span<const std::uint8_t> head, std::initializer_list<std::uint8_t> magic) {
    // The length test must come first, as std::equal reads as many bytes from head as the
    // signature has.
    return head.size() >= magic.size() && std::equal(magic.begin(), magic.end(), head.begin());
}

} // namespace

ScanKind scanKindOf(std::span<const std::uint8_t> head) {
    if (startsWith(head, {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a}))
        return ScanKind::png;
    // The byte after these three varies between JPEG files, so it is not compared.
    if (startsWith(head, {0xff, 0xd8, 0xff}))
        return ScanKind::jpeg;
    // Classic TIFF in either byte order (not BigTIFF).
    if (startsWith(head, {'I', 'I', 42, 0}) || startsWith(head, {'M', 'M', 0, 42}))
        return ScanKind::tiff;
    if (startsWith(head, {'%', 'P', 'D', 'F', '-'}))
        return ScanKind::pdf;
    return ScanKind::none;
}

const char* scanKindName(ScanKind kind) {
    switch (kind) {
    case ScanKind::png:
        return "PNG";
    case ScanKind::jpeg:
        return "JPEG";
    case ScanKind::tiff:
        return "TIFF";
    case ScanKind::pdf:
        return "PDF";
    case ScanKind::none:
        break;
    }
    // Reached for none: an empty string, not a null pointer.
    return "";
}

platform::FileFilters pictureFilters() {
    platform::FileFilters filters = platform::filterPairs(mkFilter(kMsgPictureFilter));
    const platform::FileFilters table = platform::filterPairs(mkFilter(kMsgBitmapFilter));
    filters.insert(filters.end(), table.begin(), table.end());
    return filters;
}

} // namespace zorvan
