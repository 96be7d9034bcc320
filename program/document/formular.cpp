/*
 * Holds the one form and answers questions about its pages, with sizes converted from each page's
 * own unit to twips.
 */
#include "formular.h"

#include <algorithm>
#include <cstdint>

#include "fieldsto.h"
#include "image.h"
#include "units.h"
#include "util.h"

namespace zorvan {

Formular theForm;

int Formular::hasBackground() const {
    return pages[curPage]() ? 1 : 0;
}

int Formular::getStep() const {
    switch (pages[curPage].paper.unit) {
    case Unit::cm:
        return mm2twip(10);
    case Unit::inch:
        return inch2twip(1);
    }
    return 0;
}

// Replaces -1 by the current page, without a range check, and tests other numbers against
// pageCount: with 3 pages, 2 gives 0 and 3 gives -1.
int Formular::adaptPno(int& pno) const {
    if (pno == -1) {
        pno = curPage;
        return 0;
    }
    return pno >= pageCount || pno < 0 ? -1 : 0;
}

namespace {

// A paper size as the conversion takes it: sizes beyond 32,767 are beyond
// every maximum and must not turn negative on their way there.
std::int16_t convertibleSize(unsigned short size) {
    // A size of 40,000 becomes 32,767 here.
    return static_cast<std::int16_t>(std::min<unsigned>(size, INT16_MAX));
}

} // namespace

int Formular::getWidth(int pno) {
    if (adaptPno(pno) != 0)
        return 0;
    return sizeToTwips(pages[pno].paper.unit, convertibleSize(pages[pno].paper.width));
}

int Formular::getHeight(int pno) {
    if (adaptPno(pno) != 0)
        return 0;
    return sizeToTwips(pages[pno].paper.unit, convertibleSize(pages[pno].paper.height));
}

void Formular::clear() {
    pageCount = maxPages;
    flags = noPrinterSetup;
    devMode = {};
    // Goes through all ten pages, not the former pageCount, so that pages beyond it keep no old
    // fields or images either.
    for (int i = 0; i < maxPages; ++i) {
        resetFieldStore(store(i));
        pages[i].setImage(nullptr);
        pages[i].setImageName("");
        pages[i].paper = NamedParameter(Unit::cm, kDinA4Width, kDinA4Height);
    }
}

int Formular::noDibsAvailable() const {
    // Pages without an image do not count; one incomplete image is enough for 1.
    for (int i = 0; i < pageCount; ++i)
        if (const Image* image = pages[i](); image && !image->complete())
            return 1;
    return 0;
}

} // namespace zorvan
