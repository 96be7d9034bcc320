/*
 * Turns what the detector finds on a page's scan into text fields of the form. detectPageFields
 * checks the picture, hands it over with the paper size, has the results weighed against the
 * fields already on the page and builds the remaining ones in turn, while reportDetection puts the
 * outcome into message boxes. The compose dialog takes a longer way: noteDetectPage only queues a
 * page, and addNotedDetections later runs the same detection and report for the queue. Found
 * fields take their font and colour from the one style that foundFieldStyle shares.
 */
#include "page_detect.h"

#include <QWidget>
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <utility>
#include <vector>

#include "field.h"
#include "field_proposals.h"
#include "fieldsto.h"
#include "fieldwin.h"
#include "formular.h"
#include "image.h"
#include "message_seam.h"
#include "string_ids.h"
#include "stringtable.h"
#include "text_format.h"
#include "util.h"

namespace zorvan {

namespace {

constexpr int kTwipsPerPoint = 20;
constexpr int kDefaultPoints = 10;
constexpr int kSmallestPoints = 4; // below this no text is readable on paper
constexpr std::size_t kTextChars = 511;

// Filled by noteDetectPage and emptied by addNotedDetections; it lives for the whole run, so notes
// outlast the dialog that led to them.
std::vector<int>& notedPages() {
    static std::vector<int> pages;
    return pages;
}

int collectRect(Field* field, QWidget*, void* data) {
    const Rect rect = fieldGetRect(field);
    static_cast<std::vector<detect::TwipsRect>*>(data)->push_back(
        {rect.left, rect.top, rect.right, rect.bottom});
    return 0;
}

// Holds a coordinate at the 16-bit limits: 40000 becomes 32767 instead of wrapping to a negative
// number.
std::int16_t twips16(int twips) {
    return static_cast<std::int16_t>(std::clamp(twips, INT16_MIN, INT16_MAX));
}

int defaultPoints(const platform::LogFont& font) {
    return font.lfHeight != 0 ? std::abs(font.lfHeight) : kDefaultPoints;
}

// The user's font at the height found for the room, in whole points that
// never pass the font's own size.
platform::LogFont fittedFont(int fontHeightTwips) {
    platform::LogFont font = foundFieldStyle().logFont;
    const int most = defaultPoints(font);
    // With a 10 point font, 190 twips give 190 / 20 = 9 points, and 60 twips give 3, raised to 4.
    // A font of 3 points lowers the bottom limit to 3 as well, because std::clamp needs a lower
    // bound that is not above the upper one.
    const int points =
        std::clamp(fontHeightTwips / kTwipsPerPoint, std::min(kSmallestPoints, most), most);
    font.lfHeight = static_cast<std::int16_t>(-points);
    if (font.lfWeight == 0)
        font.lfWeight = 400;
    return font;
}

// Makes `found` a field of the store with its window; false when the field
// memory or a window failed (the field is then not kept).
bool addField(unsigned store, const detect::FoundField& found, QWidget* pageArea, int hidden) {
    Field* field = mkField(textFieldType);
    if (!field)
        return false; // the pool is full: kMsgTooManyFields was shown
    const Rect rect{twips16(found.rect.left), twips16(found.rect.top), twips16(found.rect.right),
                    twips16(found.rect.bottom)};
    textFieldBuild(field, rect, fittedFont(found.fontHeight), foundFieldStyle().color);
    // Without a page area the field is stored with no window; with one, a missing window counts as
    // a failure.
    QWidget* window = pageArea ? createFieldWindow(pageArea, field) : nullptr;
    if ((pageArea && !window) || !putField(store, window, field, hidden)) {
        delete window;
        fieldDestroy(field);
        return false;
    }
    if (window)
        window->setFont(fieldScreenFont(asTextField(field), pageArea));
    return true;
}

std::string kindsText(const PageDetection& detection) {
    std::string text;
    for (int kind = 0; kind < detect::kFieldKinds; ++kind) {
        if (detection.addedByKind[kind] == 0)
            continue;
        if (!text.empty())
            text += ", ";
        // The message numbers follow the order of FieldKind from kMsgDetectKindFirst on, so a new
        // kind needs its text at the matching place.
        text += platform::formatText(
            loadString(static_cast<unsigned short>(kMsgDetectKindFirst + kind), kTextChars),
            {detection.addedByKind[kind]}, kTextChars);
    }
    return text;
}

std::string onPage(const std::string& text, int pageNumber) {
    if (pageNumber == 0)
        return text;
    return platform::formatText(loadString(kMsgOnPage, kTextChars), {pageNumber, text.c_str()},
                                kTextChars);
}

void showBox(const std::string& text, platform::BoxIcon icon) {
    platform::MessageBoxRequest request;
    request.caption = messageBoxCaption();
    request.text = text;
    request.icon = icon;
    request.focus = platform::FocusAfterBox::Restore;
    platform::messageSeam().showMessageBox(request);
}

} // namespace

FoundFieldStyle& foundFieldStyle() {
    static FoundFieldStyle style;
    return style;
}

PageDetection detectPageFields(Formular& form, int page, QWidget* pageArea) {
    PageDetection result;
    Image* image = form.page(page)();
    if (image == nullptr) {
        result.fault = PageDetectFault::noPicture;
        return result;
    }
    if (!image->complete() || image->dibBytes() == nullptr) {
        result.fault = PageDetectFault::screenOnly;
        return result;
    }
    detect::PagePicture picture;
    picture.dib = {image->dibBytes(), image->dibByteCount()};
    // The detector scales by the paper when both sizes are positive, so its rectangles come out in
    // the twips of this page whatever resolution the picture states.
    picture.paperWidth = form.getWidth(page);
    picture.paperHeight = form.getHeight(page);
    detect::DetectOptions options;
    options.defaultFontHeight = defaultPoints(foundFieldStyle().logFont) * kTwipsPerPoint;
    const detect::Detection detection = detect::detectFields(picture, options);
    if (detection.fault != detect::DetectFault::none) {
        result.fault = PageDetectFault::damaged;
        return result;
    }
    result.found = static_cast<int>(detection.fields.size());
    const unsigned store = form.store(page);
    std::vector<detect::TwipsRect> existing;
    // Collected before the first field is added, so the list holds what the page had and none of
    // the new ones.
    mapToAllField(store, nullptr, collectRect, nullptr, &existing);
    const detect::Proposals proposals =
        detect::placeProposals(existing, detection.fields, fieldStoreSlots);
    result.leftOut = proposals.leftOut;
    // The fields of the page shown are shown at once; the others wait for
    // their page.
    const int hidden = page == form.curPage ? 0 : 1;
    // If the third of five proposals fails, added is 2 and 5 - 2 = 3 more count as left out; those
    // after it are not tried.
    for (const detect::FoundField& found : proposals.added) {
        if (!addField(store, found, pageArea, hidden)) {
            // What the page could not take counts as left out.
            result.leftOut += static_cast<int>(proposals.added.size()) - result.added;
            break;
        }
        ++result.added;
        ++result.addedByKind[static_cast<int>(found.kind)];
    }
    return result;
}

std::string detectionText(const PageDetection& detection) {
    switch (detection.fault) {
    case PageDetectFault::noPicture:
        return loadString(kMsgDetectNoPicture, kTextChars);
    case PageDetectFault::screenOnly:
        return loadString(kMsgDetectScreenOnly, kTextChars);
    case PageDetectFault::damaged:
        return loadString(kMsgDetectDamaged, kTextChars);
    case PageDetectFault::none:
        break;
    }
    if (detection.found == 0)
        return loadString(kMsgDetectNone, kTextChars);
    // Something was found, yet none of it was added and none lacked room: the page has these
    // fields already.
    if (detection.added == 0 && detection.leftOut == 0)
        return platform::formatText(loadString(kMsgDetectNothingNew, kTextChars), {detection.found},
                                    kTextChars);
    return platform::formatText(loadString(kMsgDetectFound, kTextChars),
                                {detection.found, detection.added, kindsText(detection).c_str()},
                                kTextChars);
}

void reportDetection(const PageDetection& detection, int pageNumber) {
    const bool fault = detection.fault != PageDetectFault::none;
    showBox(onPage(detectionText(detection), pageNumber),
            fault ? platform::BoxIcon::Exclamation : platform::BoxIcon::Information);
    if (!fault && detection.leftOut > 0)
        showBox(onPage(platform::formatText(loadString(kMsgDetectLeftOut, kTextChars),
                                            {detection.leftOut, int(fieldStoreSlots)}, kTextChars),
                       pageNumber),
                platform::BoxIcon::Exclamation);
}

void noteDetectPage(int page) {
    notedPages().push_back(page);
}

int addNotedDetections(Formular& form, QWidget* pageArea) {
    int added = 0;
    // Takes the notes out before the loop, so a page noted while the loop runs waits for the next
    // call and does not disturb the vector being walked.
    const std::vector<int> pages = std::exchange(notedPages(), {});
    for (const int page : pages) {
        const PageDetection detection = detectPageFields(form, page, pageArea);
        // A single page goes without its number; among several, index 2 is named page 3.
        reportDetection(detection, pages.size() > 1 ? page + 1 : 0);
        added += detection.added;
    }
    return added;
}

} // namespace zorvan
