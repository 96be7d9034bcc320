// Page images from the files of today's scanners and phones: PNG, JPEG,
// TIFF and PDF. A file is recognised by its first bytes; its header (size,
// resolution, pages) comes from the whole file; reading the pixels decodes
// the picture and turns it into the packed DIB every page image holds, so
// that a form made from it stores and reads it as any other.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "image.h"
#include "scan_dib.h"
#include "scan_format.h"
#include "scan_header.h"

namespace zorvan {

class ScanImage : public Image {
public:
    // The first bytes of a file: 0 when they start a scan file of a kind the
    // program reads, else -1.
    int readHeader(const char* header) override;
    int getWidth() override;
    int getHeight() override;
    // Pixels per metre, as the header of a bitmap file gives them; 0 when
    // the file states no resolution.
    int getHRes() override;
    int getVRes() override;
    // Reads the whole file from the open handle `file` and decodes the
    // picture this image stands for. 0 done, -1 failed (a damaged or
    // unsupported file, a picture too large: with a warning; a short read:
    // without), 1 cancelled at the meter.
    int readImage(const int file, Progress& meter) override;

    // Takes the header of picture `page` (0 the first) of the whole file
    // `bytes`; 0, or -1 when the file is no scan or its header is damaged.
    int takeHeader(std::span<const std::uint8_t> bytes, int page);
    const ScanHeader& header() const { return header_; }

private:
    // The paper of a PDF form's page as the picture; 0.
    int takePaper(PackedDib paper);

    ScanHeader header_;
};

// Why a file gives no header of the picture asked for.
enum class HeaderFault {
    none,
    cannotOpen,        // the system's reason in `error`
    empty,             // the file holds no byte
    unknownKind,       // its first bytes start no picture the program reads
    otherBitmapHeader, // a bitmap whose header is not the 40-byte one
    damaged,           // a scan file of `kind` whose header cannot be read
    noPage,            // a scan file of `kind` without that page
};

struct PictureHeader {
    std::unique_ptr<Image> image; // null unless `fault` is none
    HeaderFault fault = HeaderFault::none;
    int error = 0;                       // errno, for cannotOpen
    ScanKind kind = ScanKind::none;      // for damaged and noPage
    std::uint32_t bitmapHeaderBytes = 0; // for otherBitmapHeader
};

// The header of picture `page` (0 the first) of the picture file at `path`:
// a BMImage or PCXImage for page 0 of a bitmap or PCX file, a ScanImage for
// a scan file; else the reason why there is none. No message.
PictureHeader readPictureHeader(const char* path, int page);

// The warning that picture `page` of the file at `path` cannot be read, and
// why (the page is named for a file of several pictures, `page` > 0).
void reportPictureHeaderFault(const PictureHeader& header, const std::string& path, int page);

// As readPictureHeader, the image alone: null when there is no such picture
// (no message). The caller owns the result. Image::processHeader is page 0.
Image* processPageHeader(const char* path, int page);

// The pictures a file holds as the header of one of them tells: a PDF's
// pages, a TIFF's directories, else 1.
int picturePages(const Image& image);

// The pictures of the picture file at `path`: as picturePages, and 0 for a
// file that is no picture the program reads.
int picturePagesOf(const char* path);

// The pages that a file of `pictures` pictures fills, one picture each, when
// it is inserted on page `first` (0 the first) of `pages` pages: those from
// `first` on, up to the last page.
int pagesFilled(int first, int pictures, int pages);

} // namespace zorvan
