/*
 * Parses a PDF file in one forward pass over its bytes, with at_ as the single position that the
 * parsing methods share and move. readFile tells tables, startxref and objects apart by the next
 * word; value picks a method by the first byte and comes back to itself through arrays and
 * dictionaries. A failure is passed up as false and ends the reading, so at_ need not be put back.
 * Names, keys and stream data are views into the caller's bytes, which must outlive the reader and
 * what it hands out.
 */
#include "pdf_objects.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <utility>

namespace zorvan {

bool isPdfSpace(std::uint8_t c) {
    return c == 0 || c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' ';
}
// strchr also finds the string's closing zero, so byte 0 has to be ruled out first; it counts as
// white space.
bool isPdfDelimiter(std::uint8_t c) {
    return c != 0 && std::strchr("()<>[]{}/%", c) != nullptr;
}
bool isPdfRegular(std::uint8_t c) {
    return !isPdfSpace(c) && !isPdfDelimiter(c);
}

// Gathers the digits as one whole number and divides once at the end: "-3.5" gives value 35 and
// scale 10, so -3.5. "12." is accepted but is not an integer because of its point; a sign or a
// point without a digit is no number.
std::optional<PdfNumber> pdfNumberOf(std::string_view w) {
    if (w.empty() || w.size() > 32)
        return std::nullopt;
    std::size_t i = 0;
    bool negative = false;
    if (w[0] == '+' || w[0] == '-') {
        negative = w[0] == '-';
        ++i;
    }
    double value = 0, scale = 1;
    bool digits = false, point = false;
    for (; i < w.size(); ++i) {
        if (w[i] == '.' && !point) {
            point = true;
        } else if (w[i] >= '0' && w[i] <= '9') {
            digits = true;
            value = value * 10 + (w[i] - '0');
            if (point)
                scale *= 10;
        } else {
            return std::nullopt;
        }
    }
    if (!digits)
        return std::nullopt;
    return PdfNumber{(negative ? -value : value) / scale, !point};
}

// True means only that every token was expected. The file may still have been marked as not plain
// on the way, so a caller has to ask plain() as well.
bool PdfObjectReader::readFile() {
    while (skipSpace(), at_ < bytes_.size()) {
        const std::string_view word = peekWord();
        if (word == "xref") {
            if (!crossReferenceTable())
                return false;
        } else if (word == "startxref") {
            at_ += word.size();
            skipSpace();
            if (!integerWord())
                return false;
        } else if (!indirectObject()) {
            return false;
        }
    }
    return true;
}

// The range is tested before the cast, because converting a double that long cannot hold is
// undefined.
std::optional<long> PdfObjectReader::objectNumber(const PdfValue& reference) {
    if (reference.kind != PdfValue::reference ||
        !(reference.numeric >= 0 && reference.numeric <= kLargestObjectNumber))
        return std::nullopt;
    return static_cast<long>(reference.numeric);
}

const PdfObject* PdfObjectReader::object(const PdfValue& reference) const {
    const auto number = objectNumber(reference);
    if (!number)
        return nullptr;
    const auto found = objects_.find(*number);
    return found != objects_.end() ? &found->second : nullptr;
}

// Follows one step only: an object that is itself a reference comes back as that reference. A
// missing object and a stream both give null.
const PdfValue* PdfObjectReader::resolve(const PdfValue* value) const {
    if (value == nullptr || value->kind != PdfValue::reference)
        return value;
    const PdfObject* target = object(*value);
    return target != nullptr && !target->stream ? &target->value : nullptr;
}

// Gives 0 beyond the end, which also counts as white space, so loops that skip must test at_
// against the size themselves.
std::uint8_t PdfObjectReader::peek(std::size_t ahead) const {
    return at_ + ahead < bytes_.size() ? bytes_[at_ + ahead] : 0;
}

void PdfObjectReader::skipSpace() {
    while (at_ < bytes_.size()) {
        if (isPdfSpace(peek())) {
            ++at_;
        } else if (peek() == '%') {
            while (at_ < bytes_.size() && peek() != '\n' && peek() != '\r')
                ++at_;
        } else {
            return;
        }
    }
}

// The view is empty at a delimiter or at the end, and word() then moves nothing.
std::string_view PdfObjectReader::peekWord() const {
    std::size_t end = at_;
    while (end < bytes_.size() && isPdfRegular(bytes_[end]))
        ++end;
    return {reinterpret_cast<const char*>(bytes_.data()) + at_, end - at_};
}

std::string_view PdfObjectReader::word() {
    const std::string_view w = peekWord();
    at_ += w.size();
    return w;
}

// Takes the word even when it turns out to be no integer; the callers give up in that case. Signs
// are refused, and so is anything longer than ten digits.
std::optional<long> PdfObjectReader::integerWord() {
    const std::string_view w = word();
    if (w.empty() || w.size() > 10 ||
        !std::all_of(w.begin(), w.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    long value = 0;
    for (const char c : w)
        value = value * 10 + (c - '0');
    return value;
}

// Compares the whole word, so "endobjx" does not pass for "endobj".
bool PdfObjectReader::keyword(std::string_view expected) {
    skipSpace();
    if (peekWord() != expected)
        return false;
    at_ += expected.size();
    return true;
}

// Reads the entries only to check their form and keeps no offsets: "0000000016 00000 n" passes as
// two integers and a letter. Only the trailer's dictionary is stored, and a table without one is
// refused.
bool PdfObjectReader::crossReferenceTable() {
    at_ += 4;
    while (skipSpace(), at_ < bytes_.size()) {
        const std::string_view w = peekWord();
        if (w == "trailer") {
            at_ += w.size();
            PdfValue trailer;
            skipSpace();
            if (!value(trailer, 0) || trailer.kind != PdfValue::dictionary)
                return false;
            trailers_.push_back(std::move(trailer));
            return true;
        }
        if (w != "n" && w != "f" && !integerWord())
            return false;
        if (w == "n" || w == "f")
            at_ += 1;
    }
    return false;
}

// A second definition of a number does not replace the first: emplace leaves the map alone, the
// file stops being plain, and reading goes on.
bool PdfObjectReader::indirectObject() {
    const auto number = integerWord();
    skipSpace();
    const auto generation = integerWord();
    if (!number || !generation || !keyword("obj") || objects_.size() >= kMaxObjects)
        return false;
    PdfObject object;
    skipSpace();
    if (!value(object.value, 0))
        return false;
    skipSpace();
    if (peekWord() == "stream") {
        at_ += 6;
        if (object.value.kind != PdfValue::dictionary || !streamData(object))
            return false;
        // Objects packed into streams, and the cross-reference streams
        // that find them, are beyond this reader.
        const PdfValue* type = object.value.get("Type");
        if (type != nullptr && (type->isName("ObjStm") || type->isName("XRef")))
            plain_ = false;
    }
    if (!keyword("endobj"))
        return false;
    // An object defined twice belongs to a file changed after it was
    // written; which one counts is the cross-reference's to say.
    if (!objects_.emplace(*number, std::move(object)).second)
        plain_ = false;
    return true;
}

// Takes the line end after "stream" as CR LF or LF; a lone CR is refused. Length may be a
// reference, but only to an object that stood earlier in the file, since resolve sees just those
// read so far.
bool PdfObjectReader::streamData(PdfObject& object) {
    if (peek() == '\r')
        ++at_;
    if (peek() != '\n')
        return false;
    ++at_;
    const PdfValue* length = resolve(object.value.get("Length"));
    // Checked before subspan, which must not reach past the end of the bytes.
    if (length == nullptr || !length->isInteger() || length->numeric < 0 ||
        length->numeric > static_cast<double>(bytes_.size() - at_))
        return false;
    const auto size = static_cast<std::size_t>(length->numeric);
    object.stream = true;
    object.data = bytes_.subspan(at_, size);
    at_ += size;
    // A wrong Length usually shows here, where the next word is then not "endstream".
    return keyword("endstream");
}

// The test for "<<" has to come before the one for "<", or a dictionary would be read as a hex
// string. Names keep their escapes as written: "/A#20B" has the text "A#20B".
bool PdfObjectReader::value(PdfValue& out, int depth) {
    if (depth > kMaxDepth || at_ >= bytes_.size())
        return false;
    const std::uint8_t c = peek();
    if (c == '/') {
        ++at_;
        out.kind = PdfValue::name;
        out.text = peekWord();
        at_ += out.text.size();
        return true;
    }
    if (c == '<' && peek(1) == '<')
        return dictionary(out, depth);
    if (c == '[')
        return array(out, depth);
    if (c == '(')
        return literalString(out);
    if (c == '<')
        return hexString(out);
    const std::string_view w = peekWord();
    if (w == "true" || w == "false" || w == "null") {
        at_ += w.size();
        out.kind = w == "null" ? PdfValue::null : PdfValue::boolean;
        return true;
    }
    return numberOrReference(out);
}

// In "12 0 R" the 12 is already in out as numeric, so only the kind changes, and the generation is
// dropped. In "[1 2 3]" the word after "1 2" is no "R", and at_ goes back to just behind the 1.
bool PdfObjectReader::numberOrReference(PdfValue& out) {
    if (!number(out))
        return false;
    // "N G R": look ahead without taking anything else.
    const std::size_t back = at_;
    if (out.isInteger()) {
        skipSpace();
        PdfValue generation;
        if (std::isdigit(peek()) != 0 && number(generation) && generation.isInteger()) {
            skipSpace();
            if (peekWord() == "R") {
                at_ += 1;
                out.kind = PdfValue::reference;
                return true;
            }
        }
    }
    at_ = back;
    return true;
}

bool PdfObjectReader::number(PdfValue& out) {
    const std::string_view w = peekWord();
    const auto parsed = pdfNumberOf(w);
    if (!parsed)
        return false;
    at_ += w.size();
    out.kind = PdfValue::number;
    out.integer = parsed->integer;
    out.numeric = parsed->value;
    return true;
}

// Key and value are added together once the value has been read, so keys[i] and items[i] stay a
// pair, as get() needs.
bool PdfObjectReader::dictionary(PdfValue& out, int depth) {
    at_ += 2;
    out.kind = PdfValue::dictionary;
    while (skipSpace(), at_ < bytes_.size()) {
        if (peek() == '>' && peek(1) == '>') {
            at_ += 2;
            return true;
        }
        if (peek() != '/' || out.keys.size() >= kMaxItems)
            return false;
        ++at_;
        const std::string_view key = word();
        skipSpace();
        PdfValue item;
        if (!value(item, depth + 1))
            return false;
        out.keys.push_back(key);
        out.items.push_back(std::move(item));
    }
    return false;
}

bool PdfObjectReader::array(PdfValue& out, int depth) {
    ++at_;
    out.kind = PdfValue::array;
    while (skipSpace(), at_ < bytes_.size()) {
        if (peek() == ']') {
            ++at_;
            return true;
        }
        PdfValue item;
        if (out.items.size() >= kMaxItems || !value(item, depth + 1))
            return false;
        out.items.push_back(std::move(item));
    }
    return false;
}

// Finds only the end of the string and keeps no text. The opening parenthesis raises nesting to 1,
// so "(a(b)c)" ends at its last one; a byte after a backslash is passed over and cannot close the
// string.
bool PdfObjectReader::literalString(PdfValue& out) {
    out.kind = PdfValue::string;
    int nesting = 0;
    for (; at_ < bytes_.size(); ++at_) {
        const std::uint8_t c = peek();
        if (c == '\\') {
            ++at_;
        } else if (c == '(') {
            ++nesting;
        } else if (c == ')' && --nesting == 0) {
            ++at_;
            return true;
        }
    }
    return false;
}

bool PdfObjectReader::hexString(PdfValue& out) {
    out.kind = PdfValue::string;
    for (++at_; at_ < bytes_.size(); ++at_) {
        const std::uint8_t c = peek();
        if (c == '>') {
            ++at_;
            return true;
        }
        if (std::isxdigit(c) == 0 && !isPdfSpace(c))
            return false;
    }
    return false;
}

} // namespace zorvan
