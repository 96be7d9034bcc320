// PDF pages as page images. A page that is one scanned picture is taken at
// that picture's own resolution; any other page is rendered at 300 dpi.
// Poppler reads and renders the pages; the sizes of the pictures come from
// the image objects of the file itself, which Poppler does not tell.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class QImage;
namespace Poppler {
class Document;
}

namespace zorvan {

// The width and height in pixels of an image object.
struct PdfImageSize {
    int width = 0;
    int height = 0;
    bool operator==(const PdfImageSize&) const = default;
};

// The image objects of the file `bytes` in the order the file holds them.
// Image objects are streams, and streams are never packed into object
// streams, so their dictionaries are always there to read.
std::vector<PdfImageSize> pdfImageSizes(std::span<const std::uint8_t> bytes);

// How a page of `widthPt` x `heightPt` points becomes pixels.
struct PdfPagePlan {
    int width = 0; // pixels
    int height = 0;
    double xDpi = 0;
    double yDpi = 0;
    bool scanned = false; // one picture fills the page
};

// Resolution of a page that is no scan.
constexpr double kPdfRenderDpi = 300.0;

// The plan for page `page` of `pages`: the picture that fills the page (its
// width and height give the same resolution, of at least 72 dpi, in the
// page's orientation or turned by a quarter) sets the pixels; the page's own
// picture is taken when the file holds one such picture per page in page
// order, otherwise the finest that fits. Without one, 300 dpi.
PdfPagePlan planPdfPage(double widthPt, double heightPt, const std::vector<PdfImageSize>& images,
                        int page, int pages);

// A PDF file opened with Poppler, over bytes that must outlive it.
class PdfFile {
public:
    explicit PdfFile(std::span<const std::uint8_t> bytes);
    ~PdfFile();
    PdfFile(const PdfFile&) = delete;
    PdfFile& operator=(const PdfFile&) = delete;

    bool opened() const { return document_ != nullptr; }
    bool locked() const;
    int pages() const;
    // The size of page `page` in points as it is shown (turned pages
    // turned); false when there is no such page.
    bool pageSize(int page, double& widthPt, double& heightPt) const;
    // Page `page` rendered by `plan` on white paper; a null image on failure.
    QImage render(int page, const PdfPagePlan& plan) const;

private:
    std::unique_ptr<Poppler::Document> document_;
};

} // namespace zorvan
