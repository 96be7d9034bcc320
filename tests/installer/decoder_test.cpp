// The -lh5- decoder: streams made from chosen LZSS tokens by our encoder
// go through the reader's extraction and must give back the bytes the
// tokens stand for; the table builder on its own; the CRC.
#include <gtest/gtest.h>
#include <random>

#include "ar.h"
#include "arbuild.h"
#include "archive_support.h"
#include "huf.h"
#include "lh5encode.h"

using namespace archive_test;
using lh5::Token;

namespace {

// Extracts one -lh5- member coded from `tokens` and returns its bytes.
Bytes roundTrip(const std::vector<Token>& tokens, unsigned blockSymbols = lh5::kMaxBlockSymbols,
                lh5::EncodeStats* stats = nullptr) {
    // The size and CRC in the header come from expand(), not from the decoder, so a wrong decode
    // shows up twice: as a recorded "CRC error" here and as different bytes in the caller's
    // comparison.
    const Bytes expected = lh5::expand(tokens);
    const Bytes packed = lh5::encodeTokens(tokens, blockSymbols, stats);
    Bytes archive =
        arbuild::memberHeader("-lh5-", "out", static_cast<std::uint32_t>(packed.size()),
                              static_cast<std::uint32_t>(expected.size()), lh5::crc16(expected));
    archive.insert(archive.end(), packed.begin(), packed.end());
    // A zero byte where the next member header would start ends the archive.
    archive.push_back(0);
    writeFile("test.ar", archive);
    startRecording();
    EXPECT_EQ(archive::arExtract("test.ar", nullptr, 0), 1);
    EXPECT_FALSE(recorded().saw("CRC error"));
    return readFile("out");
}

std::vector<Token> literals(const Bytes& bytes) {
    std::vector<Token> out;
    for (unsigned char b : bytes)
        out.push_back(Token::literal(b));
    return out;
}

class Decoder : public ::testing::Test {
protected:
    // Constructed anew for each test, so relative names such as "test.ar" and "out" never meet
    // files of another test.
    ScratchDir dir_;
};

TEST_F(Decoder, MatchesStraddlingChunksAndTheWindowEdges) {
    struct Case {
        const char* what;
        std::size_t prefix; // random literals before the matches
        std::vector<Token> matches;
    };
    // The prefix sets where the first match starts relative to multiples of 8192. 8190 + 20 runs
    // over the first boundary by 18 bytes, 8182 + 10 ends exactly on it, and 20000 lies in the
    // third chunk, which begins at 16384. A position is the distance less one, so distance 1 is
    // position 0 and 8192 is position 8191.
    const std::vector<Case> cases = {
        {"match across the end of the first chunk", 8190, {Token::match(20, 50)}},
        {"match ending exactly at the chunk end", 8182, {Token::match(10, 300)}},
        {"longest match across the chunk end",
         8000,
         {Token::match(256, 7000), Token::match(256, 1)}},
        {"distance 1 (position 0)", 10, {Token::match(256, 1), Token::match(3, 1)}},
        {"distance 2 (position 1)", 10, {Token::match(100, 2)}},
        {"distance 8192 from the second chunk",
         8192,
         {Token::match(256, 8192), Token::match(3, 8192)}},
        {"distance 8192 across three chunks",
         20000,
         {Token::match(200, 8192), Token::match(256, 8191), Token::match(3, 4097)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Token> tokens = literals(randomBytes(c.prefix, 7));
        tokens.insert(tokens.end(), c.matches.begin(), c.matches.end());
        // A literal after the last match shows that the decoder is still in step with the bit
        // stream once the match is copied.
        tokens.push_back(Token::literal('!'));
        EXPECT_EQ(roundTrip(tokens), lh5::expand(tokens));
    }
}

TEST_F(Decoder, SingleSymbolBlocks) {
    lh5::EncodeStats stats;
    // Only one character symbol: no bits per symbol at all.
    std::vector<Token> same(5000, Token::literal('x'));
    EXPECT_EQ(roundTrip(same, lh5::kMaxBlockSymbols, &stats), Bytes(5000, 'x'));
    EXPECT_TRUE(stats.singleCharBlock);
    EXPECT_TRUE(stats.singlePositionBlock);

    // Two symbols of one bit each: the code-length code has one symbol; one
    // position symbol as well.
    std::vector<Token> two = {Token::literal('a')};
    // Each match repeats the single 'a' before it, so the block holds only two character symbols,
    // 'a' and length 256, and the output is 1 + 300 * 256 = 76801 bytes.
    for (int k = 0; k < 300; ++k)
        two.push_back(Token::match(256, 1));
    EXPECT_EQ(roundTrip(two, lh5::kMaxBlockSymbols, &stats), lh5::expand(two));
    EXPECT_TRUE(stats.singlePositionBlock);

    // Many small blocks, some with one symbol, some with several.
    std::vector<Token> mixed = literals(sampleText(3000, 8));
    mixed.insert(mixed.end(), 40, Token::literal('z'));
    mixed.push_back(Token::match(30, 1000));
    // 3000 + 40 + 1 tokens in blocks of at most 7 make 435 blocks. The run of 'z' covers tokens
    // 3000 to 3039, so the blocks starting at 3003, 3010, 3017, 3024 and 3031 hold nothing else
    // and have a single symbol.
    EXPECT_EQ(roundTrip(mixed, 7, &stats), lh5::expand(mixed));
    EXPECT_GT(stats.blocks, 400U);
}

TEST_F(Decoder, CodesLongerThanTheDirectTables) {
    // Fibonacci frequencies give the deepest Huffman trees.
    std::vector<unsigned> fib = {1, 1};
    while (fib.size() < 24)
        fib.push_back(fib[fib.size() - 1] + fib[fib.size() - 2]);

    // These literals come before the shuffled tail so that a match has bytes to copy wherever it
    // lands; the longest distance below is 4097.
    std::vector<Token> tokens = literals(randomBytes(8192, 9));
    std::vector<Token> tail;
    for (unsigned byte = 0; byte < 24; ++byte)
        tail.insert(tail.end(), fib[byte], Token::literal(static_cast<unsigned char>('A' + byte)));
    // Distances 1, 2, 3, 5, 9 up to 4097 are positions 0, 1, 2, 4, 8 up to 4096. Each has a
    // different number of significant bits and so uses its own position symbol, 14 in all, again
    // with Fibonacci counts. The lengths 3 to 16 differ too, which adds rare character symbols.
    for (unsigned sym = 0; sym < 14; ++sym) {
        const unsigned distance = 1 + (sym == 0 ? 0 : 1U << (sym - 1));
        tail.insert(tail.end(), fib[sym + 2], Token::match(3 + sym, distance));
    }
    // Mixing spreads the skewed counts over the large blocks; unshuffled, a block could hold just
    // a few of the symbols and get short codes. The fixed seed keeps the stream the same from run
    // to run.
    std::shuffle(tail.begin(), tail.end(), std::mt19937(10));
    tokens.insert(tokens.end(), tail.begin(), tail.end());

    lh5::EncodeStats stats;
    EXPECT_EQ(roundTrip(tokens, 0xFFFF, &stats), lh5::expand(tokens));
    // The direct tables take 12 bits for characters and 8 for positions, so only longer codes make
    // the decoder walk the left/right tree. 16 is the longest length make_table() accepts.
    EXPECT_GT(stats.maxCharCodeLength, 12U);
    EXPECT_GT(stats.maxPositionCodeLength, 8U);
    EXPECT_LE(stats.maxCharCodeLength, 16U);
}

TEST_F(Decoder, MissingCompressedBytesReadAsZeroBits) {
    const Bytes data = sampleText(40000, 11);
    Bytes packed = lh5::encode(data);
    // The header below gives the halved packed size but the full original size and CRC. The reader
    // thus runs out of input halfway, yet still finds the next header right behind the cut data.
    packed.resize(packed.size() / 2);
    Bytes archive =
        arbuild::memberHeader("-lh5-", "cut", static_cast<std::uint32_t>(packed.size()),
                              static_cast<std::uint32_t>(data.size()), lh5::crc16(data));
    archive.insert(archive.end(), packed.begin(), packed.end());
    Bytes next = arbuild::buildMember({"next", textBytes("next")});
    archive.insert(archive.end(), next.begin(), next.end());
    archive.push_back(0);
    writeFile("test.ar", archive);
    startRecording();
    // This cut ends inside a block whose tables were read whole: the zeros
    // decode to whatever those tables make of them, the member keeps its
    // full size with its CRC error, and the next member is read.
    EXPECT_EQ(archive::arExtract("test.ar", nullptr, 0), 2);
    EXPECT_EQ(std::filesystem::file_size("cut"), data.size());
    EXPECT_TRUE(recorded().saw("CRC error"));
    EXPECT_EQ(readFile("next"), textBytes("next"));
}

TEST_F(Decoder, BitReaderStopsAtTheMembersBytes) {
    writeFile("bits", {0xA5, 0x3C, 0xFF, 0xEE});
    archive::arcfile = std::fopen("bits", "rb");
    ASSERT_NE(archive::arcfile, nullptr);
    archive::compsize = 2;
    // The stream and the byte count must be set first, because the reader takes its input from
    // arcfile and counts compsize down.
    archive::init_getbits();
    // 0xA5 0x3C is 1010 0101 0011 1100, highest bit first: four bits give 0xA, the next eight
    // cross the byte border and give 0x53, the last four give 0xC.
    EXPECT_EQ(archive::getbits(4), 0xAU);
    EXPECT_EQ(archive::getbits(8), 0x53U);
    EXPECT_EQ(archive::getbits(4), 0xCU);
    // Past the member's two bytes: zero bits, however many are asked for.
    EXPECT_EQ(archive::getbits(16), 0U);
    EXPECT_EQ(archive::getbits(16), 0U);
    EXPECT_EQ(archive::compsize, 0U);
    // The bytes after the member are still there for the next header.
    EXPECT_EQ(std::fgetc(archive::arcfile), 0xFF);
    std::fclose(archive::arcfile);
    // arcfile is shared by the archive code, so it must not keep pointing at a closed stream.
    archive::arcfile = nullptr;
}

TEST_F(Decoder, PaddingAfterTheDataIsNotTakenForTheNextHeader) {
    const Bytes data = sampleText(10000, 13);
    Bytes packed = lh5::encode(data);
    // The three bytes count in the packed size, while the decoder is done once it has produced the
    // original size. The rest of the packed bytes has to be skipped before the next header is
    // read.
    packed.insert(packed.end(), {0x55, 0x66, 0x77});
    Bytes archive =
        arbuild::memberHeader("-lh5-", "padded", static_cast<std::uint32_t>(packed.size()),
                              static_cast<std::uint32_t>(data.size()), lh5::crc16(data));
    archive.insert(archive.end(), packed.begin(), packed.end());
    Bytes next = arbuild::buildMember({"next", textBytes("next")});
    archive.insert(archive.end(), next.begin(), next.end());
    archive.push_back(0);
    writeFile("test.ar", archive);
    startRecording();
    EXPECT_EQ(archive::arExtract("test.ar", nullptr, 0), 2);
    EXPECT_EQ(readFile("padded"), data);
    EXPECT_EQ(readFile("next"), textBytes("next"));
}

// Resolves a 16-bit code through the tables, as the decoder does.
unsigned resolve(unsigned code16, int nchar, int tablebits, const std::uint16_t* table) {
    // The leading tablebits bits pick an entry. A value below nchar is the symbol itself; a larger
    // one is a tree node, and each further bit chooses its right or left child. With 8 table bits
    // the mask starts at 0x80, the first bit the index did not use.
    unsigned j = table[code16 >> (16 - tablebits)];
    unsigned mask = 1U << (15 - tablebits);
    while (j >= static_cast<unsigned>(nchar)) {
        j = (code16 & mask) ? archive::right[j] : archive::left[j];
        mask >>= 1;
    }
    return j;
}

TEST(MakeTable, CompleteCodesResolveEverySymbol) {
    struct Case {
        const char* what;
        std::vector<unsigned char> lengths;
        int tablebits;
    };
    // Lengths 1 to 16 with a second 16 fill the code space exactly: 1/2 + 1/4 + ... + 1/65536 +
    // 1/65536 = 1.
    std::vector<unsigned char> deep;
    for (unsigned char l = 1; l <= 16; ++l)
        deep.push_back(l);
    deep.push_back(16);
    const std::vector<Case> cases = {
        {"two symbols", {1, 1}, 8},
        {"unused symbols between", {2, 0, 2, 0, 2, 2}, 8},
        {"all within the table", {3, 3, 3, 3, 3, 3, 3, 3}, 12},
        {"lengths 1 to 16 with tree", deep, 8},
        {"lengths 1 to 16, character table", deep, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int nchar = static_cast<int>(c.lengths.size());
        std::vector<std::uint16_t> table(1U << c.tablebits, 0xEEEE);
        archive::make_table(nchar, c.lengths.data(), c.tablebits, table.data());
        // Canonical codes: by length, then by symbol.
        unsigned code = 0;
        // For lengths {2, 0, 2, 0, 2, 2} the symbols 0, 2, 4 and 5 get codes 00, 01, 10 and 11,
        // which are 0x0000, 0x4000, 0x8000 and 0xC000 when left-aligned. Each is tried with zeros
        // and with ones behind it, for symbol 2 as 0x4000 and 0x7FFF.
        for (unsigned len = 1; len <= 16; ++len) {
            for (int s = 0; s < nchar; ++s) {
                if (c.lengths[s] != len)
                    continue;
                const unsigned code16 = code << (16 - len);
                EXPECT_EQ(resolve(code16, nchar, c.tablebits, table.data()),
                          static_cast<unsigned>(s));
                // Whatever follows the code does not matter.
                EXPECT_EQ(
                    resolve(code16 | ((1U << (16 - len)) - 1), nchar, c.tablebits, table.data()),
                    static_cast<unsigned>(s));
                ++code;
            }
            code <<= 1;
        }
        for (auto entry : table)
            EXPECT_NE(entry, 0xEEEE) << "every table entry is defined";
    }
}

TEST(MakeTable, BadLengthsAreFatal) {
    struct Case {
        const char* what;
        std::vector<unsigned char> lengths;
    };
    // The shares of the code space add up to 3/4, 3/2, 2, 0 and 1/2 in the first five cases, where
    // only 1 is valid. A sum of 2 needs its own case because in 16-bit arithmetic it wraps to 0
    // just as a sum of 1 does. Lengths of 17 do not fit 16-bit codes.
    const std::vector<Case> cases = {
        {"incomplete", {1, 2}},
        {"oversubscribed", {1, 1, 1}},
        {"oversubscribed by a whole code", {1, 1, 1, 1}},
        {"no symbol", {0, 0, 0}},
        {"one symbol of one bit", {1}},
        {"length above 16", {1, 17, 17}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::uint16_t> table(256);
        try {
            archive::make_table(static_cast<int>(c.lengths.size()), c.lengths.data(), 8,
                                table.data());
            ADD_FAILURE() << "accepted";
        } catch (const archive::ArchiveError& e) {
            EXPECT_STREQ(e.what(), "Bad table");
        }
    }
}

TEST(Crc16, KnownValuesAndTableAgreeWithBitwise) {
    archive::make_crctable();
    struct Case {
        std::string text;
        std::uint16_t crc;
    } cases[] = {
        {"", 0x0000}, {"123456789", 0xBB3D}, {"A", 0x30C0}, {std::string(1, '\0'), 0x0000}};
    for (const auto& c : cases) {
        const Bytes bytes = textBytes(c.text);
        EXPECT_EQ(archive::calc_crc(0, bytes.data(), bytes.size()), c.crc) << c.text;
        EXPECT_EQ(lh5::crc16(bytes), c.crc) << c.text;
    }
    // Entry 128 is the reflected polynomial itself: seven shifts bring the single bit of 0x80 down
    // to 1, and the eighth shifts it out and applies 0xA001.
    EXPECT_EQ(archive::crctable[1], 0xC0C1);
    EXPECT_EQ(archive::crctable[128], 0xA001);
    // Every length and alignment, continued from a running value.
    const Bytes noise = randomBytes(300, 12);
    // The furthest byte read is at index 4 + 38 = 42, well inside the 300. The start value 0x1234
    // shows that both versions carry on from a previous CRC in the same way.
    for (std::size_t n = 0; n < 40; ++n)
        for (std::size_t at = 0; at < 5; ++at)
            EXPECT_EQ(archive::calc_crc(0x1234, noise.data() + at, n),
                      lh5::crc16({noise.data() + at, n}, 0x1234));
}

TEST(Crc16, OversizedTransferIsFatal) {
    // One byte above the limit is the smallest transfer that must be refused; static storage keeps
    // the buffer off the stack.
    static unsigned char big[archive::IOBUFSIZ + 1];
    try {
        archive::fwrite_crc(big, sizeof big, stdout);
        ADD_FAILURE() << "accepted";
    } catch (const archive::ArchiveError& e) {
        EXPECT_STREQ(e.what(), "fatal");
    }
}

} // namespace
