/*
 * Packs pictures into DIBs of the smallest depth that keeps their colours: 1, 8 or 24 bits.
 * packDib takes a decoded QImage and picks a Converter method by its format; packRows and
 * packBilevelRows let a callback write rows straight into the DIB. Each way goes through a
 * DibBlock, whose make() must succeed before rows are written and whose finish() hands the memory
 * over. Colours are counted first, and the counting stops once the answer is known. Unused bytes
 * and bits are cleared, and transparency is laid on white.
 */
#include "scan_dib.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include <vector>

#include "bitmap_check.h"
#include "image.h"
#include "string_ids.h"

namespace zorvan {

namespace {

constexpr int kFullTable8 = 256;

// The two colours of a bilevel picture in the order a 1-bit DIB keeps them:
// the darker one first.
std::array<QRgb, 2> darkerFirst(QRgb a, QRgb b) {
    // Integer brightness weights that add up to 1000. Pure blue scores 29070 and pure red 76245,
    // so blue comes first. On a tie the smaller value goes first, which makes the result
    // independent of the order in which the colours were met.
    const auto luma = [](QRgb c) { return 299 * qRed(c) + 587 * qGreen(c) + 114 * qBlue(c); };
    if (luma(b) < luma(a) || (luma(b) == luma(a) && b < a))
        std::swap(a, b);
    return {a, b};
}

// Blends by alpha with white; the 127 rounds to the nearest value. Alpha 255 leaves a channel as
// it is, and black at alpha 128 becomes 127. The result is fully opaque.
QRgb onWhitePaper(QRgb c) {
    const int alpha = qAlpha(c);
    const auto blend = [alpha](int value) {
        return (value * alpha + 255 * (255 - alpha) + 127) / 255;
    };
    return qRgb(blend(qRed(c)), blend(qGreen(c)), blend(qBlue(c)));
}

// The DIB under construction: header, colour table and rows, bottom row
// first; row(y) counts y from the top as the picture does.
class DibBlock {
public:
    // Call this first, and use the block only when it returns true. A failure has already been
    // reported to the user here, so callers just return without a DIB.
    bool make(int width, int height, int bits, const std::vector<QRgb>& table,
              StatedResolution resolution, std::uint64_t largestDib) {
        header_.biSize = BitmapInfoHeader::kSize;
        header_.biWidth = width;
        header_.biHeight = height;
        header_.biPlanes = 1;
        header_.biBitCount = static_cast<std::uint16_t>(bits);
        header_.biXPelsPerMeter = resolution.xPelsPerMeter;
        header_.biYPelsPerMeter = resolution.yPelsPerMeter;
        // In a DIB, 0 colours used means the full table of that depth. A table of 17 entries at 8
        // bits is stated as 17; a 24-bit picture has no table and also states 0.
        const bool fullTable = table.size() == (bits == 1 ? 2u : kFullTable8);
        header_.biClrUsed = fullTable ? 0 : static_cast<std::uint32_t>(table.size());
        // The size stays in 64 bits until both limits have been checked; only then is it narrowed
        // for the allocation.
        const std::uint64_t needed = dibBytesNeeded(header_);
        if (needed > largestDib || needed > kLargestBlock) {
            reportBitmapFault(BitmapFault::tooLarge, header_);
            return false;
        }
        size_ = static_cast<std::uint32_t>(needed);
        block_ = newImageBlock(size_);
        if (block_ == nullptr) {
            printError(kMsgOutOfMemory, static_cast<long>(size_));
            return false;
        }
        stride_ = static_cast<std::size_t>(dibStride(width, bits));
        // The rows start behind the table at four bytes an entry, so two colours put them 8 bytes
        // after the header.
        rowsAt_ = BitmapInfoHeader::kSize + 4 * table.size();
        header_.biSizeImage =
            static_cast<std::uint32_t>(stride_ * static_cast<std::size_t>(height));
        // Copies the header into the block, so every field, biSizeImage included, must be set
        // before this.
        header_.store(block_.get());
        std::uint8_t* entry = block_.get() + BitmapInfoHeader::kSize;
        for (const QRgb colour : table) {
            *entry++ = static_cast<std::uint8_t>(qBlue(colour));
            *entry++ = static_cast<std::uint8_t>(qGreen(colour));
            *entry++ = static_cast<std::uint8_t>(qRed(colour));
            *entry++ = 0;
        }
        return true;
    }

