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
#include "formdia_numbers.h"
#include "formular.h"
#include "image.h"
#include "image_name.h"
#include "scan_paper.h"
#include "scanimage.h"
#include "template_file_dialog.h"

namespace {

void setReady(bool ready) {
    if (ready)
        dialogFlags |= bitmapReady;
    else
        dialogFlags &= static_cast<std::uint16_t>(~bitmapReady);
}

void showPageEntry(ComposeDialog& dialog, int index) {
    platform::DialogControls& controls = dialog.controls();
    const platform::DialogControls::Quiet quiet(controls);
    controls.deleteString(kPageList, index);
    controls.insertString(kPageList, index, pageEntry(index));
}

} // namespace

bool ownsImage(int index) {
    const Image* image = workPages[index]();
    return image != nullptr && image != theForm.page(index)();
}

void dropWorkImage(int index) {
    Image* image = workPages[index]();
    const bool owned = ownsImage(index);
    workPages[index].newImage(nullptr);
    if (owned)
        delete image;
}

void updatePageDdbOnly() {
    const Image* image = workPages[currentPage]();
    if (image != nullptr && image->ddbOnly())
        dialogFlags =
            static_cast<std::uint16_t>((dialogFlags | pageDdbOnly) & ~(sizeSelected | nameTyped));
    else
        dialogFlags &= static_cast<std::uint16_t>(~pageDdbOnly);
}

void checkPendingImage(ComposeDialog& dialog) {
    // The name field's name in the directory shown; no cut to the lengths of
    // the DOS days.
    const std::string name = dialog.fileNameText();
    pendingPath = platform::joinPath(dialog.directory(), name);
    Image* image = name.empty() ? nullptr : Image::processHeader(pendingPath.c_str());
    if (image != nullptr) {
        pendingImage.image.reset(image);
        pendingImage.name = std::filesystem::path(pendingPath).filename().native();
        setReady(true);
    } else {
        pendingImage = {};
        pendingPath.clear();
        setReady(false);
    }
    enableControls(dialog);
}

// The named format a scan's physical size fits, or null. Bitmaps keep the
// format the page has, as they always did.
NamedParameter* formatOfScan(Image& image) {
    if (dynamic_cast<ScanImage*>(&image) == nullptr)
        return nullptr;
    const std::optional<PaperSize> size = physicalSize(image);
    const NamedParameter* match = size ? matchingPaper(*size, NamedParameter::list) : nullptr;
    for (const auto& entry : NamedParameter::list)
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
    if (!(dialogFlags & bitmapReady) || pendingImage.image == nullptr)
        return;
    // A file of several pictures (a PDF's pages, a TIFF's) fills this page
    // and the ones after it, one picture each, up to the tenth.
    const int filled = pagesFilled(currentPage, picturePages(*pendingImage.image), kComposePages);
    for (int i = 0; i < filled; ++i) {
        Image* image =
            i == 0 ? pendingImage.image.release() : processPageHeader(pendingPath.c_str(), i);
        if (image == nullptr)
            break;
        const int index = currentPage + i;
        // A scan that fits a named format shows it, as if it had been chosen
        // in the size box; the pages after take it too.
        if (NamedParameter* format = formatOfScan(*image)) {
            if (i == 0) {
                NamedParameter::actual = format;
                format->realize(dialog);
                workPages[index].paper = shownFormat;
            } else {
                workPages[index].paper = *format;
            }
        } else if (const std::optional<Parameter> own = ownSizeOfScan(*image)) {
            const NamedParameter ownFormat(own->unit, own->width, own->height,
                                           NamedParameter::freeDefined.name);
            if (i == 0) {
                shownFormat = ownFormat;
                prntPage(dialog); // the page takes it; "Frei definiert" is shown
            }
            workPages[index].paper = ownFormat;
        }
        dropWorkImage(index);
        workPages[index].newImage(image);
        workPages[index].setImageName(imageNameFor(pendingImage.name).c_str());
        imagePaths[index] = pendingPath;
        showPageEntry(dialog, index);
    }
    setReady(false);
    // The tenth page has no next one: it stays selected.
    currentPage = std::min(currentPage + std::max(filled, 1), kComposePages - 1);
    platform::DialogControls& controls = dialog.controls();
    controls.setCurSel(kPageList, currentPage);
    controls.setCurSel(platform::filepart::fileList, -1);
    updatePageDdbOnly();
}

void deletePageImage(ComposeDialog& dialog) {
    dropWorkImage(currentPage);
    workPages[currentPage].setImageName("");
    imagePaths[currentPage].clear();
    showPageEntry(dialog, currentPage);
    dialog.controls().setCurSel(kPageList, currentPage);
    updatePageDdbOnly();
}
