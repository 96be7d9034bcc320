// Adapting a page image to the page and the screen: every destination pixel
// is a copy of one source pixel (no colour arithmetic), chosen by adding the
// reduced size ratio as the original's 16-bit sums did. The sums here are 32
// bits wide, so the choice is exactly
//   destination row r    = source row    min((r + 1) x Hs / Hd, Hs - 1),
//   destination pixel c  = source pixel  min((c + 1) x Ws / Wd, Ws - 1)
// for every size. The pixel choice of a row is the same for all rows, so it is
// worked out once; each row then touches its destination pixels once and only
// the source rows that are sampled are read.
#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include <vector>

#include "bit_gather.h"
#include "bitmap_check.h"
#include "bytes_le.h"
#include "image.h"
#include "image_memory.h"
#include "module_names.h"
#include "string_ids.h"
#include "stringtable.h"
#include "util.h"

namespace zorvan {

namespace {

// Places of the internal checks of adapting a picture (module IMAGE).
constexpr int kAdaptBadDepth = 2;
constexpr int kMemoryDcWithoutBitmap = 3;

constexpr std::uint16_t smallPrimes[] = {2, 3, 5, 7, 11, 13, 17};
constexpr std::uint8_t bitMask[] = {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01};

struct Frame {
    const std::uint8_t* sourceRows = nullptr;
    std::int32_t sourceStride = 0;
    std::int32_t ws = 0, hs = 0;
    std::uint8_t* destRows = nullptr;
    std::int32_t destStride = 0;
    std::int32_t wd = 0, hd = 0;
    const char* caption = nullptr; // the meter's
};

// Source pixel of each destination pixel, by the running sum.
std::vector<std::uint32_t> pixelChoice(std::int32_t ws, std::int32_t wd) {
    std::uint16_t xs = 0, xd = 0;
    reduceRatio(ws, wd, xs, xd);
    std::vector<std::uint32_t> choice(static_cast<std::size_t>(wd));
    std::uint32_t sum = 0;
    std::int32_t c = 0;
    for (std::int32_t k = 0; k < ws && c < wd; ++k) {
        sum += xd;
        while (sum > xs && c < wd) {
            choice[c++] = static_cast<std::uint32_t>(k);
            sum -= xs;
        }
    }
    while (c < wd)
        choice[c++] = static_cast<std::uint32_t>(ws - 1);
    return choice;
}

// Runs the row frame: one destination row per meter step. 0 done, 1 cancelled.
template <class ProduceRow> int adaptRows(const Frame& f, Progress& meter, ProduceRow produce) {
    meter.setup(f.caption, static_cast<unsigned short>(f.hd));
    std::uint16_t ys = 0, yd = 0;
    reduceRatio(f.hs, f.hd, ys, yd);
    std::uint32_t sum = 0;
    std::int32_t r = 0;
    for (std::int32_t i = 0; i < f.hs && r < f.hd; ++i) {
        sum += yd;
        while (sum > ys && r < f.hd) {
            produce(f.sourceRows + static_cast<std::size_t>(i) * f.sourceStride,
                    f.destRows + static_cast<std::size_t>(r) * f.destStride);
            if (meter.step() == 0)
                return 1;
            sum -= ys;
            ++r;
        }
    }
    for (; r < f.hd; ++r) {
        produce(f.sourceRows + static_cast<std::size_t>(f.hs - 1) * f.sourceStride,
                f.destRows + static_cast<std::size_t>(r) * f.destStride);
        if (meter.step() == 0)
            return 1;
    }
    return 0;
}

void clearTail(std::uint8_t* row, std::size_t used, std::int32_t stride) {
    if (used < static_cast<std::size_t>(stride))
        std::memset(row + used, 0, static_cast<std::size_t>(stride) - used);
}

bool oneBitGatherAllowed = true;

// The gathering of each destination byte, or none when the pixels of some
// byte do not lie in order within eight source bytes (a picture made
// larger repeats pixels).
std::vector<GatherByte> gatherPlan(const std::vector<std::uint32_t>& choice) {
    std::vector<GatherByte> plan;
    for (std::size_t first = 0; first < choice.size(); first += 8) {
        const std::size_t count = std::min<std::size_t>(8, choice.size() - first);
        GatherByte byte{0, choice[first] / 8, static_cast<std::uint32_t>(8 - count)};
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint32_t bit = choice[first + i] - 8 * byte.start;
            if (bit > 63 || (i > 0 && choice[first + i] <= choice[first + i - 1]))
                return {};
            byte.mask |= std::uint64_t{1} << (63 - bit);
        }
        plan.push_back(byte);
    }
    return plan;
}

int gather1Bit(const Frame& f, const std::vector<GatherByte>& plan, Progress& meter) {
    const auto stride = static_cast<std::size_t>(f.sourceStride);
    return adaptRows(f, meter, [&](const std::uint8_t* src, std::uint8_t* dst) {
        gatherRow(src, stride, plan.data(), plan.size(), dst);
        clearTail(dst, plan.size(), f.destStride);
    });
}

// For 1 bit a picture made smaller gathers the eight pixels of each
// destination byte at once where the processor can. Otherwise each sampled
// source row is first spread to a byte a pixel through a table of the 256
// byte values, so that the eight pixels of a destination byte are eight
// independent loads. For 4 bits each
// destination pixel keeps the byte of its source pixel and the shift inside
// it, so a row needs no arithmetic beyond masking and shifting.
int adapt1Bit(const Frame& f, Progress& meter) {
    static const std::array<std::array<std::uint8_t, 8>, 256> spread = [] {
        std::array<std::array<std::uint8_t, 8>, 256> table{};
        for (std::size_t value = 0; value < 256; ++value)
            for (std::size_t i = 0; i < 8; ++i)
                table[value][i] = static_cast<std::uint8_t>((value >> (7 - i)) & 1);
        return table;
    }();
    const std::vector<std::uint32_t> choice = pixelChoice(f.ws, f.wd);
    if (oneBitGatherAllowed && fastBitGather()) {
        const std::vector<GatherByte> plan = gatherPlan(choice);
        if (!plan.empty())
            return gather1Bit(f, plan, meter);
    }
    const std::size_t sourceBytes = (static_cast<std::size_t>(f.ws) + 7) / 8;
    std::vector<std::uint8_t> pixels(sourceBytes * 8);
    const std::size_t whole = static_cast<std::size_t>(f.wd) / 8;
    const int rest = f.wd % 8;
    return adaptRows(f, meter, [&](const std::uint8_t* src, std::uint8_t* dst) {
        // Locals, so that the stores into the row do not make the compiler
        // fetch the captured sizes and pointers again for every byte.
        std::uint8_t* const p = pixels.data();
        const std::size_t count = sourceBytes;
        for (std::size_t i = 0; i < count; ++i) {
            std::uint64_t eight;
            std::memcpy(&eight, spread[src[i]].data(), 8);
            std::memcpy(p + 8 * i, &eight, 8);
        }
        const std::uint32_t* k = choice.data();
        const std::size_t bytes = whole;
        for (std::size_t b = 0; b < bytes; ++b, k += 8)
            dst[b] = static_cast<std::uint8_t>(p[k[0]] << 7 | p[k[1]] << 6 | p[k[2]] << 5 |
                                               p[k[3]] << 4 | p[k[4]] << 3 | p[k[5]] << 2 |
                                               p[k[6]] << 1 | p[k[7]]);
        // The last byte's pixels behind the row's end stay cleared.
        if (rest != 0) {
            unsigned byte = 0;
            for (int x = 0; x < rest; ++x)
                byte |= static_cast<unsigned>(p[k[x]]) << (7 - x);
            dst[whole] = static_cast<std::uint8_t>(byte);
        }
        clearTail(dst, whole + (rest != 0 ? 1 : 0), f.destStride);
    });
}

int adapt4Bit(const Frame& f, Progress& meter) {
    const std::vector<std::uint32_t> choice = pixelChoice(f.ws, f.wd);
    std::vector<std::uint32_t> where(choice.size() + 1);
    for (std::size_t c = 0; c < choice.size(); ++c)
        where[c] = (choice[c] >> 1) << 8 | ((choice[c] & 1) != 0 ? 0 : 4);
    const std::size_t bytes = (static_cast<std::size_t>(f.wd) + 1) / 2;
    return adaptRows(f, meter, [&](const std::uint8_t* src, std::uint8_t* dst) {
        const std::uint32_t* w = where.data();
        for (std::size_t b = 0; b < bytes; ++b, w += 2) {
            const unsigned left = (src[w[0] >> 8] >> (w[0] & 0xff)) & 0x0f;
            const unsigned right = (src[w[1] >> 8] >> (w[1] & 0xff)) & 0x0f;
            dst[b] = static_cast<std::uint8_t>(left << 4 | right);
        }
        if (f.wd % 2 != 0)
            dst[bytes - 1] &= 0xf0;
        clearTail(dst, bytes, f.destStride);
    });
}

int adapt8Bit(const Frame& f, Progress& meter) {
    const std::vector<std::uint32_t> choice = pixelChoice(f.ws, f.wd);
    return adaptRows(f, meter, [&](const std::uint8_t* src, std::uint8_t* dst) {
        const std::uint32_t* k = choice.data();
        for (std::int32_t c = 0; c < f.wd; ++c)
            dst[c] = src[k[c]];
        clearTail(dst, static_cast<std::size_t>(f.wd), f.destStride);
    });
}

int adapt24Bit(const Frame& f, Progress& meter) {
    std::vector<std::uint32_t> choice = pixelChoice(f.ws, f.wd);
    for (std::uint32_t& k : choice)
        k *= 3;
    // Pixels whose source has a fourth byte in its row, and which are not
    // the last of the destination row, move as one 32-bit word; its fourth
    // byte is overwritten by the next pixel.
    std::size_t wide = 0;
    while (wide + 1 < choice.size() &&
           choice[wide] + 4 <= static_cast<std::uint32_t>(f.sourceStride))
        ++wide;
    return adaptRows(f, meter, [&](const std::uint8_t* src, std::uint8_t* dst) {
        const std::uint32_t* k = choice.data();
        std::uint8_t* out = dst;
        std::size_t c = 0;
        for (; c < wide; ++c, out += 3)
            std::memcpy(out, src + k[c], 4);
        for (; c < choice.size(); ++c, out += 3)
            std::memcpy(out, src + k[c], 3);
        clearTail(dst, static_cast<std::size_t>(f.wd) * 3, f.destStride);
    });
}

} // namespace