    // `y` must lie in 0 to height - 1. In a picture of 100 rows, row 0 is the last one in memory,
    // 99 strides behind the first.
    std::uint8_t* row(int y) {
        return block_.get() + rowsAt_ +
               static_cast<std::size_t>(header_.biHeight - 1 - y) * stride_;
    }
    std::size_t stride() const { return stride_; }

    // Copies `bytes` bytes of a row and clears the rest of it, and the bits
    // of a 1-bit row behind its last pixel, so that equal pictures give
    // equal files.
    void putRow(int y, const uchar* source, std::size_t bytes) {
        std::uint8_t* target = row(y);
        std::memcpy(target, source, std::min(bytes, stride_));
        clearTail(y, std::min(bytes, stride_));
    }
    void clearTail(int y, std::size_t from) {
        std::uint8_t* target = row(y);
        if (from < stride_)
            std::memset(target + from, 0, stride_ - from);
        // With 10 pixels at 1 bit, two bits of byte 1 are in use; 0xff00 >> 2 ends in 0xc0, which
        // keeps just those two.
        const int usedBits = header_.biWidth * header_.biBitCount;
        if (usedBits % 8 != 0)
            target[usedBits / 8] &= static_cast<std::uint8_t>(0xff00 >> (usedBits % 8));
    }

    // Gives the memory away, so row() must not be used after it.
    PackedDib finish() { return {std::move(block_), size_}; }

private:
    BitmapInfoHeader header_;
    ImageBlock block_;
    std::uint32_t size_ = 0;
    std::size_t stride_ = 0;
    std::size_t rowsAt_ = 0;
};

// Holds what the ways of packing have in common: the picture's size, its stated resolution and the
// size limit.
struct Converter {
    int width, height;
    StatedResolution resolution;
    std::uint64_t largestDib;

    std::optional<PackedDib> mono(const QImage& image) {
        QVector<QRgb> colours = image.colorTable();
        // Black and white stand in for entries the picture's table lacks. The table keeps the
        // picture's own order, because the bits are copied unchanged and must still point to the
        // same colours.
        std::vector<QRgb> table = {qRgb(0, 0, 0), qRgb(255, 255, 255)};
        for (int i = 0; i < std::min<int>(colours.size(), 2); ++i)
            table[static_cast<std::size_t>(i)] = onWhitePaper(colours[i]);
        DibBlock dib;
        if (!dib.make(width, height, 1, table, resolution, largestDib))
            return std::nullopt;
        const std::size_t bytes = static_cast<std::size_t>((width + 7) / 8);
        for (int y = 0; y < height; ++y)
            dib.putRow(y, image.constScanLine(y), bytes);
        return dib.finish();
    }

    // Leaves three outcomes for the caller: a DIB, `declined` set because a row could not be read,
    // or neither when make() failed and has told the user.
    StraightDib monoRows(bool whiteIsZero, const std::function<bool(std::uint8_t*)>& readRow) {
        StraightDib result;
        const QRgb black = qRgb(0, 0, 0), white = qRgb(255, 255, 255);
        DibBlock dib;
        // White as zero is met by swapping the table, not by inverting the pixels.
        if (!dib.make(width, height, 1,
                      whiteIsZero ? std::vector{white, black} : std::vector{black, white},
                      resolution, largestDib))
            return result;
        const std::size_t bytes = static_cast<std::size_t>((width + 7) / 8);
        for (int y = 0; y < height; ++y) {
            // `readRow` is called once a row from the top down and writes directly into the DIB,
            // with the first pixel in the highest bit.
            if (!readRow(dib.row(y))) {
                result.declined = true;
                return result;
            }
            dib.clearTail(y, bytes);
        }
        result.dib = dib.finish();
        return result;
    }

