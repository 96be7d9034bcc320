#include "scan_pdf_jpeg.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <libdeflate.h>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// Bounds, so that no file makes the reader take more than its size.
constexpr int kMaxDepth = 32;           // nesting of arrays and dictionaries
constexpr std::size_t kMaxItems = 4096; // entries of one array or dictionary
constexpr std::size_t kMaxObjects = 1u << 20;
constexpr int kMaxTreeDepth = 32; // levels of the page tree
constexpr std::size_t kMaxPages = 100000;
constexpr std::size_t kMaxContent = 4096; // a page that only draws an image says it in a few bytes
constexpr double kPlacementPt = 0.01;     // how far the image may lie from the media box
constexpr long kLargestObjectNumber = 9999999999; // object numbers are read with ten digits at most

struct Value {
    enum Kind { null, boolean, number, name, string, array, dictionary, reference } kind = null;
    double numeric = 0;    // a number; the object number of a reference
    std::string_view text; // name, without its slash
    bool integer = false;  // a number written without a point
    std::vector<Value> items;
    std::vector<std::string_view> keys; // a dictionary's keys, and its values in items

    const Value* get(std::string_view key) const {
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

struct Object {
    Value value;
    bool stream = false;
    std::span<const std::uint8_t> data;
};

bool isSpace(std::uint8_t c) {
    return c == 0 || c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' ';
}
bool isDelimiter(std::uint8_t c) {
    return c != 0 && std::strchr("()<>[]{}/%", c) != nullptr;
}
bool isRegular(std::uint8_t c) {
    return !isSpace(c) && !isDelimiter(c);
}

struct Number {
    double value = 0;
    bool integer = false; // written without a point
};

// A number as PDF writes it ("12", "-3.5", ".5"), whatever the locale.
std::optional<Number> numberOf(std::string_view w) {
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
    return Number{(negative ? -value : value) / scale, !point};
}

// Objects and trailers of a whole file, read front to back. Any token it
// does not expect stops it for good.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    bool readFile() {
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

    // The number a reference names, or none for one that no object here can
    // have (a damaged file may name any number at all).
    static std::optional<long> objectNumber(const Value& reference) {
        if (reference.kind != Value::reference ||
            !(reference.numeric >= 0 && reference.numeric <= kLargestObjectNumber))
            return std::nullopt;
        return static_cast<long>(reference.numeric);
    }
    const Object* object(const Value& reference) const {
        const auto number = objectNumber(reference);
        if (!number)
            return nullptr;
        const auto found = objects_.find(*number);
        return found != objects_.end() ? &found->second : nullptr;
    }
    // `value` itself, or the object it refers to (not a stream).
    const Value* resolve(const Value* value) const {
        if (value == nullptr || value->kind != Value::reference)
            return value;
        const Object* target = object(*value);
        return target != nullptr && !target->stream ? &target->value : nullptr;
    }
    const std::vector<Value>& trailers() const { return trailers_; }
    bool plain() const { return plain_; }

private:
    std::uint8_t peek(std::size_t ahead = 0) const {
        return at_ + ahead < bytes_.size() ? bytes_[at_ + ahead] : 0;
    }
    void skipSpace() {
        while (at_ < bytes_.size()) {
            if (isSpace(peek())) {
                ++at_;
            } else if (peek() == '%') {
                while (at_ < bytes_.size() && peek() != '\n' && peek() != '\r')
                    ++at_;
            } else {
                return;
            }
        }
    }
    std::string_view peekWord() const {
        std::size_t end = at_;
        while (end < bytes_.size() && isRegular(bytes_[end]))
            ++end;
        return {reinterpret_cast<const char*>(bytes_.data()) + at_, end - at_};
    }
    std::string_view word() {
        const std::string_view w = peekWord();
        at_ += w.size();
        return w;
    }
    std::optional<long> integerWord() {
        const std::string_view w = word();
        if (w.empty() || w.size() > 10 ||
            !std::all_of(w.begin(), w.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return std::nullopt;
        long value = 0;
        for (const char c : w)
            value = value * 10 + (c - '0');
        return value;
    }
    bool keyword(std::string_view expected) {
        skipSpace();
        if (peekWord() != expected)
            return false;
        at_ += expected.size();
        return true;
    }

    // "xref", its lines of numbers, "trailer" and the trailer's dictionary.
    bool crossReferenceTable() {
        at_ += 4;
        while (skipSpace(), at_ < bytes_.size()) {
            const std::string_view w = peekWord();
            if (w == "trailer") {
                at_ += w.size();
                Value trailer;
                skipSpace();
                if (!value(trailer, 0) || trailer.kind != Value::dictionary)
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

    // "N G obj", a value, a stream's data perhaps, "endobj".
    bool indirectObject() {
        const auto number = integerWord();
        skipSpace();
        const auto generation = integerWord();
        if (!number || !generation || !keyword("obj") || objects_.size() >= kMaxObjects)
            return false;
        Object object;
        skipSpace();
        if (!value(object.value, 0))
            return false;
        skipSpace();
        if (peekWord() == "stream") {
            at_ += 6;
            if (object.value.kind != Value::dictionary || !streamData(object))
                return false;
            // Objects packed into streams, and the cross-reference streams
            // that find them, are beyond this reader.
            const Value* type = object.value.get("Type");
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

    bool streamData(Object& object) {
        if (peek() == '\r')
            ++at_;
        if (peek() != '\n')
            return false;
        ++at_;
        const Value* length = resolve(object.value.get("Length"));
        if (length == nullptr || !length->isInteger() || length->numeric < 0 ||
            length->numeric > static_cast<double>(bytes_.size() - at_))
            return false;
        const auto size = static_cast<std::size_t>(length->numeric);
        object.stream = true;
        object.data = bytes_.subspan(at_, size);
        at_ += size;
        return keyword("endstream");
    }

    bool value(Value& out, int depth) {
        if (depth > kMaxDepth || at_ >= bytes_.size())
            return false;
        const std::uint8_t c = peek();
        if (c == '/') {
            ++at_;
            out.kind = Value::name;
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
            out.kind = w == "null" ? Value::null : Value::boolean;
            return true;
        }
        return numberOrReference(out);
    }

    bool numberOrReference(Value& out) {
        if (!number(out))
            return false;
        // "N G R": look ahead without taking anything else.
        const std::size_t back = at_;
        if (out.isInteger()) {
            skipSpace();
            Value generation;
            if (std::isdigit(peek()) != 0 && number(generation) && generation.isInteger()) {
                skipSpace();
                if (peekWord() == "R") {
                    at_ += 1;
                    out.kind = Value::reference;
                    return true;
                }
            }
        }
        at_ = back;
        return true;
    }

    bool number(Value& out) {
        const std::string_view w = peekWord();
        const auto parsed = numberOf(w);
        if (!parsed)
            return false;
        at_ += w.size();
        out.kind = Value::number;
        out.integer = parsed->integer;
        out.numeric = parsed->value;
        return true;
    }

    bool dictionary(Value& out, int depth) {
        at_ += 2;
        out.kind = Value::dictionary;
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
            Value item;
            if (!value(item, depth + 1))
                return false;
            out.keys.push_back(key);
            out.items.push_back(std::move(item));
        }
        return false;
    }

    bool array(Value& out, int depth) {
        ++at_;
        out.kind = Value::array;
        while (skipSpace(), at_ < bytes_.size()) {
            if (peek() == ']') {
                ++at_;
                return true;
            }
            Value item;
            if (out.items.size() >= kMaxItems || !value(item, depth + 1))
                return false;
            out.items.push_back(std::move(item));
        }
        return false;
    }

    bool literalString(Value& out) {
        out.kind = Value::string;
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

    bool hexString(Value& out) {
        out.kind = Value::string;
        for (++at_; at_ < bytes_.size(); ++at_) {
            const std::uint8_t c = peek();
            if (c == '>') {
                ++at_;
                return true;
            }
            if (std::isxdigit(c) == 0 && !isSpace(c))
                return false;
        }
        return false;
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
    std::map<long, Object> objects_;
    std::vector<Value> trailers_;
    bool plain_ = true;
};

// The attributes a page takes from the nodes above it.
struct Inherited {
    const Value* resources = nullptr;
    const Value* mediaBox = nullptr;
    const Value* cropBox = nullptr;
    const Value* rotate = nullptr;
};

class PageTree {
public:
    explicit PageTree(const Reader& reader) : reader_(reader) {}

    // Collects the leaves under `node`; false for anything but a plain tree.
    bool walk(const Value& reference, Inherited inherited, int depth) {
        const Object* node = reader_.object(reference);
        if (node == nullptr || node->stream || node->value.kind != Value::dictionary ||
            depth > kMaxTreeDepth || !visited_.insert(*Reader::objectNumber(reference)).second)
            return false;
        const Value& dict = node->value;
        const auto take = [&](const char* key, const Value*& slot) {
            if (const Value* own = dict.get(key))
                slot = own;
        };
        take("Resources", inherited.resources);
        take("MediaBox", inherited.mediaBox);
        take("CropBox", inherited.cropBox);
        take("Rotate", inherited.rotate);
        const Value* type = dict.get("Type");
        if (type != nullptr && type->isName("Page")) {
            if (leaves_.size() >= kMaxPages)
                return false;
            leaves_.push_back({&dict, inherited});
            return true;
        }
        const Value* kids = reader_.resolve(dict.get("Kids"));
        if (type == nullptr || !type->isName("Pages") || kids == nullptr ||
            kids->kind != Value::array)
            return false;
        for (const Value& kid : kids->items)
            if (!walk(kid, inherited, depth + 1))
                return false;
        return true;
    }

    struct Leaf {
        const Value* page;
        Inherited inherited;
    };
    const std::vector<Leaf>& leaves() const { return leaves_; }

private:
    const Reader& reader_;
    std::set<long> visited_;
    std::vector<Leaf> leaves_;
};

struct Box {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool operator==(const Box&) const = default;
};

std::optional<Box> boxOf(const Reader& reader, const Value* value) {
    value = reader.resolve(value);
    if (value == nullptr || value->kind != Value::array || value->items.size() != 4)
        return std::nullopt;
    double n[4];
    for (int i = 0; i < 4; ++i) {
        const Value* item = reader.resolve(&value->items[static_cast<std::size_t>(i)]);
        if (item == nullptr || item->kind != Value::number)
            return std::nullopt;
        n[i] = item->numeric;
    }
    Box box{std::min(n[0], n[2]), std::min(n[1], n[3]), std::max(n[0], n[2]), std::max(n[1], n[3])};
    if (!(box.x1 - box.x0 > 0) || !(box.y1 - box.y0 > 0))
        return std::nullopt;
    return box;
}

// The keys a page may have: anything else might change what it shows.
bool plainPage(const Value& page) {
    static constexpr std::string_view allowed[] = {
        "Type",   "Parent",   "Contents",     "MediaBox",  "CropBox",       "Resources",
        "Rotate", "BleedBox", "TrimBox",      "ArtBox",    "StructParents", "Tabs",
        "Group",  "Metadata", "LastModified", "PieceInfo", "Thumb"};
    for (const std::string_view key : page.keys)
        if (std::find(std::begin(allowed), std::end(allowed), key) == std::end(allowed))
            return false;
    return true;
}

// The bytes of a content stream: as stored, or inflated; none for another
// filter or more than a page of one image needs.
std::optional<std::vector<std::uint8_t>> contentBytes(const Object& stream) {
    const Value* filter = stream.value.get("Filter");
    if (filter != nullptr && filter->kind == Value::array && filter->items.size() == 1)
        filter = &filter->items[0];
    if (stream.value.get("DecodeParms") != nullptr)
        return std::nullopt;
    if (filter == nullptr) {
        if (stream.data.size() > kMaxContent)
            return std::nullopt;
        return std::vector<std::uint8_t>(stream.data.begin(), stream.data.end());
    }
    if (!filter->isName("FlateDecode"))
        return std::nullopt;
    std::unique_ptr<libdeflate_decompressor, decltype(&libdeflate_free_decompressor)> inflater(
        libdeflate_alloc_decompressor(), &libdeflate_free_decompressor);
    if (inflater == nullptr)
        return std::nullopt;
    std::vector<std::uint8_t> out(kMaxContent);
    std::size_t size = 0;
    if (libdeflate_zlib_decompress(inflater.get(), stream.data.data(), stream.data.size(),
                                   out.data(), out.size(), &size) != LIBDEFLATE_SUCCESS)
        return std::nullopt;
    out.resize(size);
    return out;
}

// What a content stream that only draws one image says: "q", the image's
// matrix with "cm", its name with "Do", "Q" (the outer "q" and "Q" may be
// left out or repeated).
struct Drawing {
    double matrix[6] = {};
    std::string_view image;
};

std::optional<Drawing> onlyOneImage(const std::vector<std::uint8_t>& content) {
    Drawing drawing;
    bool placed = false, drawn = false;
    int saved = 0;
    std::vector<std::string_view> operands;
    std::size_t at = 0;
    const auto text = [&](std::size_t from) {
        return std::string_view(reinterpret_cast<const char*>(content.data()) + from, at - from);
    };
    while (at < content.size()) {
        const std::uint8_t c = content[at];
        if (isSpace(c)) {
            ++at;
            continue;
        }
        const std::size_t from = at;
        if (c == '/')
            ++at;
        else if (isDelimiter(c))
            return std::nullopt;
        while (at < content.size() && isRegular(content[at]))
            ++at;
        const std::string_view token = text(from);
        const char first = token[0];
        if (first == '/' || first == '-' || first == '+' || first == '.' ||
            (first >= '0' && first <= '9')) {
            if (operands.size() >= 6)
                return std::nullopt;
            operands.push_back(token);
            continue;
        }
        if (token == "q" && operands.empty()) {
            ++saved;
        } else if (token == "Q" && operands.empty() && saved > 0) {
            --saved;
        } else if (token == "cm" && operands.size() == 6 && !placed && !drawn) {
            for (std::size_t i = 0; i < 6; ++i) {
                const auto number = numberOf(operands[i]);
                if (!number)
                    return std::nullopt;
                drawing.matrix[i] = number->value;
            }
            placed = true;
        } else if (token == "Do" && operands.size() == 1 && operands[0][0] == '/' && placed &&
                   !drawn) {
            drawing.image = operands[0].substr(1);
            drawn = true;
        } else {
            return std::nullopt;
        }
        operands.clear();
    }
    if (!drawn || saved != 0 || !operands.empty())
        return std::nullopt;
    return drawing;
}

// The image object's dictionary holds nothing that changes its pixels.
std::optional<int> plainJpegChannels(const Reader& reader, const Value& image) {
    static constexpr std::string_view allowed[] = {
        "Type",   "Subtype", "Width",       "Height", "ColorSpace", "BitsPerComponent",
        "Filter", "Length",  "Interpolate", "Name",   "Intent",     "Metadata"};
    for (const std::string_view key : image.keys)
        if (std::find(std::begin(allowed), std::end(allowed), key) == std::end(allowed))
            return std::nullopt;
    const Value* subtype = image.get("Subtype");
    const Value* bits = reader.resolve(image.get("BitsPerComponent"));
    const Value* space = reader.resolve(image.get("ColorSpace"));
    const Value* filter = image.get("Filter");
    if (filter != nullptr && filter->kind == Value::array && filter->items.size() == 1)
        filter = &filter->items[0];
    if (subtype == nullptr || !subtype->isName("Image") || bits == nullptr || !bits->isInteger() ||
        bits->numeric != 8 || filter == nullptr || !filter->isName("DCTDecode") || space == nullptr)
        return std::nullopt;
    if (space->isName("DeviceRGB"))
        return 3;
    if (space->isName("DeviceGray"))
        return 1;
    return std::nullopt;
}

bool near(double a, double b) {
    return std::abs(a - b) <= kPlacementPt;
}

} // namespace

std::optional<PdfPageJpeg> pdfPageJpeg(std::span<const std::uint8_t> bytes, int page) {
    Reader reader(bytes);
    if (page < 0 || !reader.readFile() || !reader.plain() || reader.trailers().empty())
        return std::nullopt;
    // Every trailer must agree on the catalogue; none may speak of
    // encryption or of an earlier file this one changes.
    const Value* root = nullptr;
    for (const Value& trailer : reader.trailers()) {
        if (trailer.get("Encrypt") != nullptr)
            return std::nullopt;
        const Value* own = trailer.get("Root");
        if (own == nullptr)
            continue;
        if (own->kind != Value::reference || (root != nullptr && root->numeric != own->numeric))
            return std::nullopt;
        root = own;
    }
    const Value* catalog = root != nullptr ? reader.resolve(root) : nullptr;
    if (catalog == nullptr || catalog->kind != Value::dictionary)
        return std::nullopt;
    const Value* pages = catalog->get("Pages");
    PageTree tree(reader);
    if (pages == nullptr || pages->kind != Value::reference || !tree.walk(*pages, {}, 0) ||
        static_cast<std::size_t>(page) >= tree.leaves().size())
        return std::nullopt;

    const PageTree::Leaf& leaf = tree.leaves()[static_cast<std::size_t>(page)];
    const Value& pageDict = *leaf.page;
    const Value* rotate = reader.resolve(leaf.inherited.rotate);
    if (!plainPage(pageDict) ||
        (rotate != nullptr && (!rotate->isInteger() || std::fmod(rotate->numeric, 360) != 0)))
        return std::nullopt;
    const std::optional<Box> media = boxOf(reader, leaf.inherited.mediaBox);
    if (!media ||
        (leaf.inherited.cropBox != nullptr && boxOf(reader, leaf.inherited.cropBox) != media))
        return std::nullopt;

    const Value* contents = pageDict.get("Contents");
    if (contents != nullptr && contents->kind == Value::array && contents->items.size() == 1)
        contents = &contents->items[0];
    const Object* stream = contents != nullptr ? reader.object(*contents) : nullptr;
    if (stream == nullptr || !stream->stream)
        return std::nullopt;
    const auto content = contentBytes(*stream);
    const auto drawing = content ? onlyOneImage(*content) : std::nullopt;
    if (!drawing)
        return std::nullopt;
    const double* m = drawing->matrix;
    if (!near(m[0], media->x1 - media->x0) || !near(m[1], 0) || !near(m[2], 0) ||
        !near(m[3], media->y1 - media->y0) || !near(m[4], media->x0) || !near(m[5], media->y0))
        return std::nullopt;

    const Value* resources = reader.resolve(leaf.inherited.resources);
    const Value* xobjects =
        resources != nullptr ? reader.resolve(resources->get("XObject")) : nullptr;
    const Value* imageRef = xobjects != nullptr ? xobjects->get(drawing->image) : nullptr;
    const Object* image = imageRef != nullptr ? reader.object(*imageRef) : nullptr;
    if (image == nullptr || !image->stream)
        return std::nullopt;
    const auto channels = plainJpegChannels(reader, image->value);
    const Value* width = reader.resolve(image->value.get("Width"));
    const Value* height = reader.resolve(image->value.get("Height"));
    if (!channels || width == nullptr || height == nullptr || !width->isInteger() ||
        !height->isInteger() || width->numeric < 1 || height->numeric < 1 ||
        width->numeric > (1 << 20) || height->numeric > (1 << 20))
        return std::nullopt;

    PdfPageJpeg result;
    result.jpeg = image->data;
    result.width = static_cast<int>(width->numeric);
    result.height = static_cast<int>(height->numeric);
    result.channels = *channels;
    result.widthPt = media->x1 - media->x0;
    result.heightPt = media->y1 - media->y0;
    result.pages = static_cast<int>(tree.leaves().size());
    return result;
}