void allowOneBitGather(bool allowed) {
    oneBitGatherAllowed = allowed;
}

int get1Pixel(unsigned char byte, int x) {
    return (byte & bitMask[x & 7]) != 0 ? 1 : 0;
}

unsigned char put1Pixel(unsigned char value, int x) {
    return value == 0 ? 0 : static_cast<unsigned char>(value << (7 - (x & 7)));
}

int get4Pixel(unsigned char byte, int x) {
    return (x & 1) != 0 ? (byte & 0x0f) : (byte >> 4);
}

unsigned char put4Pixel(unsigned char value, int x) {
    return (x & 1) != 0 ? value : static_cast<unsigned char>(value << 4);
}

void reduceRatio(std::int32_t a, std::int32_t b, std::uint16_t& ra, std::uint16_t& rb) {
    for (const std::uint16_t p : smallPrimes) {
        while (a % p == 0 && b % p == 0 && (a != 0 || b != 0)) {
            a /= p;
            b /= p;
        }
    }
    ra = static_cast<std::uint16_t>(a);
    rb = static_cast<std::uint16_t>(b);
}

int adaptBits(const std::uint8_t* source, const std::uint8_t* adapted, ImageBlock& bits,
              Progress& meter) {
    const BitmapInfoHeader from = BitmapInfoHeader::load(source);
    const BitmapInfoHeader to = BitmapInfoHeader::load(adapted);
    int (*routine)(const Frame&, Progress&) = nullptr;
    switch (from.biBitCount) {
    case 1:
        routine = adapt1Bit;
        break;
    case 4:
        routine = adapt4Bit;
        break;
    case 8:
        routine = adapt8Bit;
        break;
    case 24:
        routine = adapt24Bit;
        break;
    default:
        printInternError(kMsgInternalError, kModuleImage, kAdaptBadDepth);
        return -1;
    }
    Frame f;
    f.ws = from.biWidth;
    f.hs = from.biHeight;
    f.wd = to.biWidth;
    f.hd = to.biHeight;
    if (f.ws <= 0 || f.hs <= 0 || f.wd < 0 || f.hd < 0)
        return -1;
    f.sourceStride = dibStride(f.ws, from.biBitCount);
    f.destStride = dibStride(f.wd, from.biBitCount);
    f.sourceRows = source + BitmapInfoHeader::kSize + 4 * getNumColors(from);

    const std::uint64_t size =
        static_cast<std::uint64_t>(f.hd) * static_cast<std::uint32_t>(f.destStride);
    if (size <= kLargestBlock)
        bits = newImageBlock(size);
    if (size > kLargestBlock || bits == nullptr) {
        printError(kMsgOutOfMemory, static_cast<long>(std::min<std::uint64_t>(size, 0x7fffffff)));
        return -1;
    }
    f.destRows = bits.get();
    // Loaded here, outside the row loops, which stay as small as they are.
    const std::string caption = loadString(kMsgAdaptBitmap);
    f.caption = caption.c_str();
    return routine(f, meter);
}

