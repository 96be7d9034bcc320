/*
 * Paints the form's current page and brings its field windows in line with the visible part, then
 * handles paging, emptying and the title. Painting stores the view in two file-level variables and
 * walks the page's fields, showing those that meet the visible rectangle and hiding the others.
 * The callbacks read these variables because the walk's data pointer already carries the visible
 * rectangle. The same callbacks serve paging and clearing, which need no view.
 */
#include "formular_view.h"

#include <QApplication>
#include <QPainter>

#include "fieldsto.h"
#include "fieldwin.h"
#include "form_events.h"
#include "image.h"
#include "imageview.h"
#include "module_names.h"
#include "page_picture.h"
#include "qt_text.h"
#include "string_ids.h"
#include "util.h"

namespace zorvan {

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

// Edges that merely touch do not count: a field ending at 1000 and a view starting at 1000 give
// 1000 < 1000, so 0.
int fieldIntersects(Field* field, QWidget*, void* data) {
    const Rect r = fieldGetRect(field);
    const auto* visible = static_cast<const DeviceRect*>(data);
    // IntersectRect: a non-empty common part.
    return std::max<int>(r.left, visible->left) < std::min<int>(r.right, visible->right) &&
                   std::max<int>(r.top, visible->top) < std::min<int>(r.bottom, visible->bottom)
               ? 1
               : 0;
}

// A field in editing is shown by the edit window instead of its own; the result can be null, which
// both callers check.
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
    // The allowance puts the field's corner, not the window's outer edge, on the page position.
    // With the origin at 1440 twips, a field at 2880 and 96 pixels per inch, the corner lies at
    // pixel 96; a border of 1 moves the window to 95.
    const int allowanceX = edit ? frameSizes().theWidthOfFrame : frameSizes().theWidthOfBorder;
    const int allowanceY = edit ? frameSizes().theHeightOfFrame : frameSizes().theHeightOfBorder;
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
    // The notice goes out before hide(), because hiding a window makes Qt take the focus from it;
    // sendEvent returns only once the notice has been handled.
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

} // namespace

int draw(Formular& form, QPainter& painter, const platform::TwipsMapping& mapping,
         const DeviceRect& rect, DevicePoint origin) {
    drawOrigin = origin;
    drawMapping = mapping;
    if (const Image* image = form.currentPage()()) {
        if (!image->getHdc())
            printInternError(kMsgInternalError, kModuleFormular, kImageWithoutBitmap);
        else
            drawPagePicture(painter, mapping, rect, origin, *image, form.curPage,
                            form.getWidth(form.curPage), form.getHeight(form.curPage));
    }
    // Field rectangles are in page twips, so the window's part is shifted by the origin before the
    // comparison.
    DeviceRect visible{rect.left + origin.x, rect.top + origin.y, rect.right + origin.x,
                       rect.bottom + origin.y};
    return mapToAllField(form.currentStore(), fieldIntersects, showFieldWindow, hideFieldWindow,
                         &visible);
}

// The windows are hidden before the number changes, while currentStore() still means the page
// being left.
void nextPage(Formular& form, int back) {
    mapToAllField(form.currentStore(), nullptr, hideFieldWindow, nullptr, nullptr);
    if (back)
        --form.curPage;
    else
        ++form.curPage;
}

void reset(Formular& form) {
    // Without a paper format nothing is changed, not even the names.
    if (!paperFormats().actual) {
        printInternError(kMsgInternalError, kModuleFormular, kResetWithoutFormat);
        return;
    }
    for (int i = 0; i < form.pageCount; ++i) {
        form.page(i).paper = *paperFormats().actual;
        resetFieldStore(form.store(i));
    }
    form.dname.clear();
    form.fname.clear();
    fieldResetEdit();
}

// Goes through every page, not just the current one, and leaves the fields and the form's own file
// name in place.
void resetData(Formular& form) {
    for (int i = 0; i < form.pageCount; ++i)
        mapToAllField(form.store(i), nullptr, clearFieldText, nullptr, nullptr);
    form.dname.clear();
}

void setCaption(const Formular& form, QWidget* window, int shortForm) {
    // The title buffer holds 77 characters.
    const std::string title = form.getTitle(-1, shortForm).substr(0, 77);
    if (window)
        window->setWindowTitle(platform::toWindowTitle(title));
}

} // namespace zorvan
