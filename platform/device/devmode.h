// The printer setup record (DEVMODE) in its 68-byte Windows 3.1 layout, as
// forms store it: all numbers little-endian.
//
//   0  dmDeviceName[32]   zero-terminated printer name
//  32  dmSpecVersion      16 bits     34  dmDriverVersion  16 bits
//  36  dmSize             16 bits     38  dmDriverExtra    16 bits
//  40  dmFields           32 bits (which of the settings below are present)
//  44  dmOrientation 46 dmPaperSize 48 dmPaperLength 50 dmPaperWidth
//  52  dmScale 54 dmCopies 56 dmDefaultSource 58 dmPrintQuality
//  60  dmColor 62 dmDuplex 64 dmYResolution 66 dmTTOption   (16 bits each)
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace platform {

constexpr std::size_t kDevModeSize = 68;

// dmFields bits.
enum DevModeField : std::uint32_t {
    DM_ORIENTATION = 0x0001,
    DM_PAPERSIZE = 0x0002,
    DM_PAPERLENGTH = 0x0004,
    DM_PAPERWIDTH = 0x0008,
    DM_SCALE = 0x0010,
    DM_COPIES = 0x0100,
    DM_DEFAULTSOURCE = 0x0200,
    DM_PRINTQUALITY = 0x0400,
    DM_COLOR = 0x0800,
    DM_DUPLEX = 0x1000,
    DM_YRESOLUTION = 0x2000,
    DM_TTOPTION = 0x4000,
};

enum : std::int16_t {
    DMORIENT_PORTRAIT = 1,
    DMORIENT_LANDSCAPE = 2,
    DMCOLOR_MONOCHROME = 1,
    DMCOLOR_COLOR = 2,
    DMDUP_SIMPLEX = 1,
    DMDUP_VERTICAL = 2,
    DMDUP_HORIZONTAL = 3,
    DMRES_DRAFT = -1,
    DMRES_LOW = -2,
    DMRES_MEDIUM = -3,
    DMRES_HIGH = -4,
};

// Paper size codes (dmPaperSize) of the sizes we map; 256 is user-defined,
// with dmPaperLength and dmPaperWidth in tenths of a millimetre.
enum : std::int16_t {
    DMPAPER_LETTER = 1,
    DMPAPER_LEGAL = 5,
    DMPAPER_EXECUTIVE = 7,
    DMPAPER_A3 = 8,
    DMPAPER_A4 = 9,
    DMPAPER_A5 = 11,
    DMPAPER_B4 = 12,
    DMPAPER_B5 = 13,
    DMPAPER_ENV_DL = 27,
    DMPAPER_ENV_C5 = 28,
    DMPAPER_USER = 256,
};

constexpr std::uint16_t kDevModeSpecVersion = 0x030A;

struct DevMode {
    std::array<char, 32> dmDeviceName{};
    std::uint16_t dmSpecVersion = kDevModeSpecVersion;
    std::uint16_t dmDriverVersion = 0;
    std::uint16_t dmSize = kDevModeSize;
    std::uint16_t dmDriverExtra = 0;
    std::uint32_t dmFields = 0;
    std::int16_t dmOrientation = 0;
    std::int16_t dmPaperSize = 0;
    std::int16_t dmPaperLength = 0;
    std::int16_t dmPaperWidth = 0;
    std::int16_t dmScale = 0;
    std::int16_t dmCopies = 0;
    std::int16_t dmDefaultSource = 0;
    std::int16_t dmPrintQuality = 0;
    std::int16_t dmColor = 0;
    std::int16_t dmDuplex = 0;
    std::int16_t dmYResolution = 0;
    std::int16_t dmTTOption = 0;

    std::string deviceName() const;              // up to the first zero byte
    void setDeviceName(const std::string& name); // cut to 31 characters

    std::array<std::uint8_t, kDevModeSize> toBytes() const;
    // The record from exactly 68 bytes.
    static DevMode fromBytes(std::span<const std::uint8_t, kDevModeSize> bytes);

    bool operator==(const DevMode&) const = default;
};

} // namespace platform
