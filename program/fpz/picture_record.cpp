/*
 * Codes a DIB's rows into a picture record and decodes them again, by one of three methods: Group
 * 4, filtered Deflate in bands, or plain storage. When writing, a RecordEncoder picks a method,
 * encode fills one slot of pieces_ for each piece, and finishParts settles the final method once
 * the sizes are known. When reading, parseRecordHead, checkDibHead, decodePieces and decodePiece
 * run in this order, each relying on what the earlier ones have established. Pieces do not depend
 * on one another, and the working buffers belong to the thread.
 */
#include "picture_record.h"

#include <algorithm>
#include <cstring>
#include <libdeflate.h>
#include <memory>
#include <new>

#include "bytes_le.h"
#include "ccitt_g4.h"
#include "dib_layout.h"
#include "g4_decode.h"
#include "row_filter.h"

namespace zorvan {

namespace fpz {

namespace {

struct Geometry {
    std::size_t width = 0;
    std::size_t height = 0;
    std::size_t stride = 0;
    int bitCount = 0;
    int pixelBytes = 1; // the step of PNG's filters
};

// Rows are padded to multiples of 4 bytes: 10 pixels of 24 bits are 240 bits, and (240 + 31) / 32
// * 4 gives 32 bytes. The filter step is 3 bytes there, and 1 for depths below 8 bits. Width and
// height must be positive, since a negative one turns into a huge unsigned number.
Geometry geometryOf(const BitmapInfoHeader& header) {
    Geometry g;
    g.width = static_cast<std::size_t>(header.biWidth);
    g.height = static_cast<std::size_t>(header.biHeight);
    g.bitCount = header.biBitCount;
    g.stride = (g.width * static_cast<std::size_t>(g.bitCount) + 31) / 32 * 4;
    g.pixelBytes = std::max(1, g.bitCount / 8);
    return g;
}

// Whether every bit of the rows behind the last pixel is 0: only such rows
// come back from Group 4, which codes pixels alone.
bool paddingClear(const std::uint8_t* rows, const Geometry& g) {
    // This holds for 1 bit a pixel only. At a width of 10, one byte is fully used, tailBits is 2
    // and the mask 0x3F covers the six spare bits of the second byte; the bytes up to the stride
    // follow.
    const std::size_t used = g.width / 8;
    const unsigned tailBits = static_cast<unsigned>(g.width % 8);
    const std::uint8_t tailMask = static_cast<std::uint8_t>(0xFFu >> tailBits);
    for (std::size_t y = 0; y < g.height; ++y) {
        const std::uint8_t* row = rows + y * g.stride;
        std::size_t x = used;
        // At a width divisible by 8 there is no shared byte, and with a full stride, such as 32
        // pixels in 4 bytes, row[x] would already lie behind the row.
        if (tailBits != 0) {
            if ((row[x] & tailMask) != 0)
                return false;
            ++x;
        }
        for (; x < g.stride; ++x)
            if (row[x] != 0)
                return false;
    }
    return true;
}

// The bit value of the fewer pixels: coded as black, the paper's colour as
// white, whose long runs have the short codes.
int rarerBit(const std::uint8_t* rows, const Geometry& g) {
    // Pixels in a last, partly used byte are not counted. That can cost size but not correctness,
    // because the chosen bit is stored in the record head. A tie gives 1.
    std::uint64_t ones = 0;
    for (std::size_t y = 0; y < g.height; ++y) {
        const std::uint8_t* row = rows + y * g.stride;
        for (std::size_t x = 0; x < g.width / 8; ++x)
            ones += static_cast<unsigned>(__builtin_popcount(row[x]));
    }
    return ones * 2 <= std::uint64_t{g.width / 8 * 8} * g.height ? 1 : 0;
}

// The level of the trial that decides between filtered and plain rows.
constexpr int kTrialLevel = 1;
// The rows of that trial: the first of the band.
constexpr std::size_t kTrialRows = 64;

// What each thread that codes bands keeps from band to band: a compressor
// a level and the buffers of the filtered rows and of their stream, which
// would otherwise be taken from the system afresh (and faulted in) for each
// band of each page.
struct Scratch {
    struct Free {
        void operator()(libdeflate_compressor* compressor) const {
            libdeflate_free_compressor(compressor);
        }
    };
    // Indexed by level, 0 to 12, and filled on first use.
    std::unique_ptr<libdeflate_compressor, Free> compressors[13]; // libdeflate's levels
    std::vector<std::uint8_t> filtered;
    std::vector<std::uint8_t> stream;
};

// Being thread_local, the buffers need no lock, but whatever they hold is overwritten by the next
// band or trial on the same thread.
Scratch& scratch() {
    thread_local Scratch kept;
    return kept;
}

// The raw Deflate stream of `size` bytes in the thread's scratch buffer: its
// length, 0 when there was no memory.
std::size_t deflateToScratch(const std::uint8_t* data, std::size_t size, int level) {
    // A level outside 0 to 12 also gives 0. The vector's resize may throw bad_alloc, which
    // RecordEncoder::encode catches.
    Scratch& kept = scratch();
    if (level < 0 || level > 12)
        return 0;
    auto& compressor = kept.compressors[level];
    if (!compressor)
        compressor.reset(libdeflate_alloc_compressor(level));
    if (!compressor)
        return 0;
    // With room for the bound, the compressor cannot run out of output space, so 0 is left to mean
    // failure.
    kept.stream.resize(libdeflate_deflate_compress_bound(compressor.get(), size));
    return libdeflate_deflate_compress(compressor.get(), data, size, kept.stream.data(),
                                       kept.stream.size());
}

// Copies the stream out of the scratch buffer so that it outlives the next call. An empty result
// means failure, as a Deflate stream has at least one byte.
std::vector<std::uint8_t> deflate(const std::uint8_t* data, std::size_t size, int level) {
    const std::size_t length = deflateToScratch(data, size, level);
    const std::uint8_t* stream = scratch().stream.data();
    return std::vector<std::uint8_t>(stream, stream + length);
}

// Whether the rows of a band shrink more with PNG's choice of filters than
// as they are: so for scans with smooth areas; noise (a grey scan's grain)
// compresses better unfiltered. Decided on the band's first rows.
bool filtersPay(const std::uint8_t* rows, std::size_t height, const Geometry& g) {
    const std::size_t trial = std::min(height, kTrialRows);
    std::vector<std::uint8_t>& filtered = scratch().filtered;
    filtered.resize(filteredSize(g.stride, trial));
    filterRows(rows, g.stride, trial, g.pixelBytes, filtered.data(), true);
    // The first size must be taken before the second filterRows, which reuses the same buffer.
    // Equal sizes favour the filters. A trial that gets no compressor counts as 0 and only sways
    // the choice; it does not fail the band.
    const std::size_t adaptive = deflateToScratch(filtered.data(), filtered.size(), kTrialLevel);
    filterRows(rows, g.stride, trial, g.pixelBytes, filtered.data(), false);
    return adaptive <= deflateToScratch(filtered.data(), filtered.size(), kTrialLevel);
}

// Rounds up: kBandRows + 1 rows make two bands, the second with a single row, and 0 rows make
// none.
std::size_t bandsOf(std::size_t height) {
    return (height + kBandRows - 1) / kBandRows;
}

// `band` must be below bandsOf(height), or the subtraction wraps.
std::size_t bandHeight(std::size_t band, std::size_t height) {
    return std::min(kBandRows, height - band * kBandRows);
}

bool inflateExactly(const std::uint8_t* data, std::size_t size, std::uint8_t* out,
                    std::size_t outSize) {
    std::unique_ptr<libdeflate_decompressor, decltype(&libdeflate_free_decompressor)> decompressor(
        libdeflate_alloc_decompressor(), &libdeflate_free_decompressor);
    // Thrown so that decodePiece can report NoMemory and not Damaged.
    if (!decompressor)
        throw std::bad_alloc();
    std::size_t taken = 0;
    std::size_t given = 0;
    // Because `given` is passed, libdeflate also reports success for output shorter than the
    // buffer, and `taken` shows bytes left over behind the stream. Both are compared, so a stream
    // of the wrong length is refused.
    return libdeflate_deflate_decompress_ex(decompressor.get(), data, size, out, outSize, &taken,
                                            &given) == LIBDEFLATE_SUCCESS &&
           taken == size && given == outSize;
}

// `out` needs kRecordHead bytes. The offsets must match those in parseRecordHead, which also
// refuses a record whose bytes 6 and 7 are not 0.
void storeHead(std::uint8_t* out, const RecordHead& head) {
    std::memcpy(out, kTag, sizeof kTag);
    out[4] = static_cast<std::uint8_t>(head.method);
    out[5] = head.blackBit;
    out[6] = 0;
    out[7] = 0;
    storeLe32(out + 8, head.dibHead);
    storeLe32(out + 12, head.rows);
    storeLe32(out + 16, head.stream);
}

} // namespace

// The caller must have kRecordHead bytes at `bytes`; `left` counts only those behind them. The
// method byte is tested before the cast, so `head.method` is one of the three known values.
bool parseRecordHead(const std::uint8_t* bytes, std::uint64_t left, RecordHead& head) {
    if (std::memcmp(bytes, kTag, sizeof kTag) != 0 || bytes[4] > 2 || bytes[5] > 1 ||
        bytes[6] != 0 || bytes[7] != 0)
        return false;
    head.method = static_cast<Method>(bytes[4]);
    head.blackBit = bytes[5];
    head.dibHead = loadLe32(bytes + 8);
    head.rows = loadLe32(bytes + 12);
    head.stream = loadLe32(bytes + 16);
    // Added in 64 bits, since two lengths near 2^32 would wrap to a small sum and pass.
    return std::uint64_t{head.dibHead} + head.stream <= left;
}

// Ties the record head to the DIB header, so that decoding can take its sizes from either. The
// length test must come first, as load reads a whole header.
bool checkDibHead(const RecordHead& head, const std::uint8_t* dibHead) {
    if (head.dibHead < BitmapInfoHeader::kSize)
        return false;
    const BitmapInfoHeader header = BitmapInfoHeader::load(dibHead);
    if (header.biSize < 16 || header.biWidth <= 0 || header.biHeight <= 0 ||
        header.biBitCount == 0 || header.biBitCount > 32)
        return false;
    const std::uint64_t colours = static_cast<std::uint64_t>(getNumColors(header));
    if (head.dibHead != BitmapInfoHeader::kSize + 4 * colours)
        return false;
    const Geometry g = geometryOf(header);
    // Positive dimensions and at most 32 bits a pixel keep this product below 2^64, so it cannot
    // wrap into a match with the 32-bit `rows`.
    if (std::uint64_t{g.stride} * g.height != head.rows)
        return false;
    // The size check of a portable file's reader, in its 32-bit arithmetic.
    if (static_cast<std::uint32_t>(header.biSize + header.biSizeImage + 4 * colours) !=
            head.dibSize() ||
        head.dibSize() > 0x7FFFFFFFu)
        return false;
    // Each method limits how far its stream may grow, so a short record cannot ask for a huge DIB.
    // For Deflate the band table is subtracted first, which the `>=` test before it keeps from
    // wrapping.
    const std::uint64_t stream = head.stream;
    switch (head.method) {
    case Method::Stored:
        return stream == head.rows;
    case Method::Group4:
        return g.bitCount == 1 && head.rows <= stream * kGroup4Ratio;
    case Method::FilteredDeflate: {
        const std::uint64_t bands = bandsOf(g.height);
        return stream >= 4 * bands &&
               filteredSize(g.stride, g.height) <=
                   (stream - 4 * bands) * kDeflateRatio + bands * kDeflateSlack;
    }
    }
    return false;
}

namespace {

// The bands of a filtered Deflate stream: the table of their lengths, then
// each band's Deflate stream. Whether the table adds up to the stream and
// every band could expand to its rows.
bool bandsFit(const std::uint8_t* stream, std::uint32_t size, const Geometry& g) {
    const std::size_t bands = bandsOf(g.height);
    const std::size_t table = 4 * bands;
    if (size < table)
        return false;
    // The table must account for the stream exactly: two bands of 100 and 60 bytes need a size of
    // 8 + 160 = 168. This keeps the offsets inflateBand adds up within the stream.
    std::uint64_t total = 0;
    for (std::size_t b = 0; b < bands; ++b) {
        const std::uint64_t length = loadLe32(stream + 4 * b);
        if (filteredSize(g.stride, bandHeight(b, g.height)) >
            length * kDeflateRatio + kDeflateSlack)
            return false;
        total += length;
    }
    return total == size - table;
}

// Decodes band `band` of a stream whose bands fit; false when its Deflate
// stream does not give exactly its filtered rows or a filter is unknown.
bool inflateBand(const std::uint8_t* stream, const Geometry& g, std::size_t band,
                 std::uint8_t* rows) {
    // A band is found by adding the lengths before it, so it can be decoded without the others. It
    // writes only its own rows.
    const std::uint8_t* at = stream + 4 * bandsOf(g.height);
    for (std::size_t b = 0; b < band; ++b)
        at += loadLe32(stream + 4 * b);
    const std::size_t height = bandHeight(band, g.height);
    std::vector<std::uint8_t> filtered(filteredSize(g.stride, height));
    return inflateExactly(at, loadLe32(stream + 4 * band), filtered.data(), filtered.size()) &&
           unfilterRows(filtered.data(), g.stride, height, g.pixelBytes,
                        rows + band * kBandRows * g.stride);
}

} // namespace

// Gives the number of decodePiece calls needed; 0 means a damaged band table. It must come before
// decodePiece, which does not check the table again.
std::size_t decodePieces(const RecordHead& head, const std::uint8_t* dibHead,
                         const std::uint8_t* stream) {
    if (head.method != Method::FilteredDeflate)
        return 1;
    const Geometry g = geometryOf(BitmapInfoHeader::load(dibHead));
    return bandsFit(stream, head.stream, g) ? bandsOf(g.height) : 0;
}

// `rows` is the start of the whole image for every piece. Stored and Group 4 records have a single
// piece and ignore `piece`. The copy of head.rows bytes relies on checkDibHead having found the
// stream equally long.
Decoded decodePiece(const RecordHead& head, const std::uint8_t* dibHead, const std::uint8_t* stream,
                    std::uint8_t* rows, std::size_t piece) {
    const Geometry g = geometryOf(BitmapInfoHeader::load(dibHead));
    try {
        switch (head.method) {
        case Method::Stored:
            std::memcpy(rows, stream, head.rows);
            return Decoded::Ok;
        case Method::Group4:
            return decodeCcittG4(stream, head.stream, static_cast<int>(g.width),
                                 static_cast<int>(g.height), rows, g.stride, head.blackBit)
                       ? Decoded::Ok
                       : Decoded::Damaged;
        case Method::FilteredDeflate:
            return inflateBand(stream, g, piece, rows) ? Decoded::Ok : Decoded::Damaged;
        }
    } catch (const std::bad_alloc&) {
        return Decoded::NoMemory;
    }
    return Decoded::Damaged;
}

Decoded decodeRows(const RecordHead& head, const std::uint8_t* dibHead, const std::uint8_t* stream,
                   std::uint8_t* rows) {
    const std::size_t pieces = decodePieces(head, dibHead, stream);
    if (pieces == 0)
        return Decoded::Damaged;
    for (std::size_t i = 0; i < pieces; ++i) {
        const Decoded decoded = decodePiece(head, dibHead, stream, rows, i);
        if (decoded != Decoded::Ok)
            return decoded;
    }
    return Decoded::Ok;
}

// The DIB head and rows are read again by encode and finishParts, so the caller's buffers must
// stay unchanged until then. The width limit is there because ccittG4 takes an int.
RecordEncoder::RecordEncoder(const std::uint8_t* dibHead, std::uint32_t headSize,
                             const std::uint8_t* rows, std::uint32_t rowsSize, int level)
    : dibHead_(dibHead), headSize_(headSize), rows_(rows), rowsSize_(rowsSize), level_(level),
      method_(Method::FilteredDeflate) {
    const Geometry g = geometryOf(BitmapInfoHeader::load(dibHead));
    if (g.bitCount == 1 && g.width <= 0x7FFFFFFF && paddingClear(rows, g))
        method_ = Method::Group4;
    try {
        // The slots are all made here, so encode(i) only fills its own and never resizes the
        // vector. If this fails, the error is kept for finishParts to report.
        pieces_.resize(method_ == Method::Group4 ? 1 : bandsOf(g.height));
    } catch (const std::bad_alloc&) {
        failed_ = true;
    }
}

void RecordEncoder::encodeBand(std::size_t band) {
    const Geometry g = geometryOf(BitmapInfoHeader::load(dibHead_));
    const std::size_t height = bandHeight(band, g.height);
    const std::uint8_t* rows = rows_ + band * kBandRows * g.stride;
    const bool adaptive = filtersPay(rows, height, g);
    std::vector<std::uint8_t>& filtered = scratch().filtered;
    // filtersPay has left its trial rows in this same buffer, so the band is filtered again from
    // its first row, now at full height.
    filtered.resize(filteredSize(g.stride, height));
    filterRows(rows, g.stride, height, g.pixelBytes, filtered.data(), adaptive);
    pieces_[band] = deflate(filtered.data(), filtered.size(), level_);
    if (pieces_[band].empty())
        failed_ = true;
}

// Must run once for each piece before finishParts. Lack of memory is noted in failed_ and not
// thrown to the caller.
void RecordEncoder::encode(std::size_t i) {
    try {
        if (method_ != Method::Group4) {
            encodeBand(i);
            return;
        }
        const Geometry g = geometryOf(BitmapInfoHeader::load(dibHead_));
        blackBit_ = static_cast<std::uint8_t>(rarerBit(rows_, g));
        pieces_[0] = ccittG4(rows_, static_cast<int>(g.stride), static_cast<int>(g.width),
                             static_cast<int>(g.height), blackBit_);
    } catch (const std::bad_alloc&) {
        failed_ = true;
    }
}

std::uint64_t RecordParts::size() const {
    std::uint64_t total = front.size();
    for (const auto& part : rest)
        total += part.size();
    return total;
}

// Returns false if any piece failed or memory runs out; the contents of `parts` are then not to be
// used.
bool RecordEncoder::finishParts(RecordParts& parts) {
    if (failed_)
        return false;
    RecordHead head;
    head.dibHead = headSize_;
    head.rows = rowsSize_;
    // Captures `head` by reference and stores it at once, so method, stream and blackBit must be
    // set before the call. It returns the place behind the DIB head, where the band table goes.
    const auto front = [&](std::size_t table) {
        parts.front.assign(kRecordHead + headSize_ + table, 0);
        storeHead(parts.front.data(), head);
        std::memcpy(parts.front.data() + kRecordHead, dibHead_, headSize_);
        return parts.front.data() + kRecordHead + headSize_;
    };
    parts.rest.clear();
    try {
        if (method_ == Method::Group4) {
            const std::vector<std::uint8_t>& coded = pieces_[0];
            head.blackBit = blackBit_;
            // Group 4 is kept only if it saves space and stays within the ratio checkDibHead
            // allows. A blank page can shrink beyond that ratio and would be refused on reading.
            if (coded.size() < rowsSize_ && rowsSize_ <= coded.size() * kGroup4Ratio) {
                head.method = Method::Group4;
                head.stream = static_cast<std::uint32_t>(coded.size());
                front(0);
                parts.rest.emplace_back(coded);
                return true;
            }
            // Rows Group 4 cannot hold within the reader's bound: Deflate.
            RecordEncoder deflated(dibHead_, headSize_, rows_, rowsSize_, level_);
            deflated.method_ = Method::FilteredDeflate;
            const Geometry g = geometryOf(BitmapInfoHeader::load(dibHead_));
            deflated.pieces_.assign(bandsOf(g.height), {});
            for (std::size_t i = 0; i < deflated.pieces(); ++i)
                deflated.encode(i);
            // The pieces end with `deflated`, so the record is joined into one buffer and `rest`
            // stays empty.
            parts.front = deflated.finish();
            return !parts.front.empty();
        }
        std::uint64_t total = 4 * pieces_.size();
        for (const auto& piece : pieces_)
            total += piece.size();
        // The table counts too: for 1000 bytes of rows, one band of 996 bytes totals 1000 and the
        // rows are stored plain, while 995 bytes keep Deflate. Passing this test also means that
        // `total` fits the 32-bit stream field.
        if (total >= rowsSize_) {
            head.method = Method::Stored;
            head.stream = rowsSize_;
            front(0);
            parts.rest.emplace_back(rows_, rowsSize_);
            return true;
        }
        head.method = Method::FilteredDeflate;
        head.stream = static_cast<std::uint32_t>(total);
        std::uint8_t* table = front(4 * pieces_.size());
        for (std::size_t b = 0; b < pieces_.size(); ++b) {
            storeLe32(table + 4 * b, static_cast<std::uint32_t>(pieces_[b].size()));
            parts.rest.emplace_back(pieces_[b]);
        }
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// Joins the parts in order. An empty vector means failure, since a finished record has at least
// its head.
std::vector<std::uint8_t> RecordEncoder::finish() {
    RecordParts parts;
    if (!finishParts(parts))
        return {};
    if (parts.rest.empty())
        return std::move(parts.front);
    try {
        std::vector<std::uint8_t> out(static_cast<std::size_t>(parts.size()));
        std::memcpy(out.data(), parts.front.data(), parts.front.size());
        std::size_t at = parts.front.size();
        for (const auto& part : parts.rest) {
            if (!part.empty())
                std::memcpy(out.data() + at, part.data(), part.size());
            at += part.size();
        }
        return out;
    } catch (const std::bad_alloc&) {
        return {};
    }
}

// Encodes the pieces one after the other on the calling thread; finish must wait until the last
// slot is filled.
std::vector<std::uint8_t> encodeRecord(const std::uint8_t* dibHead, std::uint32_t headSize,
                                       const std::uint8_t* rows, std::uint32_t rowsSize,
                                       int level) {
    RecordEncoder encoder(dibHead, headSize, rows, rowsSize, level);
    for (std::size_t i = 0; i < encoder.pieces(); ++i)
        encoder.encode(i);
    return encoder.finish();
}

} // namespace fpz

} // namespace zorvan