    // Pixels given as indices into `colours` (or grey levels when `colours`
    // is empty), bilevel when at most two colours are used.
    template <class IndexOf>
    std::optional<PackedDib> bilevel(QRgb dark, QRgb light, IndexOf lightAt) {
        DibBlock dib;
        if (!dib.make(width, height, 1, {dark, light}, resolution, largestDib))
            return std::nullopt;
        for (int y = 0; y < height; ++y) {
            std::uint8_t* target = dib.row(y);
            // The loop for the last pixels only sets bits, so the row must start out as zero; this
            // also clears the padding.
            std::memset(target, 0, dib.stride());
            int x = 0;
            // A whole byte of eight pixels at a time: a page has millions.
            for (; x + 8 <= width; x += 8) {
                // The first pixel ends up in the highest bit: light at both ends and dark between
                // gives 0x81.
                unsigned byte = 0;
                for (int i = 0; i < 8; ++i)
                    byte = byte << 1 | (lightAt(x + i, y) ? 1u : 0u);
                target[x / 8] = static_cast<std::uint8_t>(byte);
            }
            // Handles the up to seven pixels left over: at width 10, pixels 8 and 9 set 0x80 and
            // 0x40 in byte 1.
            for (; x < width; ++x)
                if (lightAt(x, y))
                    target[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
        }
        return dib.finish();
    }

    std::optional<PackedDib> indexed(const QImage& image) {
        std::vector<QRgb> table;
        for (const QRgb colour : image.colorTable())
            table.push_back(onWhitePaper(colour));
        // Guarantees that table[0] exists, which is the colour for every index beyond the table.
        if (table.empty())
            table.push_back(qRgb(0, 0, 0));
        const auto colourAt = [&](int x, int y) {
            const uchar index = image.constScanLine(y)[x];
            return index < table.size() ? table[index] : table[0];
        };
        // Colours are compared, not indices, so two entries that look alike on white count as one.
        // The search ends at the third colour.
        std::vector<QRgb> used;
        for (int y = 0; y < height && used.size() <= 2; ++y)
            for (int x = 0; x < width && used.size() <= 2; ++x)
                if (std::find(used.begin(), used.end(), colourAt(x, y)) == used.end())
                    used.push_back(colourAt(x, y));
        if (used.size() <= 2) {
            const std::array<QRgb, 2> pair =
                darkerFirst(used[0], used.size() > 1 ? used[1] : used[0]);
            const QRgb dark = pair[0], light = pair[1];
            // With a single colour dark equals light; the second test then leaves all bits 0
            // instead of setting them all.
            return bilevel(dark, light,
                           [&](int x, int y) { return colourAt(x, y) == light && light != dark; });
        }
        DibBlock dib;
        if (!dib.make(width, height, 8, table, resolution, largestDib))
            return std::nullopt;
        // The highest valid index. Pixels above it are written as 0, in line with colourAt.
        const auto count = static_cast<uchar>(table.size() - 1);
        for (int y = 0; y < height; ++y) {
            const uchar* source = image.constScanLine(y);
            std::uint8_t* target = dib.row(y);
            for (int x = 0; x < width; ++x)
                target[x] = source[x] <= count ? source[x] : 0;
            dib.clearTail(y, static_cast<std::size_t>(width));
        }
        return dib.finish();
    }

    // 8-bit grey levels, or at most two of them as a bilevel picture.
    template <class LevelAt> std::optional<PackedDib> grey(LevelAt levelAt, const QImage* rows) {
        // `levelAt` must give 0 to 255, as its result indexes this array. The exchange returns the
        // old mark, so a level is added only at its first sight.
        std::array<bool, 256> seen{};
        std::vector<int> levels;
        for (int y = 0; y < height && levels.size() <= 2; ++y)
            for (int x = 0; x < width && levels.size() <= 2; ++x)
                if (!std::exchange(seen[levelAt(x, y)], true))
                    levels.push_back(levelAt(x, y));
        if (levels.size() <= 2) {
            // One or two levels were found, so front and back cover both cases; with one level
            // they are the same.
            const int dark = std::min(levels.front(), levels.back());
            const int light = std::max(levels.front(), levels.back());
            return bilevel(qRgb(dark, dark, dark), qRgb(light, light, light),
                           [&](int x, int y) { return light != dark && levelAt(x, y) == light; });
        }
        // Entry i is grey level i, so a pixel's level can be stored directly as its index.
        std::vector<QRgb> ramp(kFullTable8);
        for (int i = 0; i < kFullTable8; ++i)
            ramp[static_cast<std::size_t>(i)] = qRgb(i, i, i);
        DibBlock dib;
        if (!dib.make(width, height, 8, ramp, resolution, largestDib))
            return std::nullopt;
        for (int y = 0; y < height; ++y) {
            // When given, `rows` must hold the same levels as `levelAt`, one byte a pixel, so that
            // whole rows can be copied.
            if (rows != nullptr) {
                dib.putRow(y, rows->constScanLine(y), static_cast<std::size_t>(width));
                continue;
            }
            std::uint8_t* target = dib.row(y);
            for (int x = 0; x < width; ++x)
                target[x] = static_cast<std::uint8_t>(levelAt(x, y));
            dib.clearTail(y, static_cast<std::size_t>(width));
        }
        return dib.finish();
    }

    std::optional<PackedDib> trueColour(const QImage& rgb);
    StraightDib straight(int channels, const std::function<bool(std::uint8_t*)>& readRow);
};

// The colours of a picture, as long as there are at most 256 of them.
class ColourSet {
public:
    // Index of `colour` (24 bits), added when new; -1 once there would be
    // more than 256.
    int indexOf(QRgb colour) {
        // The product wraps at 32 bits, and the shift keeps its top ten, a slot from 0 to 1023.
        std::size_t slot = (colour * 2654435761u) >> 22 & (kSlots - 1);
        // At most 256 of the 1024 slots are ever taken, so this search always meets an empty one
        // and ends.
        while (keys_[slot] != kEmpty) {
            if (keys_[slot] == colour)
                return values_[slot];
            slot = (slot + 1) & (kSlots - 1);
        }
        // Tested only after the search, so colours already in the set are still found when it is
        // full.
        if (colours_.size() == kFullTable8)
            return -1;
        keys_[slot] = colour;
        values_[slot] = static_cast<int>(colours_.size());
        colours_.push_back(colour);
        return values_[slot];
    }
    const std::vector<QRgb>& colours() const { return colours_; }

private:
    static constexpr std::size_t kSlots = 1024;
    // Colours passed in have 24 bits, so none of them can equal this mark.
    static constexpr QRgb kEmpty = 0xffffffffu;
    std::array<QRgb, kSlots> keys_ = [] {
        std::array<QRgb, kSlots> keys;
        keys.fill(kEmpty);
        return keys;
    }();
    std::array<int, kSlots> values_{};
    // In order of arrival; a colour's position here is the index that indexOf returns.
    std::vector<QRgb> colours_;
};

std::optional<PackedDib> Converter::trueColour(const QImage& rgb) {
    // Reads four bytes a pixel, so `rgb` must be a 32-bit format. The alpha byte is masked off
    // because it plays no part in comparing colours.
    const auto pixel = [&](int x, int y) {
        return reinterpret_cast<const QRgb*>(rgb.constScanLine(y))[x] & 0xffffffu;
    };
    // One pass tells grey, few colours or many; it stops as soon as the
    // picture is known to be neither grey nor of few colours.
    ColourSet set;
    bool greyOnly = true, few = true;
    // No 24-bit colour has this value, so the first pixel is always examined. After that, runs of
    // one colour skip the tests and the table lookup.
    QRgb last = 0xffffffffu;
    for (int y = 0; y < height && (greyOnly || few); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            const QRgb colour = line[x] & 0xffffffu;
            if (colour == last)
                continue;
            last = colour;
            greyOnly =
                greyOnly && qRed(colour) == qGreen(colour) && qGreen(colour) == qBlue(colour);
            // Once the set has overflowed, `few` stays false and the set is not asked again.
            few = few && set.indexOf(colour) >= 0;
            if (!greyOnly && !few)
                break;
        }
    }
    // Grey is tried before the palette. The three channels are equal here, so blue alone gives the
    // level.
    if (greyOnly)
        return grey([&](int x, int y) { return static_cast<int>(qBlue(pixel(x, y))); }, nullptr);
    if (few && set.colours().size() <= 2) {
        const std::vector<QRgb>& colours = set.colours();
        const std::array<QRgb, 2> pair =
            darkerFirst(colours[0], colours.size() > 1 ? colours[1] : colours[0]);
        const QRgb dark = pair[0], light = pair[1];
        return bilevel(qRgb(qRed(dark), qGreen(dark), qBlue(dark)),
                       qRgb(qRed(light), qGreen(light), qBlue(light)), [&](int x, int y) {
                           return pixel(x, y) == (light & 0xffffffu) && light != dark;
                       });
    }
    if (few) {
        // The palette in colour order, so that equal pictures give equal files.
        std::vector<QRgb> table = set.colours();
        std::sort(table.begin(), table.end());
        // Filling a second set in sorted order makes each index the colour's position in the
        // sorted table. Indices from `set` would point to the wrong entries.
        ColourSet sorted;
        for (const QRgb colour : table)
            sorted.indexOf(colour);
        std::vector<QRgb> opaque;
        for (const QRgb colour : table)
            opaque.push_back(colour | 0xff000000u);
        DibBlock dib;
        if (!dib.make(width, height, 8, opaque, resolution, largestDib))
            return std::nullopt;
        for (int y = 0; y < height; ++y) {
            std::uint8_t* target = dib.row(y);
            // Each colour is already in `sorted`, so this only looks up and never adds or returns
            // -1.
            for (int x = 0; x < width; ++x)
                target[x] = static_cast<std::uint8_t>(sorted.indexOf(pixel(x, y)));
            dib.clearTail(y, static_cast<std::size_t>(width));
        }
        return dib.finish();
    }
    DibBlock dib;
    if (!dib.make(width, height, 24, {}, resolution, largestDib))
        return std::nullopt;
    // Each row straight into the DIB in its byte order (blue, green, red): a
    // page's copy of 26 MB in between would cost as much as the rest.
    for (int y = 0; y < height; ++y) {
        const QRgb* source = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        std::uint8_t* target = dib.row(y);
        int x = 0;
        // Four pixels at a time: their low three bytes (blue, green, red in
        // memory) packed into three words.
        for (; x + 4 <= width; x += 4, target += 12) {
            const std::uint32_t a = source[x], b = source[x + 1], c = source[x + 2],
                                d = source[x + 3];
            // The first word holds all of a and the blue of b, the second the rest of b and the
            // blue and green of c, the third the red of c and all of d. The byte order is right
            // only on a little-endian machine.
            const std::uint32_t words[3] = {(a & 0xffffffu) | b << 24, (b >> 8 & 0xffffu) | c << 16,
                                            (c >> 16 & 0xffu) | d << 8};
            std::memcpy(target, words, sizeof words);
        }
        // One to three pixels may remain when the width is not a multiple of four.
        for (; x < width; ++x, target += 3) {
            const QRgb colour = source[x];
            target[0] = static_cast<std::uint8_t>(colour);
            target[1] = static_cast<std::uint8_t>(colour >> 8);
            target[2] = static_cast<std::uint8_t>(colour >> 16);
        }
        // Five pixels use 15 bytes of a 16-byte row, so one byte is cleared.
        dib.clearTail(y, static_cast<std::size_t>(width) * 3);
    }
    return dib.finish();
}

// Reads the rows at full depth first and judges the colours afterwards. As in monoRows, a failed
// make() returns neither a DIB nor `declined`.
StraightDib Converter::straight(int channels, const std::function<bool(std::uint8_t*)>& readRow) {
    StraightDib result;
    std::vector<QRgb> ramp;
    if (channels == 1) {
        ramp.resize(kFullTable8);
        for (int i = 0; i < kFullTable8; ++i)
            ramp[static_cast<std::size_t>(i)] = qRgb(i, i, i);
    } else if (channels != 3) {
        result.declined = true;
        return result;
    }
    DibBlock dib;
    if (!dib.make(width, height, channels * 8, ramp, resolution, largestDib))
        return result;
    const auto used = static_cast<std::size_t>(width) * static_cast<std::size_t>(channels);
    for (int y = 0; y < height; ++y) {
        // With three channels the callback must deliver blue, green, red, the order in which the
        // DIB keeps them.
        if (!readRow(dib.row(y))) {
            result.declined = true;
            return result;
        }
        dib.clearTail(y, used);
    }
    // The same judgement of the colours as for a decoded picture; it stops
    // as soon as the picture is known to need this depth.
    if (channels == 1) {
        std::array<bool, 256> seen{};
        std::vector<int> levels;
        for (int y = 0; y < height && levels.size() <= 2; ++y) {
            const std::uint8_t* line = dib.row(y);
            for (int x = 0; x < width && levels.size() <= 2; ++x)
                if (!std::exchange(seen[line[x]], true))
                    levels.push_back(line[x]);
        }
        if (levels.size() <= 2) {
            // Black and white stored as grey levels, as scanners often
            // write it: the bilevel DIB is made from the rows at hand
            // rather than decoding the file a second time.
            const int dark = std::min(levels.front(), levels.back());
            const int light = std::max(levels.front(), levels.back());
            // Reads from `dib` while a second, smaller block is filled, so both are in memory for
            // a while. The 8-bit one is dropped on return.
            result.dib = bilevel(qRgb(dark, dark, dark), qRgb(light, light, light),
                                 [&dib, light, dark](int x, int y) {
                                     return light != dark && dib.row(y)[x] == light;
                                 });
            return result;
        }
    } else {
        ColourSet set;
        bool greyOnly = true, few = true;
        QRgb last = 0xffffffffu;
        for (int y = 0; y < height && (greyOnly || few); ++y) {
            const std::uint8_t* line = dib.row(y);
            for (int x = 0; x < width; ++x, line += 3) {
                const QRgb colour = qRgb(line[2], line[1], line[0]) & 0xffffffu;
                if (colour == last)
                    continue;
                last = colour;
                greyOnly = greyOnly && line[0] == line[1] && line[1] == line[2];
                few = few && set.indexOf(colour) >= 0;
                if (!greyOnly && !few)
                    break;
            }
        }
        // A grey picture or one of at most 256 colours needs no 24 bits. It is declined instead of
        // being converted here, and its rows are discarded.
        result.declined = greyOnly || few;
    }
    if (!result.declined)
        result.dib = dib.finish();
    return result;
}

// The picture without transparency: RGB32, transparent parts on white.
QImage opaque(const QImage& image) {
    if (!image.hasAlphaChannel())
        return image.convertToFormat(QImage::Format_RGB32);
    // A rendered PDF page lies on white paper already: its 32-bit pixels
    // are taken as they are (the alpha byte is not looked at).
    if (image.format() == QImage::Format_ARGB32 ||
        image.format() == QImage::Format_ARGB32_Premultiplied) {
        bool opaqueOnly = true;
        for (int y = 0; y < image.height() && opaqueOnly; ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x)
                opaqueOnly = opaqueOnly && qAlpha(line[x]) == 255;
        }
        // The picture keeps its ARGB format here, which suits trueColour because that masks the
        // alpha byte.
        if (opaqueOnly)
            return image;
    }
    // Blending needs plain colour values, so a premultiplied picture is converted first; otherwise
    // alpha would count twice.
    QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(argb.scanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            line[x] = onWhitePaper(line[x]);
    }
    return argb.convertToFormat(QImage::Format_RGB32);
}

} // namespace

