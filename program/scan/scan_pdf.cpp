/*
 * Measures the pictures inside a PDF, decides from them how many pixels a page gets, and has
 * Poppler draw it. The byte scan works without Poppler: it cuts the raw file into tokens, gathers
 * them per dictionary, and notes an image's size when its outermost dictionary closes. It jumps
 * over stream data, because compressed bytes could look like dictionaries. planPdfPage weighs
 * these sizes against the page size in points that PdfFile reads, and its plan goes to
 * PdfFile::render. A file that is locked or did not open counts as having no pages, which makes
 * the page calls fail early.
 */
#include "scan_pdf.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>
#include <QVariant>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <poppler-qt6.h>
#include <string_view>

namespace zorvan {

namespace {

// What the scan of the file keeps of a dictionary: its own tokens (those
// of nested dictionaries are one token each), enough to find /Subtype
// /Image, /Width, /Height and a direct /Length.
struct Token {
    enum Kind { name, integer, keyword, other } kind = other;
    std::string_view text;
};

// Bounds of the scan, so that no file makes it take more than its size.
constexpr std::size_t kMaxKeptDepth = 16;
constexpr std::size_t kMaxTokensPerDictionary = 256;
constexpr std::size_t kMaxImages = 100000;
// Used twice: an image with a longer side is not noted, and a rendered page is clamped to 1048576
// pixels a side.
constexpr int kMaxImageSide = 1 << 20;

bool isSpace(std::uint8_t c) {
    return c == 0 || c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' ';
}
// strchr also matches the zero that ends its string, so without the second test byte 0, which
// counts as space here, would be a delimiter too.
bool isDelimiter(std::uint8_t c) {
    return std::strchr("()<>[]{}/%", c) != nullptr && c != 0;
}
bool isRegular(std::uint8_t c) {
    return !isSpace(c) && !isDelimiter(c);
}

// Nine digits reach at most 999999999, which fits an int, so the sum below cannot overflow; longer
// numbers give none.
std::optional<int> integerOf(const Token& token) {
    if (token.kind != Token::integer || token.text.size() > 9)
        return std::nullopt;
    int value = 0;
    for (char c : token.text)
        value = value * 10 + (c - '0');
    return value;
}

// The direct integer value of key `key` in `tokens`; none for another value
// or an indirect reference ("7 0 R").
std::optional<int> directInteger(const std::vector<Token>& tokens, std::string_view key) {
    for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
        if (tokens[i].kind != Token::name || tokens[i].text != key)
            continue;
        // For "/Length 7 0 R" the key is at i, 7 at i + 1, 0 at i + 2 and R at i + 3, so 7 is an
        // object number and no length. In "/Length 7 /Width 9" a name stands at i + 2, and 7 is
        // returned.
        const bool reference = i + 3 < tokens.size() && tokens[i + 2].kind == Token::integer &&
                               tokens[i + 3].kind == Token::keyword && tokens[i + 3].text == "R";
        return reference ? std::nullopt : integerOf(tokens[i + 1]);
    }
    return std::nullopt;
}

bool isImage(const std::vector<Token>& tokens) {
    for (std::size_t i = 0; i + 1 < tokens.size(); ++i)
        if (tokens[i].kind == Token::name && tokens[i].text == "Subtype" &&
            tokens[i + 1].kind == Token::name && tokens[i + 1].text == "Image")
            return true;
    return false;
}

class ImageScan {
public:
    explicit ImageScan(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::vector<PdfImageSize> run() {
        while (at_ < bytes_.size() && images_.size() < kMaxImages)
            next();
        return std::move(images_);
    }

private:
    std::uint8_t peek(std::size_t ahead = 0) const {
        return at_ + ahead < bytes_.size() ? bytes_[at_ + ahead] : 0;
    }
    std::string_view text(std::size_t from) const {
        return {reinterpret_cast<const char*>(bytes_.data()) + from, at_ - from};
    }
    // Adds a token to the innermost open dictionary, the frame at depth_ - 1. Tokens outside a
    // dictionary or deeper than the kept depth are dropped, while depth_ itself goes on counting
    // so that closing brackets still pair up.
    void keep(Token token) {
        if (depth_ == 0 || depth_ > kMaxKeptDepth)
            return;
        std::vector<Token>& tokens = frames_[depth_ - 1];
        if (tokens.size() < kMaxTokensPerDictionary)
            tokens.push_back(token);
    }

    void next() {
        const std::uint8_t c = peek();
        if (isSpace(c)) {
            ++at_;
        } else if (c == '%') {
            while (at_ < bytes_.size() && peek() != '\n' && peek() != '\r')
                ++at_;
        } else if (c == '(') {
            // A string leaves an empty token in place of its text, so that the tokens around it
            // keep their positions and brackets within the text are not read as dictionaries.
            skipString();
            keep({});
        } else if (c == '<' && peek(1) == '<') {
            at_ += 2;
            openDictionary();
        } else if (c == '>' && peek(1) == '>') {
            at_ += 2;
            closeDictionary();
        } else if (c == '<') {
            while (at_ < bytes_.size() && peek() != '>')
                ++at_;
            ++at_;
            keep({});
        } else if (c == '/') {
            const std::size_t from = ++at_;
            while (at_ < bytes_.size() && isRegular(peek()))
                ++at_;
            keep({Token::name, text(from)});
        } else if (isDelimiter(c)) {
            ++at_;
            keep({});
        } else {
            const std::size_t from = at_;
            while (at_ < bytes_.size() && isRegular(peek()))
                ++at_;
            word(text(from));
        }
    }

    void word(std::string_view word) {
        const bool digits =
            std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; });
        if (digits) {
            keep({Token::integer, word});
        } else if (word == "stream" && depth_ == 0) {
            skipStreamData();
        } else {
            const bool letters = std::all_of(word.begin(), word.end(), [](char c) {
                return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
            });
            keep({letters ? Token::keyword : Token::other, word});
        }
    }

