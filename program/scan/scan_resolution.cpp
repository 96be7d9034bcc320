/*
 * Walks the structure of a PNG, JPEG or TIFF file in memory to find the resolution it states, and
 * turns that into whole pixels per metre. statedResolution picks the walk by kind; the Exif block
 * of a JPEG goes through the TIFF walk as a small TIFF file of its own. The walks read through
 * Bytes, which gives 0 or an empty span past the end, so a truncated file ends a walk early
 * instead of failing it. Nothing is kept between calls.
 */
#include "scan_resolution.h"

#include <cmath>
#include <cstring>
#include <optional>

namespace zorvan {

namespace {

constexpr double kMetresPerInch = 0.0254;

// Bounds-checked reads; every offset is 64 bits so that no sum wraps.
class Bytes {
public:
    // Big-endian is the default because PNG and JPEG store their numbers so; TIFF data names its
    // own order.
    explicit Bytes(std::span<const std::uint8_t> bytes, bool bigEndian = true)
        : bytes_(bytes), bigEndian_(bigEndian) {}
    // Subtracts instead of adding, so a huge count cannot wrap: of 10 bytes, offset 8 with count 2
    // passes and count 3 does not.
    bool has(std::uint64_t offset, std::uint64_t count) const {
        return offset <= bytes_.size() && count <= bytes_.size() - offset;
    }
    // A 0 may be a stored value or a read past the end; a caller that must tell them apart asks
    // has() first.
    std::uint8_t u8(std::uint64_t at) const { return has(at, 1) ? bytes_[at] : 0; }
    std::uint16_t u16(std::uint64_t at) const {
        if (!has(at, 2))
            return 0;
        return bigEndian_ ? static_cast<std::uint16_t>(bytes_[at] << 8 | bytes_[at + 1])
                          : static_cast<std::uint16_t>(bytes_[at + 1] << 8 | bytes_[at]);
    }
    std::uint32_t u32(std::uint64_t at) const {
        if (!has(at, 4))
            return 0;
        const std::uint32_t high = u16(bigEndian_ ? at : at + 2);
        const std::uint32_t low = u16(bigEndian_ ? at + 2 : at);
        return high << 16 | low;
    }
    bool matches(std::uint64_t at, const char* text) const {
        const std::size_t length = std::strlen(text);
        return has(at, length) && std::memcmp(bytes_.data() + at, text, length) == 0;
    }
    std::span<const std::uint8_t> from(std::uint64_t at, std::uint64_t count) const {
        return has(at, count) ? bytes_.subspan(at, count) : std::span<const std::uint8_t>();
    }

private:
    std::span<const std::uint8_t> bytes_;
    bool bigEndian_;
};

// The test is written as !(value > 0) so that NaN gives 0 too. The upper bound is checked before
// rounding, since a larger result would not fit 32 bits.
std::int32_t pelsPerMeter(double value) {
    if (!(value > 0) || value >= 2147483647.0)
        return 0;
    return static_cast<std::int32_t>(std::lround(value));
}

StatedResolution pngResolution(const Bytes& png) {
    // Chunks from behind the 8-byte signature; pHYs comes before the pixels.
    for (std::uint64_t at = 8; png.has(at, 8);) {
        const std::uint32_t length = png.u32(at);
        if (png.matches(at + 4, "IDAT") || png.matches(at + 4, "IEND"))
            break;
        if (png.matches(at + 4, "pHYs") && length >= 9 && png.has(at + 8, 9)) {
            if (png.u8(at + 16) != 1) // unit 1 is the metre; 0 only an aspect ratio
                break;
            return {pelsPerMeter(png.u32(at + 8)), pelsPerMeter(png.u32(at + 12))};
        }
        // A chunk is 4 bytes of length, 4 of type, the data and 4 of checksum: a header chunk of
        // 13 data bytes at 8 puts the next at 33. The sum is made in 64 bits, so the walk moves
        // forward whatever length is stated.
        at += 12ull + length;
    }
    return {};
}

// TIFF's resolution tags of directory `page`; the structure of TIFF files
// and of the Exif block in JPEG files.
StatedResolution tiffResolution(std::span<const std::uint8_t> bytes, int page) {
    // The two letters of the byte order mark are equal, so they can be matched before the order is
    // known.
    const Bytes probe(bytes);
    if (!probe.matches(0, "II") && !probe.matches(0, "MM"))
        return {};
    const Bytes tiff(bytes, probe.matches(0, "MM"));
    if (tiff.u16(2) != 42)
        return {};
    // Offsets count from the start of `bytes`, so an Exif block must be passed from its own TIFF
    // header on.
    std::uint64_t directory = tiff.u32(4);
    // Directories are chained; a damaged chain may loop, so the walk is
    // bounded by the number of directories the file could hold at all.
    for (int skipped = 0; skipped < page; ++skipped) {
        if (directory == 0 || !tiff.has(directory, 2) || skipped > 65535)
            return {};
        // The next directory's offset follows the 2-byte count and the 12-byte entries: with 10
        // entries at 8 it lies at 130. Past the end it reads as 0, which ends the chain.
        directory = tiff.u32(directory + 2 + 12ull * tiff.u16(directory));
    }
    if (directory == 0 || !tiff.has(directory, 2))
        return {};
    std::optional<double> x, y;
    int unit = 2; // inches, when the file does not say
    const unsigned entries = tiff.u16(directory);
    for (unsigned i = 0; i < entries; ++i) {
        const std::uint64_t entry = directory + 2 + 12ull * i;
        if (!tiff.has(entry, 12))
            break;
        const std::uint16_t tag = tiff.u16(entry);
        const std::uint16_t type = tiff.u16(entry + 2);
        constexpr std::uint16_t kShort = 3, kRational = 5;
        if ((tag == 282 || tag == 283) && type == kRational) {
            // A rational is too long for the entry's 4 value bytes, which hold the offset of its
            // numerator and denominator instead: 300 and 1 there give 300.
            const std::uint64_t value = tiff.u32(entry + 8);
            const std::uint32_t denominator = tiff.u32(value + 4);
            if (!tiff.has(value, 8) || denominator == 0)
                continue;
            (tag == 282 ? x : y) = static_cast<double>(tiff.u32(value)) / denominator;
        } else if (tag == 296 && type == kShort) {
            unit = tiff.u16(entry + 8);
        }
    }
    // Without a horizontal value there is no result, while a missing vertical one is taken as
    // equal to it. Unit 1 states no absolute unit, so it gives 0 as well.
    if (!x || unit < 2 || unit > 3)
        return {};
    const double vertical = y.value_or(*x);
    if (unit == 2)
        return {pelsPerMeterFromInch(*x), pelsPerMeterFromInch(vertical)};
    return {pelsPerMeterFromCm(*x), pelsPerMeterFromCm(vertical)};
}

// A JFIF density in inches or centimetres is returned at once and so wins over Exif, even when the
// Exif segment comes first. Exif values are held back until the walk ends.
StatedResolution jpegResolution(const Bytes& jpeg) {
    StatedResolution exif;
    // Marker segments from behind SOI up to the start of the scan.
    for (std::uint64_t at = 2; jpeg.has(at, 2);) {
        if (jpeg.u8(at) != 0xff)
            break;
        const std::uint8_t marker = jpeg.u8(at + 1);
        if (marker == 0xff) { // fill byte
            ++at;
            continue;
        }
        // These markers stand alone, with no length behind them; reading one would take the next
        // marker for a length.
        if (marker == 0xd8 || marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7)) {
            at += 2;
            continue;
        }
        if (marker == 0xda || marker == 0xd9)
            break;
        const std::uint16_t length = jpeg.u16(at + 2);
        // The length counts its own two bytes, so anything below 2 would wrap `size`. A length of
        // 16 leaves 14 bytes of data.
        if (length < 2)
            break;
        const std::uint64_t data = at + 4;
        const std::uint64_t size = length - 2u;
        if (marker == 0xe0 && size >= 12 && jpeg.matches(data, "JFIF")) {
            const int units = jpeg.u8(data + 7);
            const double x = jpeg.u16(data + 8), y = jpeg.u16(data + 10);
            if (units == 1)
                return {pelsPerMeterFromInch(x), pelsPerMeterFromInch(y)};
            if (units == 2)
                return {pelsPerMeterFromCm(x), pelsPerMeterFromCm(y)};
        } else if (marker == 0xe1 && exif == StatedResolution{} && jpeg.matches(data, "Exif")) {
            // Skips "Exif" and the two bytes after it, to where the TIFF header begins.
            exif = tiffResolution(jpeg.from(data + 6, size >= 6 ? size - 6 : 0), 0);
        }
        at = data + size;
    }
    return exif;
}

} // namespace

// 300 dots per inch are 300 / 0.0254 = 11811.02, so 11811.
std::int32_t pelsPerMeterFromInch(double perInch) {
    return pelsPerMeter(perInch / kMetresPerInch);
}

std::int32_t pelsPerMeterFromCm(double perCm) {
    return pelsPerMeter(perCm * 100.0);
}

StatedResolution statedResolution(ScanKind kind, std::span<const std::uint8_t> bytes, int page) {
    switch (kind) {
    case ScanKind::png:
        return pngResolution(Bytes(bytes));
    case ScanKind::jpeg:
        return jpegResolution(Bytes(bytes));
    case ScanKind::tiff:
        return tiffResolution(bytes, page);
    case ScanKind::pdf:
    case ScanKind::none:
        break;
    }
    return {};
}

} // namespace zorvan