std::optional<PackedDib> packDib(const QImage& image, StatedResolution resolution,
                                 std::uint64_t largestDib) {
    Converter converter{image.width(), image.height(), resolution, largestDib};
    // The colour counts further on take the first colour found, so a picture without pixels has to
    // stop here.
    if (image.isNull())
        return std::nullopt;
    switch (image.format()) {
    case QImage::Format_Mono:
        return converter.mono(image);
    case QImage::Format_MonoLSB:
        // A DIB keeps the leftmost pixel in the highest bit, so the reversed bit order is turned
        // round before the bytes are copied.
        return converter.mono(image.convertToFormat(QImage::Format_Mono));
    case QImage::Format_Indexed8:
        return converter.indexed(image);
    case QImage::Format_Grayscale8:
    case QImage::Format_Grayscale16: {
        // Levels of 16 bits are reduced to 8 before counting, so levels that differ only below
        // that merge into one.
        const QImage levels = image.convertToFormat(QImage::Format_Grayscale8);
        return converter.grey(
            [&](int x, int y) { return static_cast<int>(levels.constScanLine(y)[x]); }, &levels);
    }
    default:
        // All other formats, those with transparency included, become 32-bit pixels first and may
        // still end up as 1 or 8 bits.
        return converter.trueColour(opaque(image));
    }
}

StraightDib packRows(int width, int height, int channels, StatedResolution resolution,
                     std::uint64_t largestDib, const std::function<bool(std::uint8_t*)>& readRow) {
    Converter converter{width, height, resolution, largestDib};
    return converter.straight(channels, readRow);
}

StraightDib packBilevelRows(int width, int height, bool whiteIsZero, StatedResolution resolution,
                            std::uint64_t largestDib,
                            const std::function<bool(std::uint8_t*)>& readRow) {
    Converter converter{width, height, resolution, largestDib};
    return converter.monoRows(whiteIsZero, readRow);
}

} // namespace zorvan
