// The form document on the screen: painting a page with its field windows,
// paging, emptying, and the window title.
#include <QApplication>
#include <QPainter>

#include "ansi_text.h"
#include "fieldsto.h"
#include "fieldwin.h"
#include "form_events.h"
#include "formular.h"
#include "image.h"
#include "imageview.h"
#include "qt_text.h"
#include "string_ids.h"
#include "stringtable.h"
#include "text_format.h"
#include "util.h"

using platform::DevicePoint;
using platform::DeviceRect;

namespace {

// Places of the internal checks of the form's view (module FORMULAR).
constexpr int kResetWithoutFormat = 1;
constexpr int kImageWithoutBitmap = 2;

// The view of the paint in progress: where the window's top-left corner lies
// on the page, and the mapping of the window.
DevicePoint drawOrigin;
platform::TwipsMapping drawMapping;

int fieldIntersects(Field* field, QWidget*, void* data) {
    const Rect r = fieldGetRect(field);
    const auto* visible = static_cast<const DeviceRect*>(data);
    // IntersectRect: a non-empty common part.
    return std::max<int>(r.left, visible->left) < std::min<int>(r.right, visible->right) &&
                   std::max<int>(r.top, visible->top) < std::min<int>(r.bottom, visible->bottom)
               ? 1
               : 0;
}

QWidget* windowShowing(Field* field, QWidget* window) {
    return (field->flags & CoreField::editing) ? fieldGetEdit(field) : window;
}

int showFieldWindow(Field* field, QWidget* window, void*) {
    if (field->flags & CoreField::dragging)
        return 0; // it follows the mouse
    const bool edit = field->flags & CoreField::editing;
    QWidget* shown = windowShowing(field, window);
    if (!shown)
        return 0;
    const int allowanceX = edit ? theWidthOfFrame : theWidthOfBorder;
    const int allowanceY = edit ? theHeightOfFrame : theHeightOfBorder;
    const Rect r = fieldGetRect(field);
    const DevicePoint at =
        platform::LPtoDP(drawMapping, DevicePoint{r.left - drawOrigin.x, r.top - drawOrigin.y});
    const QPoint place(at.x - allowanceX, at.y - allowanceY);
    if (shown->pos() != place)
        shown->move(place);
    if (!shown->isVisible())
        shown->show();
    return 0;
}

int hideFieldWindow(Field* field, QWidget* window, void*) {
    QWidget* hidden = windowShowing(field, window);
    if (!hidden)
        return 0;
    if (hasFocusWithin(hidden)) {
        FormEvent notice(FM_EDITHIDDEN, nullptr, nullptr);
        QCoreApplication::sendEvent(hidden, &notice);
    }
    hidden->hide();
    return 0;
}

int clearFieldText(Field*, QWidget* window, void*) {
    if (auto* fieldWindow = qobject_cast<TextFieldWindow*>(window))
        fieldWindow->setFieldText("");
    return 0;
}

// The part of a path after its last separator.
std::string baseName(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string titleText(unsigned id) {
    std::string text = loadString(id, 63);
    if (text.empty())
        printInternError(kMsgNoString, static_cast<int>(id));
    return text;
}

} // namespace

int Formular::draw(QPainter& painter, const platform::TwipsMapping& mapping, const DeviceRect& rect,
                   DevicePoint origin) {
    drawOrigin = origin;
    drawMapping = mapping;
    if (const Image* image = pages[curPage]()) {
        if (!image->getHdc())
            printInternError(kMsgInternalError, "FORMULAR", kImageWithoutBitmap);
        else
            blitTwips(painter, mapping, rect, *image,
                      DevicePoint{rect.left + origin.x, rect.top + origin.y});
    }
    DeviceRect visible{rect.left + origin.x, rect.top + origin.y, rect.right + origin.x,
                       rect.bottom + origin.y};
    return mapToAllField(stores[curPage], fieldIntersects, showFieldWindow, hideFieldWindow,
                         &visible);
}

void Formular::nextPage(int back) {
    mapToAllField(stores[curPage], nullptr, hideFieldWindow, nullptr, nullptr);
    if (back)
        --curPage;
    else
        ++curPage;
}

void Formular::reset() {
    if (!NamedParameter::actual) {
        printInternError(kMsgInternalError, "FORMULAR", kResetWithoutFormat);
        return;
    }
    for (int i = 0; i < pageCount; ++i) {
        pages[i].paper = *NamedParameter::actual;
        resetFieldStore(stores[i]);
    }
    dname.clear();
    fname.clear();
    fieldResetEdit();
}

void Formular::resetData() {
    for (int i = 0; i < pageCount; ++i)
        mapToAllField(stores[i], nullptr, clearFieldText, nullptr, nullptr);
    dname.clear();
}

std::string Formular::getTitle(int page, int shortForm) const {
    int pno = page;
    if (adaptPno(pno) != 0)
        pno = curPage;
    std::string prefix = platform::formatText(titleText(kMsgWindowTitle), {"", pno + 1}, 63);
    // The title's place for a name stays empty: the blanks on both sides of
    // it become one.
    for (auto at = prefix.find("  "); at != std::string::npos; at = prefix.find("  ", at))
        prefix.erase(at, 1);
    const std::string untitled = titleText(kMsgUntitled);
    char paper[64] = {};
    pages[pno].paper.print(paper);
    const std::string form = platform::hostNameForText(baseName(fname));
    const std::string data = platform::hostNameForText(baseName(dname));

    if (!fname.empty() && !dname.empty())
        return shortForm ? form + " " + data
                         : platform::formatText("%s - %s %s %s", {prefix, form, data, paper}, 511);
    if (!fname.empty())
        return shortForm
                   ? form
                   : platform::formatText("%s - %s %s %s", {prefix, form, untitled, paper}, 511);
    return shortForm ? untitled
                     : platform::formatText("%s - %s %s", {prefix, untitled, paper}, 511);
}

void Formular::setCaption(QWidget* window, int shortForm) const {
    // The title buffer holds 77 characters.
    const std::string title = getTitle(-1, shortForm).substr(0, 77);
    if (window)
        window->setWindowTitle(platform::toWindowTitle(title));
}
