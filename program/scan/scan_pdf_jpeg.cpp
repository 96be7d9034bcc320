/*
 * Decides whether a page of a PDF consists of one JPEG and, if so, hands out that JPEG with its
 * size. pdfPageJpeg goes from the outside in: trailers, catalogue, page tree, the page's keys and
 * boxes, its content stream, and last the image that stream draws. A helper that meets something
 * it does not accept gives none or false, and the whole answer is then none. The page tree keeps
 * pointers into what the reader holds, so the reader has to outlive it.
 */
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

#include "pdf_objects.h"

namespace zorvan {

namespace {

// Bounds, so that no file makes the reader take more than its size.
constexpr int kMaxTreeDepth = 32; // levels of the page tree
constexpr std::size_t kMaxPages = 100000;
constexpr std::size_t kMaxContent = 4096; // a page that only draws an image says it in a few bytes
constexpr double kPlacementPt = 0.01;     // how far the image may lie from the media box

// The attributes a page takes from the nodes above it.
struct Inherited {
    const PdfValue* resources = nullptr;
    const PdfValue* mediaBox = nullptr;
    const PdfValue* cropBox = nullptr;
    const PdfValue* rotate = nullptr;
};

class PageTree {
public:
    explicit PageTree(const PdfObjectReader& reader) : reader_(reader) {}

    // Collects the leaves under `node`; false for anything but a plain tree.
    bool walk(const PdfValue& reference, Inherited inherited, int depth) {
        // The conditions are asked in order, so only a dictionary node within the depth limit is
        // entered in visited_. A second visit to an object number fails, which stops a tree that
        // loops back on itself and also refuses a page listed twice.
        const PdfObject* node = reader_.object(reference);
        if (node == nullptr || node->stream || node->value.kind != PdfValue::dictionary ||
            depth > kMaxTreeDepth ||
            !visited_.insert(*PdfObjectReader::objectNumber(reference)).second)
            return false;
        const PdfValue& dict = node->value;
        // inherited is this call's own copy, so a key found here covers the node's subtree but not
        // its siblings: with Rotate 90 on one Pages node, the next kid of the same parent still
        // starts from the parent's value.
        const auto take = [&](const char* key, const PdfValue*& slot) {
            if (const PdfValue* own = dict.get(key))
                slot = own;
        };
        take("Resources", inherited.resources);
        take("MediaBox", inherited.mediaBox);
        take("CropBox", inherited.cropBox);
        take("Rotate", inherited.rotate);
        const PdfValue* type = dict.get("Type");
        if (type != nullptr && type->isName("Page")) {
            if (leaves_.size() >= kMaxPages)
                return false;
            leaves_.push_back({&dict, inherited});
            return true;
        }
        const PdfValue* kids = reader_.resolve(dict.get("Kids"));
        if (type == nullptr || !type->isName("Pages") || kids == nullptr ||
            kids->kind != PdfValue::array)
            return false;
        // Kids are walked in their order, so a leaf's index in leaves_ is the page number. One bad
        // kid fails the whole tree, since without it the numbers of later pages and the page count
        // would be off.
        for (const PdfValue& kid : kids->items)
            if (!walk(kid, inherited, depth + 1))
                return false;
        return true;
    }

