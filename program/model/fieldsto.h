// The field stores: one fixed table of slots per page, each slot holding a
// field and the window that shows it. A store owns both: taking a field out
// destroys its window and frees its record. Every piece of work on all
// fields of a page goes through the one traversal, mapToAllField.
//
// The store is part of the document and knows nothing of widgets: a window
// is a handle it keeps, and the views show, track and destroy windows
// through the FieldWindowKeeper they install. Without one the fields have no
// windows (a form read by a tool or a fuzzer).
#pragma once

#include <cstdint>

#include "field.h"

class QWidget; // a field's window: a handle here, a widget in the views

namespace zorvan {

// What the stores ask of the windows they hold.
class FieldWindowKeeper {
public:
    virtual ~FieldWindowKeeper() = default;
    // A window has been put into a slot: from now on its destruction
    // elsewhere must be reported with forgetFieldWindow.
    virtual void adopt(QWidget* window) = 0;
    virtual void show(QWidget* window) = 0;
    virtual void destroy(QWidget* window) = 0;
    // The fields' texts are about to be replaced: the edit window is hidden.
    virtual void resetEdit() = 0;
};

// Makes the windows of the fields a form file declares.
class FieldWindowMaker {
public:
    virtual ~FieldWindowMaker() = default;
    // The window of `field`, hidden at the field's rectangle, in `window`;
    // null when fields have no windows. -1 (after an internal error) when a
    // window could not be made, else 0.
    virtual int make(Field* field, QWidget*& window) = 0;
};

// Fields without windows.
class NoFieldWindows final : public FieldWindowMaker {
public:
    int make(Field*, QWidget*& window) override {
        window = nullptr;
        return 0;
    }
};

// Installs `keeper` (not owned); null for none. Returns the previous one.
FieldWindowKeeper* installFieldWindowKeeper(FieldWindowKeeper* keeper);
// Hides the edit window through the keeper, if there is one.
void resetFieldEdit();
// A window destroyed elsewhere: every slot that holds it forgets it, so a
// window that has gone is never touched.
void forgetFieldWindow(const QWidget* window);

constexpr unsigned fieldStoreCount = 10;  // handles 1 to 10; 0 is no store
constexpr unsigned fieldStoreSlots = 132; // fields per page

// A traversal callback: the field, the window of its slot (null once that
// window has been destroyed) and the traversal's data. 0 goes on; anything
// else stops the traversal (for a filter: the field passes).
using FieldCallback = int (*)(Field* field, QWidget* window, void* data);

// The parameters of one traversal.
struct ApplyPar {
    ApplyPar(FieldCallback filter, FieldCallback apply, FieldCallback otherwise, void* data)
        : filter(filter), apply(apply), otherwise(otherwise), data(data) {}
    FieldCallback filter;    // null: every field passes
    FieldCallback apply;     // for a field that passes
    FieldCallback otherwise; // for a field that fails, or null
    void* data;
};

// The state of the search for the nearest field in a direction, handed to its
// callback as data.
struct DirPar {
    DirPar(unsigned direction, Field* start)
        : direction(direction), rect(start ? fieldGetRect(start) : Rect{}), current(start) {}
    unsigned direction;        // the command: 500 up, 501 down, 502 left, 503 right
    QWidget* window = nullptr; // the window of the field found
    Rect rect;                 // the starting field's rectangle
    std::int32_t distance = 0; // the best distance so far
    Field* current;            // the starting field
    Field* found = nullptr;    // the field found
};

// Marks all stores free and empties all slots, as at start-up.
void initFieldStore();
// The free store with the lowest handle, now in use; 0 when all are in use.
unsigned makeFieldStore();
// Empties the store and marks it free.
void destroyFieldStore(unsigned handle);
// Removes every field with its window (if the window still exists).
void resetFieldStore(unsigned handle);

// The field shown by `window`, or null.
Field* getField(unsigned handle, const QWidget* window);
// Puts the field and its window into the first empty slot and shows the
// window unless `hidden`; 1, or 0 when the store is full.
int putField(unsigned handle, QWidget* window, Field* field, int hidden);
int countField(unsigned handle);
// Takes the field out of its slot, destroying its window and the field.
void remField(unsigned handle, Field* field);
// Takes the field shown by `window` out, destroying the window and the field.
void remWindow(unsigned handle, QWidget* window);

// Calls, for each field in slot order, `apply` if `filter` is null or passes
// it, else `otherwise` if given. 0 when every field was visited; -1 when a
// callback stopped it or the handle is bad. Callbacks must not change the
// slots of this store.
int mapToAllField(unsigned handle, FieldCallback filter, FieldCallback apply,
                  FieldCallback otherwise, void* data);

} // namespace zorvan
