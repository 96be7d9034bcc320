// The picture record of compressed form files (*.fpz): the DIB record of a
// portable form file with its pixel rows compressed without loss, Group 4
// for black and white, Deflate over PNG's row filters for the rest. Every
// length stands in the record's fixed head, so a reader measures the record
// against the file before it takes memory (layout in docs/fpz-file.md).
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace zorvan {

namespace fpz {

// The fixed head: tag, method, black bit, three lengths.
constexpr std::size_t kRecordHead = 20;
constexpr std::uint8_t kTag[4] = {'F', 'P', 'Z', 'B'};

enum class Method : std::uint8_t { Stored = 0, Group4 = 1, FilteredDeflate = 2 };

// The most a Group 4 stream may expand to: a white row costs one bit
// however wide it is, so a damaged record could claim any size; 16,384
// bytes of rows a byte of stream covers white pages 130,000 pixels wide.
constexpr std::uint64_t kGroup4Ratio = 16384;
// Deflate cannot expand beyond 1,032 to 1 (258 bytes a two-bit code).
constexpr std::uint64_t kDeflateRatio = 1032;
constexpr std::uint64_t kDeflateSlack = 4096;
// Filtered Deflate codes the rows in bands of this many rows (the last band
// the rest), each filtered and compressed on its own: the bands of all pages
// are compressed in parallel, and a band's first row is filtered against
// zeros, as the first row of a picture.
constexpr std::size_t kBandRows = 256;

struct RecordHead {
    Method method = Method::Stored;
    std::uint8_t blackBit = 0;
    std::uint32_t dibHead = 0; // BITMAPINFOHEADER and colour table
    std::uint32_t rows = 0;    // pixel rows of the DIB record
    std::uint32_t stream = 0;  // the compressed rows

    // The DIB record this record stands for, and this record.
    std::uint64_t dibSize() const { return std::uint64_t{dibHead} + rows; }
    std::uint64_t recordSize() const { return kRecordHead + std::uint64_t{dibHead} + stream; }
};

// Reads the fixed head; false when its tag, method or black bit is wrong,
// or when the DIB head and the stream are more than `left` bytes (what the
// file holds behind the fixed head).
bool parseRecordHead(const std::uint8_t* bytes, std::uint64_t left, RecordHead& head);

// Whether the DIB's header and colour table (`head.dibHead` bytes) agree
// with the record's lengths as a portable file's reader would take them:
// biSize at least 16, biSize + biSizeImage + 4 x colours equal to the
// record's size, rows of stride x height, and a stream that can expand to
// them by its method.
bool checkDibHead(const RecordHead& head, const std::uint8_t* dibHead);

enum class Decoded { Ok, Damaged, NoMemory };

// The pieces the stream of a checked record decodes in, each on its own and
// all at the same time if need be: the bands of filtered Deflate, else one.
// 0 when the band table does not add up to the stream or gives a band too
// few bytes for its rows.
std::size_t decodePieces(const RecordHead& head, const std::uint8_t* dibHead,
                         const std::uint8_t* stream);
// Decodes piece `piece` (below decodePieces) into its rows of `rows`.
Decoded decodePiece(const RecordHead& head, const std::uint8_t* dibHead, const std::uint8_t* stream,
                    std::uint8_t* rows, std::size_t piece);

// Decodes the stream of a checked record into `rows` (head.rows bytes).
Decoded decodeRows(const RecordHead& head, const std::uint8_t* dibHead, const std::uint8_t* stream,
                   std::uint8_t* rows);

// A whole record as consecutive parts: its fixed head, DIB head and any
// band table, then the coded rows as the encoder holds them, so that a
// writer need not join them first.
struct RecordParts {
    std::vector<std::uint8_t> front;
    std::vector<std::span<const std::uint8_t>> rest;
    std::uint64_t size() const;
};

// Encodes one picture: the method chosen at once, the work then in pieces
// (the bands of filtered Deflate, the whole picture for Group 4) that may
// run on different threads at the same time.
class RecordEncoder {
public:
    // The header must pass checkDibHead; the pointers stay valid until
    // finish.
    RecordEncoder(const std::uint8_t* dibHead, std::uint32_t headSize, const std::uint8_t* rows,
                  std::uint32_t rowsSize, int level);
    std::size_t pieces() const { return pieces_.size(); }
    // Does piece `i`; each piece once.
    void encode(std::size_t i);
    // The whole record once every piece is done; empty when there was no
    // memory.
    std::vector<std::uint8_t> finish();
    // The same record in parts, which point into this encoder (or the rows)
    // and stay valid while it lives; false when there was no memory.
    bool finishParts(RecordParts& parts);

private:
    void encodeBand(std::size_t band);

    const std::uint8_t* dibHead_;
    std::uint32_t headSize_;
    const std::uint8_t* rows_;
    std::uint32_t rowsSize_;
    int level_;
    Method method_;
    std::vector<std::vector<std::uint8_t>> pieces_;
    std::uint8_t blackBit_ = 0; // Group 4: the bit of the pixels coded black
    std::atomic<bool> failed_{false};
};

// The whole record of a DIB record (its header and colour table of
// `headSize` bytes, then `rowsSize` bytes of rows): Group 4 for 1-bit rows
// whose padding bits are 0, else filtered Deflate at `level` (libdeflate's
// 1 to 12), or the rows as they are when neither makes them smaller.
// Empty when there is no memory. The header must pass checkDibHead.
std::vector<std::uint8_t> encodeRecord(const std::uint8_t* dibHead, std::uint32_t headSize,
                                       const std::uint8_t* rows, std::uint32_t rowsSize, int level);

// The level the form file writer takes.
constexpr int kFormLevel = 3;

} // namespace fpz

} // namespace zorvan