    // Parentheses nest inside a string, and a backslash takes the next byte with it: in
    // "(a(b)\)c)" nesting goes 1, 2, 1, the escaped bracket is passed over, and the last one
    // brings it to 0. An unclosed string runs to the end of the file.
    void skipString() {
        int nesting = 0;
        for (; at_ < bytes_.size(); ++at_) {
            const std::uint8_t c = peek();
            if (c == '\\')
                ++at_;
            else if (c == '(')
                ++nesting;
            else if (c == ')' && --nesting == 0)
                break;
        }
        ++at_;
    }

    void openDictionary() {
        // The parent gets one placeholder before the depth grows, so a nested dictionary takes the
        // place of a single value there.
        keep({});
        ++depth_;
        if (depth_ <= kMaxKeptDepth) {
            if (frames_.size() < depth_)
                frames_.resize(depth_);
            frames_[depth_ - 1].clear();
        }
    }

    void closeDictionary() {
        if (depth_ == 0)
            return;
        if (depth_ <= kMaxKeptDepth) {
            const std::vector<Token>& tokens = frames_[depth_ - 1];
            // The /Length of the outermost dictionary, or none, stays in length_ for the "stream"
            // word that may follow it.
            if (depth_ == 1) {
                length_ = directInteger(tokens, "Length");
                if (isImage(tokens))
                    noteImage(tokens);
            }
        }
        --depth_;
    }

    void noteImage(const std::vector<Token>& tokens) {
        const auto width = directInteger(tokens, "Width");
        const auto height = directInteger(tokens, "Height");
        if (width && height && *width > 0 && *height > 0 && *width <= kMaxImageSide &&
            *height <= kMaxImageSide)
            images_.push_back({*width, *height});
    }

    // The data of a stream: its length when the dictionary says it directly
    // and "endstream" follows, else up to the next "endstream".
    void skipStreamData() {
        if (peek() == '\r')
            ++at_;
        if (peek() == '\n')
            ++at_;
        constexpr std::string_view end = "endstream";
        // The length is compared with what is left before it is added, so after stays within the
        // bytes. With at_ at 200 and a length of 1000, after is 1200; white space there is passed
        // over, and "endstream" has to follow, or the length is not believed.
        if (length_ && static_cast<std::uint64_t>(*length_) <= bytes_.size() - at_) {
            std::size_t after = at_ + static_cast<std::size_t>(*length_);
            while (after < bytes_.size() && isSpace(bytes_[after]))
                ++after;
            if (bytes_.size() - after >= end.size() &&
                std::memcmp(bytes_.data() + after, end.data(), end.size()) == 0) {
                at_ = after + end.size();
                length_.reset();
                return;
            }
        }
        // Reached with an indirect, missing or wrong length. Clearing it keeps it from being
        // applied to a later stream; with no "endstream" left, the scan jumps to the end of the
        // file.
        length_.reset();
        const auto* begin = bytes_.data() + at_;
        const auto* found = static_cast<const std::uint8_t*>(
            memmem(begin, bytes_.size() - at_, end.data(), end.size()));
        at_ = found ? static_cast<std::size_t>(found - bytes_.data()) + end.size() : bytes_.size();
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
    std::size_t depth_ = 0;
    std::vector<std::vector<Token>> frames_;
    std::optional<int> length_;
    std::vector<PdfImageSize> images_;
};

// The plan that takes `image` at its own resolution on a page of `widthPt` x
// `heightPt`, or none when it does not fill the page that way.
std::optional<PdfPagePlan> fillingPlan(PdfImageSize image, double widthPt, double heightPt) {
    constexpr double kSameResolution = 0.01; // relative difference of the two axes
    constexpr double kLeastScanDpi = 72.0;
    // The upright reading is tried first. An image of 3508 x 2480 on a page of 595.276 x 841.89 pt
    // gives about 424 and 212 dpi and fails; turned to 2480 x 3508 it gives about 300 on both
    // axes, and the plan carries the turned width and height.
    for (const bool turned : {false, true}) {
        const int width = turned ? image.height : image.width;
        const int height = turned ? image.width : image.height;
        const double xDpi = width * 72.0 / widthPt;
        const double yDpi = height * 72.0 / heightPt;
        if (std::abs(xDpi - yDpi) <= kSameResolution * std::max(xDpi, yDpi) &&
            std::min(xDpi, yDpi) >= kLeastScanDpi)
            return PdfPagePlan{width, height, xDpi, yDpi, true};
    }
    return std::nullopt;
}

void quietPoppler(const QString&, const QVariant&) {}

} // namespace

