// The objects of a PDF file as a small, strict reader sees them: the file
// read front to back, each indirect object and trailer kept as a value,
// streams as spans of the file's bytes. Whatever it does not expect (a
// token out of place, object or cross-reference streams, an object defined
// twice) stops it or marks the file as not plain, so that a caller can
// refuse such files rather than guess. Bounded: no file makes it take more
// than its size.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace zorvan {

struct PdfValue {
    enum Kind { null, boolean, number, name, string, array, dictionary, reference } kind = null;
    double numeric = 0;    // a number; the object number of a reference
    std::string_view text; // name, without its slash
    bool integer = false;  // a number written without a point
    std::vector<PdfValue> items;
    std::vector<std::string_view> keys; // a dictionary's keys, and its values in items

    const PdfValue* get(std::string_view key) const {
        if (kind != dictionary)
            return nullptr;
        for (std::size_t i = 0; i < keys.size(); ++i)
            if (keys[i] == key)
                return &items[i];
        return nullptr;
    }
    bool isName(std::string_view wanted) const { return kind == name && text == wanted; }
    bool isInteger() const { return kind == number && integer; }
};

struct PdfObject {
    PdfValue value;
    bool stream = false;
    std::span<const std::uint8_t> data;
};

// The lexical classes of PDF's bytes.
bool isPdfSpace(std::uint8_t c);
bool isPdfDelimiter(std::uint8_t c);
bool isPdfRegular(std::uint8_t c);

struct PdfNumber {
    double value = 0;
    bool integer = false; // written without a point
};

// A number as PDF writes it ("12", "-3.5", ".5"), whatever the locale.
std::optional<PdfNumber> pdfNumberOf(std::string_view w);

// Objects and trailers of a whole file, read front to back. Any token it
// does not expect stops it for good.
class PdfObjectReader {
public:
    explicit PdfObjectReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    bool readFile();

    // The number a reference names, or none for one that no object here can
    // have (a damaged file may name any number at all).
    static std::optional<long> objectNumber(const PdfValue& reference);
    const PdfObject* object(const PdfValue& reference) const;
    // `value` itself, or the object it refers to (not a stream).
    const PdfValue* resolve(const PdfValue* value) const;
    const std::vector<PdfValue>& trailers() const { return trailers_; }
    bool plain() const { return plain_; }

private:
    // Bounds, so that no file makes the reader take more than its size.
    static constexpr int kMaxDepth = 32;           // nesting of arrays and dictionaries
    static constexpr std::size_t kMaxItems = 4096; // entries of one array or dictionary
    static constexpr std::size_t kMaxObjects = 1u << 20;
    static constexpr long kLargestObjectNumber = 9999999999; // ten digits at most

    std::uint8_t peek(std::size_t ahead = 0) const;
    void skipSpace();
    std::string_view peekWord() const;
    std::string_view word();
    std::optional<long> integerWord();
    bool keyword(std::string_view expected);

    // "xref", its lines of numbers, "trailer" and the trailer's dictionary.
    bool crossReferenceTable();

    // "N G obj", a value, a stream's data perhaps, "endobj".
    bool indirectObject();
    bool streamData(PdfObject& object);
    bool value(PdfValue& out, int depth);
    bool numberOrReference(PdfValue& out);
    bool number(PdfValue& out);
    bool dictionary(PdfValue& out, int depth);
    bool array(PdfValue& out, int depth);
    bool literalString(PdfValue& out);
    bool hexString(PdfValue& out);

    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
    std::map<long, PdfObject> objects_;
    std::vector<PdfValue> trailers_;
    bool plain_ = true;
};

} // namespace zorvan
