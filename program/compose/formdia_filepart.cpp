// The compose dialog's pictures: the bitmap that the file part names is
// checked as soon as it is chosen or typed, waits as pendingImage, and goes
// into the current working page with "Bild einfügen".
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>

#include "dialog_builder.h"
#include "file_listing.h"
#include "formdia_compose.h"
#include "formpar_realize.h"
#include "formular.h"
#include "image.h"
#include "image_name.h"
#include "paper_numbers.h"
#include "scan_page_format.h"
#include "scan_paper.h"
#include "scanimage.h"
#include "template_file_dialog.h"

namespace zorvan {

namespace {

// A name typed to list files (a pattern) or to go into a directory is no
// file the user meant to insert.
bool namesAFile(const std::string& name, const std::string& path) {
    std::error_code error;
    return !name.empty() && name.find_first_of("*?") == std::string::npos &&
           !std::filesystem::is_directory(path, error);
}

void setReady(bool ready) {
    if (ready)
        composeState().dialogFlags |= bitmapReady;
    else
        composeState().dialogFlags &= static_cast<std::uint16_t>(~bitmapReady);
}

void showPageEntry(ComposeDialog& dialog, int index) {
    platform::DialogControls& controls = dialog.controls();
    const platform::DialogControls::Quiet quiet(controls);
    controls.deleteString(kPageList, index);
    controls.insertString(kPageList, index, pageEntry(index));
}

} // namespace

bool ownsImage(int index) {
    const Image* image = composeState().workPages[index]();
    return image != nullptr && image != theForm.page(index)();
}

void dropWorkImage(int index) {
    Image* image = composeState().workPages[index]();
    const bool owned = ownsImage(index);
    composeState().workPages[index].newImage(nullptr);
    if (owned)
        delete image;
}

void updatePageDdbOnly() {
    const Image* image = composeState().workPages[composeState().currentPage]();
    if (image != nullptr && image->ddbOnly())
        composeState().dialogFlags = static_cast<std::uint16_t>(
            (composeState().dialogFlags | pageDdbOnly) & ~(sizeSelected | nameTyped));
    else
        composeState().dialogFlags &= static_cast<std::uint16_t>(~pageDdbOnly);
}

void checkPendingImage(ComposeDialog& dialog) {
    // The name field's name in the directory shown; no cut to the lengths of
    // the DOS days.
    const std::string name = dialog.fileNameText();
    composeState().pendingPath = platform::joinPath(dialog.directory(), name);
    PictureHeader header;
    if (!name.empty())
        header = readPictureHeader(composeState().pendingPath.c_str(), 0);
    if (header.image != nullptr) {
        composeState().pendingImage.image = std::move(header.image);
        composeState().pendingImage.name =
            std::filesystem::path(composeState().pendingPath).filename().native();
        setReady(true);
        composeState().reportedPicturePath.clear();
    } else {
        const std::string checked = composeState().pendingPath;
        composeState().pendingImage = {};
        composeState().pendingPath.clear();
        setReady(false);
        enableControls(dialog);
        // The name is checked again whenever its field loses the focus, and
        // so while the box itself has it: a file is reported once.
        if (namesAFile(name, checked) && checked != composeState().reportedPicturePath) {
            composeState().reportedPicturePath = checked;
            reportPictureHeaderFault(header, checked, 0);
        }
        return;
    }
    enableControls(dialog);
}

// The named format a scan's physical size fits, or null. Bitmaps keep the
// format the page has, as they always did.
NamedParameter* formatOfScan(Image& image) {
    if (dynamic_cast<ScanImage*>(&image) == nullptr)
        return nullptr;
    const std::optional<PaperSize> size = physicalSize(image);
    const NamedParameter* match = size ? matchingPaper(*size, paperFormats().list) : nullptr;
    for (const auto& entry : paperFormats().list)
        if (entry.get() == match)
            return entry.get();
    return nullptr;
}

// The size of its own that a scan fitting no named format gives its page,
// in millimetres: a picture whose resolution is stated is shown at its true
// size, never stretched onto the page's format. None for a picture without a
// stated resolution or of a size no form may have.
std::optional<Parameter> ownSizeOfScan(Image& image) {
    if (dynamic_cast<ScanImage*>(&image) == nullptr)
        return std::nullopt;
    const std::optional<PaperSize> size = physicalSize(image);
    constexpr double kLargest = 65535;
    if (!size || size->widthMm >= kLargest || size->heightMm >= kLargest)
        return std::nullopt;
    const Parameter own(Unit::cm, static_cast<unsigned short>(std::lround(size->widthMm)),
                        static_cast<unsigned short>(std::lround(size->heightMm)));
    if (checkRange(own))
        return std::nullopt;
    return own;
}

void insertPendingImage(ComposeDialog& dialog) {
    if (!(composeState().dialogFlags & bitmapReady) || composeState().pendingImage.image == nullptr)
        return;
    // A file of several pictures (a PDF's pages, a TIFF's) fills this page
    // and the ones after it, one picture each, up to the tenth.
    const int filled = pagesFilled(composeState().currentPage,
                                   picturePages(*composeState().pendingImage.image), kComposePages);
    int done = 0;
    for (int i = 0; i < filled; ++i) {
        PictureHeader header;
        if (i == 0) {
            header.image = std::move(composeState().pendingImage.image);
        } else {
            header = readPictureHeader(composeState().pendingPath.c_str(), i);
            if (header.image == nullptr) {
                // The file changed since it was checked: the pages filled
                // so far keep their pictures, the rest stay as they were.
                reportPictureHeaderFault(header, composeState().pendingPath, i);
                break;
            }
        }
        Image* image = header.image.release();
        ++done;
        const int index = composeState().currentPage + i;
        // A scan that fits a named format shows it, as if it had been chosen
        // in the size box; the pages after take it too.
        if (NamedParameter* format = formatOfScan(*image)) {
            if (i == 0) {
                paperFormats().actual = format;
                realize(*format, dialog);
                composeState().workPages[index].paper = composeState().shownFormat;
            } else {
                composeState().workPages[index].paper = *format;
            }
        } else if (const std::optional<Parameter> own = ownSizeOfScan(*image)) {
            const NamedParameter ownFormat(own->unit, own->width, own->height,
                                           paperFormats().freeDefined.name);
            if (i == 0) {
                composeState().shownFormat = ownFormat;
                prntPage(dialog); // the page takes it; "Frei definiert" is shown
            }
            composeState().workPages[index].paper = ownFormat;
        }
        dropWorkImage(index);
        composeState().workPages[index].newImage(image);
        composeState().workPages[index].setImageName(
            imageNameFor(composeState().pendingImage.name).c_str());
        composeState().imagePaths[index] = composeState().pendingPath;
        showPageEntry(dialog, index);
    }
    setReady(false);
    // The selection moves on to the page after the last one filled, as far
    // as the pictures went; the tenth page has no next one: it stays
    // selected.
    composeState().currentPage =
        std::min(composeState().currentPage + std::max(done, 1), kComposePages - 1);
    platform::DialogControls& controls = dialog.controls();
    controls.setCurSel(kPageList, composeState().currentPage);
    controls.setCurSel(platform::filepart::fileList, -1);
    updatePageDdbOnly();
}

void deletePageImage(ComposeDialog& dialog) {
    dropWorkImage(composeState().currentPage);
    composeState().workPages[composeState().currentPage].setImageName("");
    composeState().imagePaths[composeState().currentPage].clear();
    showPageEntry(dialog, composeState().currentPage);
    dialog.controls().setCurSel(kPageList, composeState().currentPage);
    updatePageDdbOnly();
}

} // namespace zorvan