std::vector<PdfImageSize> pdfImageSizes(std::span<const std::uint8_t> bytes) {
    return ImageScan(bytes).run();
}

PdfPagePlan planPdfPage(double widthPt, double heightPt, const std::vector<PdfImageSize>& images,
                        int page, int pages) {
    if (!(widthPt > 0) || !(heightPt > 0))
        return {};
    // Equal counts only suggest one picture per page, so the picture still has to fill this page;
    // if it does not, the search below decides.
    if (static_cast<int>(images.size()) == pages && page >= 0 && page < pages)
        if (auto own = fillingPlan(images[static_cast<std::size_t>(page)], widthPt, heightPt))
            return *own;
    std::optional<PdfPagePlan> finest;
    // Images of the whole file compete here. Only a higher resolution replaces the plan held, so
    // of equals the first stays.
    for (const PdfImageSize& image : images)
        if (auto plan = fillingPlan(image, widthPt, heightPt);
            plan && (!finest || plan->xDpi > finest->xDpi))
            finest = plan;
    if (finest)
        return *finest;
    // A page of 595 x 842 pt becomes 2479 x 3508 pixels, and a tiny page still gets one pixel.
    const auto pixels = [](double points) {
        return static_cast<int>(std::min(std::max(std::lround(points * kPdfRenderDpi / 72.0), 1l),
                                         static_cast<long>(kMaxImageSide)));
    };
    return {pixels(widthPt), pixels(heightPt), kPdfRenderDpi, kPdfRenderDpi, false};
}

PdfFile::PdfFile(std::span<const std::uint8_t> bytes) {
    // Poppler's complaints about damaged files go nowhere: the user gets
    // the program's own message.
    static const bool quiet = [] {
        Poppler::setDebugErrorFunction(quietPoppler, QVariant());
        return true;
    }();
    (void)quiet;
    // fromRawData does not copy, so the document reads from the caller's bytes for as long as it
    // lives.
    document_ = Poppler::Document::loadFromData(QByteArray::fromRawData(
        reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())));
    if (document_ != nullptr) {
        document_->setPaperColor(Qt::white);
        document_->setRenderHint(Poppler::Document::Antialiasing);
        document_->setRenderHint(Poppler::Document::TextAntialiasing);
    }
}

// Defined here because the header only declares Poppler::Document, and unique_ptr needs the whole
// type to delete it.
PdfFile::~PdfFile() = default;

bool PdfFile::locked() const {
    return document_ != nullptr && document_->isLocked();
}

int PdfFile::pages() const {
    // A locked file tells nothing, not even its pages (Poppler would crash).
    return document_ != nullptr && !document_->isLocked() ? document_->numPages() : 0;
}

bool PdfFile::pageSize(int page, double& widthPt, double& heightPt) const {
    if (page < 0 || page >= pages())
        return false;
    const std::unique_ptr<Poppler::Page> pdfPage = document_->page(page);
    if (pdfPage == nullptr)
        return false;
    const QSizeF size = pdfPage->pageSizeF();
    widthPt = size.width();
    heightPt = size.height();
    return widthPt > 0 && heightPt > 0;
}

QImage PdfFile::render(int page, const PdfPagePlan& plan) const {
    if (page < 0 || page >= pages())
        return {};
    const std::unique_ptr<Poppler::Page> pdfPage = document_->page(page);
    if (pdfPage == nullptr)
        return {};
    // Splash, Poppler's own renderer, shifts and blurs a picture drawn pixel
    // for pixel by part of a pixel; Qt's painter puts every pixel of a scan
    // where it was. Drawn pages get Splash's finer text and lines.
    document_->setRenderBackend(plan.scanned ? Poppler::Document::QPainterBackend
                                             : Poppler::Document::SplashBackend);
    // The renderer chosen above is a setting of the document, not of the page, so it has to be set
    // anew for each page: the page before may have used the other one.
    return pdfPage->renderToImage(plan.xDpi, plan.yDpi, 0, 0, plan.width, plan.height);
}

} // namespace zorvan