int Image::mkMemHdc(const Device& device, int width, int height, Progress& meter) {
    hdc.reset();
    if (dib == nullptr)
        return -1;
    makeNumColors();
    const BitmapInfoHeader header = BitmapInfoHeader::load(dib.get());
    // A DIB from a form file is only checked for its sizes when read; what
    // cannot be shown is refused here rather than read past its block.
    const BitmapFault fault = checkBitmap(header, dibByteCount(), false);
    if (fault != BitmapFault::none) {
        reportBitmapFault(fault, header);
        return -1;
    }
    if (hpal == nullptr && numColors != 0 && device.paletteBased())
        makePalette();

    auto context = device.createCompatibleDC();
    if (context == nullptr) {
        printError(kMsgOutOfMemory, 2L);
        return -1;
    }
    const auto targetHeight =
        static_cast<int>(static_cast<double>(height) / 1440.0 * device.logPixelsY());
    const auto targetWidth =
        static_cast<int>(static_cast<double>(width) / 1440.0 * device.logPixelsX());
    hbitmap = device.createBitmapToFill(targetWidth, targetHeight);
    if (hbitmap == nullptr) {
        printError(kMsgOutOfMemory,
                   static_cast<long>(std::max(targetWidth, 0)) * 4 * std::max(targetHeight, 0));
        hdc = std::move(context);
        return -1;
    }
    context->selectBitmap(hbitmap.get());
    context->setMapMode(device.mapping());
    if (hpal != nullptr)
        context->selectPalette(hpal.get());
    hdc = std::move(context);

    const std::size_t headBytes = BitmapInfoHeader::kSize + 4u * numColors;
    std::vector<std::uint8_t> copy(dib.get(), dib.get() + headBytes);
    storeLe32(copy.data() + 4, static_cast<std::uint32_t>(targetWidth));
    storeLe32(copy.data() + 8, static_cast<std::uint32_t>(targetHeight));

    ImageBlock bits;
    const int result = adaptBits(dib.get(), copy.data(), bits, meter);
    if (result != 0) {
        // Not filled: black, as a new bitmap is, not what its block held.
        std::fill(hbitmap->bits.begin(), hbitmap->bits.end(), std::uint8_t{0});
        return -1;
    }
    device.setDIBits(*hdc, *hbitmap, copy.data(), bits.get());
    return 0;
}

int Image::mkMemHdc(const Device& device) {
    auto context = device.createCompatibleDC();
    if (context == nullptr) {
        printError(kMsgOutOfMemory, 2L);
        return -1;
    }
    const Palette* previous = nullptr;
    if (hpal != nullptr)
        previous = context->selectPalette(hpal.get());
    if (hbitmap == nullptr)
        printInternError(kMsgInternalError, kModuleImage, kMemoryDcWithoutBitmap);
    else
        context->selectBitmap(hbitmap.get());
    context->setMapMode(device.mapping());
    if (hpal != nullptr)
        context->selectPalette(previous);
    hdc = std::move(context);
    return 0;
}

} // namespace zorvan