    struct Leaf {
        const PdfValue* page;
        Inherited inherited;
    };
    const std::vector<Leaf>& leaves() const { return leaves_; }

private:
    const PdfObjectReader& reader_;
    std::set<long> visited_;
    std::vector<Leaf> leaves_;
};

struct Box {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool operator==(const Box&) const = default;
};

// Corners may come in either order: [595 842 0 0] becomes x0 0, y0 0, x1 595, y1 842. A box
// without width or height gives none, and so does one with an entry that is not a number.
std::optional<Box> boxOf(const PdfObjectReader& reader, const PdfValue* value) {
    value = reader.resolve(value);
    if (value == nullptr || value->kind != PdfValue::array || value->items.size() != 4)
        return std::nullopt;
    double n[4];
    for (int i = 0; i < 4; ++i) {
        const PdfValue* item = reader.resolve(&value->items[static_cast<std::size_t>(i)]);
        if (item == nullptr || item->kind != PdfValue::number)
            return std::nullopt;
        n[i] = item->numeric;
    }
    Box box{std::min(n[0], n[2]), std::min(n[1], n[3]), std::max(n[0], n[2]), std::max(n[1], n[3])};
    if (!(box.x1 - box.x0 > 0) || !(box.y1 - box.y0 > 0))
        return std::nullopt;
    return box;
}

// The keys a page may have: anything else might change what it shows.
bool plainPage(const PdfValue& page) {
    static constexpr std::string_view allowed[] = {
        "Type",   "Parent",   "Contents",     "MediaBox",  "CropBox",       "Resources",
        "Rotate", "BleedBox", "TrimBox",      "ArtBox",    "StructParents", "Tabs",
        "Group",  "Metadata", "LastModified", "PieceInfo", "Thumb"};
    // Annots, for one, is not in the list, so a page with annotations is refused here.
    for (const std::string_view key : page.keys)
        if (std::find(std::begin(allowed), std::end(allowed), key) == std::end(allowed))
            return false;
    return true;
}

// The bytes of a content stream: as stored, or inflated; none for another
// filter or more than a page of one image needs.
std::optional<std::vector<std::uint8_t>> contentBytes(const PdfObject& stream) {
    const PdfValue* filter = stream.value.get("Filter");
    if (filter != nullptr && filter->kind == PdfValue::array && filter->items.size() == 1)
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
    // The buffer is the limit: data that inflates to more than 4096 bytes does not fit, and
    // libdeflate reports failure. Passing &size lets shorter output succeed, and resize then cuts
    // the buffer to it.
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

// Operands are gathered until an operator uses them. For "q 595 0 0 842 0 0 cm /Im0 Do Q", q makes
// saved 1, cm takes six numbers as the matrix, Do takes Im0 as the image, Q brings saved back to
// 0, and the drawing is returned. An operator not handled here, or one with the wrong number of
// operands, gives none.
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
        if (isPdfSpace(c)) {
            ++at;
            continue;
        }
        const std::size_t from = at;
        if (c == '/')
            ++at;
        else if (isPdfDelimiter(c))
            return std::nullopt;
        while (at < content.size() && isPdfRegular(content[at]))
            ++at;
        const std::string_view token = text(from);
        const char first = token[0];
        if (first == '/' || first == '-' || first == '+' || first == '.' ||
            (first >= '0' && first <= '9')) {
            // cm takes six operands, more than the other operators here, so a seventh cannot
            // belong to anything accepted.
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
                const auto number = pdfNumberOf(operands[i]);
                if (!number)
                    return std::nullopt;
                drawing.matrix[i] = number->value;
            }
            // A second cm would combine with the first instead of replacing it, which is why
            // placed allows just one.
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
std::optional<int> plainJpegChannels(const PdfObjectReader& reader, const PdfValue& image) {
    // Decode, Mask, SMask and DecodeParms are among the keys not listed, so an image that has one
    // of them is refused.
    static constexpr std::string_view allowed[] = {
        "Type",   "Subtype", "Width",       "Height", "ColorSpace", "BitsPerComponent",
        "Filter", "Length",  "Interpolate", "Name",   "Intent",     "Metadata"};
    for (const std::string_view key : image.keys)
        if (std::find(std::begin(allowed), std::end(allowed), key) == std::end(allowed))
            return std::nullopt;
    const PdfValue* subtype = image.get("Subtype");
    const PdfValue* bits = reader.resolve(image.get("BitsPerComponent"));
    const PdfValue* space = reader.resolve(image.get("ColorSpace"));
    const PdfValue* filter = image.get("Filter");
    if (filter != nullptr && filter->kind == PdfValue::array && filter->items.size() == 1)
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

// The tolerance is absolute, in points: 595.28 matches 595.276, but 595.3 does not.
bool near(double a, double b) {
    return std::abs(a - b) <= kPlacementPt;
}

} // namespace

std::optional<PdfPageJpeg> pdfPageJpeg(std::span<const std::uint8_t> bytes, int page) {
    PdfObjectReader reader(bytes);
    if (page < 0 || !reader.readFile() || !reader.plain() || reader.trailers().empty())
        return std::nullopt;
    // Every trailer must agree on the catalogue; none may speak of
    // encryption or of an earlier file this one changes.
    const PdfValue* root = nullptr;
    for (const PdfValue& trailer : reader.trailers()) {
        if (trailer.get("Encrypt") != nullptr)
            return std::nullopt;
        const PdfValue* own = trailer.get("Root");
        // A trailer without Root has no say. With object 1 as Root in one trailer and object 5 in
        // another the file is refused, as two catalogues could describe different pages.
        if (own == nullptr)
            continue;
        if (own->kind != PdfValue::reference || (root != nullptr && root->numeric != own->numeric))
            return std::nullopt;
        root = own;
    }
    const PdfValue* catalog = root != nullptr ? reader.resolve(root) : nullptr;
    if (catalog == nullptr || catalog->kind != PdfValue::dictionary)
        return std::nullopt;
    const PdfValue* pages = catalog->get("Pages");
    PageTree tree(reader);
    if (pages == nullptr || pages->kind != PdfValue::reference || !tree.walk(*pages, {}, 0) ||
        static_cast<std::size_t>(page) >= tree.leaves().size())
        return std::nullopt;

    const PageTree::Leaf& leaf = tree.leaves()[static_cast<std::size_t>(page)];
    const PdfValue& pageDict = *leaf.page;
    // A Rotate of 0, 360 or -360 leaves the page upright and passes; 90 is refused, because the
    // image would be shown turned.
    const PdfValue* rotate = reader.resolve(leaf.inherited.rotate);
    if (!plainPage(pageDict) ||
        (rotate != nullptr && (!rotate->isInteger() || std::fmod(rotate->numeric, 360) != 0)))
        return std::nullopt;
    // The crop box must equal the media box exactly, as a smaller one would hide part of the
    // image. A crop box that boxOf cannot read compares unequal and refuses the page too; a
    // missing one passes.
    const std::optional<Box> media = boxOf(reader, leaf.inherited.mediaBox);
    if (!media ||
        (leaf.inherited.cropBox != nullptr && boxOf(reader, leaf.inherited.cropBox) != media))
        return std::nullopt;

    const PdfValue* contents = pageDict.get("Contents");
    if (contents != nullptr && contents->kind == PdfValue::array && contents->items.size() == 1)
        contents = &contents->items[0];
    const PdfObject* stream = contents != nullptr ? reader.object(*contents) : nullptr;
    if (stream == nullptr || !stream->stream)
        return std::nullopt;
    // The drawing's image name is a view into content, so content has to stay alive until the name
    // is looked up below.
    const auto content = contentBytes(*stream);
    const auto drawing = content ? onlyOneImage(*content) : std::nullopt;
    if (!drawing)
        return std::nullopt;
    // PDF draws an image as a unit square, so the matrix must hold the box's width, 0, 0, its
    // height and its lower left corner. For a box of 0 0 595 842 that is 595 0 0 842 0 0; a
    // mirrored, turned or inset image differs and is refused.
    const double* m = drawing->matrix;
    if (!near(m[0], media->x1 - media->x0) || !near(m[1], 0) || !near(m[2], 0) ||
        !near(m[3], media->y1 - media->y0) || !near(m[4], media->x0) || !near(m[5], media->y0))
        return std::nullopt;

    // The name in the content is a key of the XObject dictionary in the page's own or inherited
    // resources: "/Im0 Do" is looked up there as Im0.
    const PdfValue* resources = reader.resolve(leaf.inherited.resources);
    const PdfValue* xobjects =
        resources != nullptr ? reader.resolve(resources->get("XObject")) : nullptr;
    const PdfValue* imageRef = xobjects != nullptr ? xobjects->get(drawing->image) : nullptr;
    const PdfObject* image = imageRef != nullptr ? reader.object(*imageRef) : nullptr;
    if (image == nullptr || !image->stream)
        return std::nullopt;
    const auto channels = plainJpegChannels(reader, image->value);
    // A fraction, or a side outside 1 to 1048576, is refused before the casts to int below.
    const PdfValue* width = reader.resolve(image->value.get("Width"));
    const PdfValue* height = reader.resolve(image->value.get("Height"));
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
    // The walk takes no more than kMaxPages leaves, so the count fits an int.
    result.pages = static_cast<int>(tree.leaves().size());
    return result;
}

} // namespace zorvan
