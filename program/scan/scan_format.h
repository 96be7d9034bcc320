// Scans as today's scanners and phones deliver them: PNG, JPEG, TIFF and PDF
// files. A file is taken for what its first bytes say, whatever its name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "file_dialog_record.h"

namespace zorvan {

enum class ScanKind { none, png, jpeg, tiff, pdf };

// Bytes at the start of a file that tell its kind.
constexpr std::size_t kScanMagicBytes = 8;

// The kind of a file that starts with `head`; none for any other file.
ScanKind scanKindOf(std::span<const std::uint8_t> head);

// "PNG", "JPEG", "TIFF" or "PDF", as the messages name the kinds.
const char* scanKindName(ScanKind kind);

// The filters of the compose dialog's file part: first every picture file
// the program reads, then the pairs of the string table's bitmap filter.
platform::FileFilters pictureFilters();

} // namespace zorvan
