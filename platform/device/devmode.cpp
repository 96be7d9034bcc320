/*
 * Converts a DevMode to and from its 68-byte record. The name is copied as a block, then Writer or
 * Reader steps through the numbers with a running offset. Nothing in the bytes labels a field, so
 * toBytes and fromBytes must list the fields in the same order.
 */
#include "devmode.h"

#include <algorithm>
#include <cstring>

#include "bytes_le.h"

namespace platform {
namespace {

// Appends little-endian numbers at at_, without checking for the end: the caller's fields must add
// up to at most kDevModeSize.
class Writer {
public:
    explicit Writer(std::array<std::uint8_t, kDevModeSize>& out) : out_(out) {}
    void word(std::uint16_t v) {
        storeLe16(out_.data() + at_, v);
        at_ += 2;
    }
    void dword(std::uint32_t v) {
        word(static_cast<std::uint16_t>(v));
        word(static_cast<std::uint16_t>(v >> 16));
    }
    void skip(std::size_t n) { at_ += n; }

private:
    std::array<std::uint8_t, kDevModeSize>& out_;
    std::size_t at_ = 0;
};

class Reader {
public:
    explicit Reader(std::span<const std::uint8_t, kDevModeSize> in) : in_(in) {}
    std::uint16_t word() {
        const std::uint16_t v = loadLe16(in_.data() + at_);
        at_ += 2;
        return v;
    }
    std::int16_t sword() { return static_cast<std::int16_t>(word()); }
    std::uint32_t dword() {
        // The low word is read in a statement of its own, because the operands of | have no fixed
        // order of evaluation.
        const std::uint32_t low = word();
        return low | (static_cast<std::uint32_t>(word()) << 16);
    }
    void skip(std::size_t n) { at_ += n; }

private:
    std::span<const std::uint8_t, kDevModeSize> in_;
    std::size_t at_ = 0;
};

} // namespace

std::string DevMode::deviceName() const {
    // A name that fills all 32 bytes without a zero is returned whole.
    const auto end = std::find(dmDeviceName.begin(), dmDeviceName.end(), '\0');
    return std::string(dmDeviceName.begin(), end);
}

void DevMode::setDeviceName(const std::string& name) {
    // Clearing first removes the rest of a longer old name and supplies the closing zero, as at
    // most 31 characters are copied.
    dmDeviceName.fill('\0');
    std::memcpy(dmDeviceName.data(), name.data(), std::min(name.size(), dmDeviceName.size() - 1));
}

std::array<std::uint8_t, kDevModeSize> DevMode::toBytes() const {
    std::array<std::uint8_t, kDevModeSize> out{};
    // All 32 bytes are copied, including those behind the zero, so a record read by fromBytes is
    // written back unchanged.
    std::memcpy(out.data(), dmDeviceName.data(), dmDeviceName.size());
    Writer w(out);
    w.skip(dmDeviceName.size());
    w.word(dmSpecVersion);
    w.word(dmDriverVersion);
    w.word(dmSize);
    w.word(dmDriverExtra);
    w.dword(dmFields);
    // Twelve words from offset 44 end exactly at 68.
    for (std::int16_t v :
         {dmOrientation, dmPaperSize, dmPaperLength, dmPaperWidth, dmScale, dmCopies,
          dmDefaultSource, dmPrintQuality, dmColor, dmDuplex, dmYResolution, dmTTOption})
        w.word(static_cast<std::uint16_t>(v));
    return out;
}

DevMode DevMode::fromBytes(std::span<const std::uint8_t, kDevModeSize> bytes) {
    DevMode d;
    std::memcpy(d.dmDeviceName.data(), bytes.data(), d.dmDeviceName.size());
    Reader r(bytes);
    r.skip(d.dmDeviceName.size());
    d.dmSpecVersion = r.word();
    d.dmDriverVersion = r.word();
    d.dmSize = r.word();
    d.dmDriverExtra = r.word();
    d.dmFields = r.dword();
    for (std::int16_t* v : {&d.dmOrientation, &d.dmPaperSize, &d.dmPaperLength, &d.dmPaperWidth,
                            &d.dmScale, &d.dmCopies, &d.dmDefaultSource, &d.dmPrintQuality,
                            &d.dmColor, &d.dmDuplex, &d.dmYResolution, &d.dmTTOption})
        *v = r.sword();
    return d;
}

} // namespace platform
