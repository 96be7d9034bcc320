#include "fieldsto.h"

#include <array>
#include <utility>

#include "module_names.h"
#include "string_ids.h"
#include "util.h"

namespace zorvan {

namespace {

// Places of the internal checks of this module.
constexpr int kCountBadHandle = 1;
constexpr int kMapBadHandle = 2;

struct Slot {
    Field* field = nullptr;
    // Cleared through forgetFieldWindow when the window is destroyed
    // elsewhere.
    QWidget* window = nullptr;
};

struct Store {
    std::array<Slot, fieldStoreSlots> table;
    bool inUse = false;
};

// Made on first use, so the form document (a static object of another file)
// can take its stores before main and give them back after it.
std::array<Store, fieldStoreCount>& stores() {
    static std::array<Store, fieldStoreCount> all;
    return all;
}

FieldWindowKeeper* theKeeper = nullptr;

// The store of a handle from 1 to 10, whether in use or not; null otherwise.
Store* storeOf(unsigned handle) {
    return handle >= 1 && handle <= fieldStoreCount ? &stores()[handle - 1] : nullptr;
}

// The store of a handle that has been handed out, or null.
Store* usedStore(unsigned handle) {
    Store* store = storeOf(handle);
    return store && store->inUse ? store : nullptr;
}

// Empties the slot first, then destroys the window (if it still exists) and
// the field, so that nothing the window does while it goes finds the slot
// half emptied.
void clearSlot(Slot& slot) {
    Field* field = slot.field;
    QWidget* window = std::exchange(slot.window, nullptr);
    slot.field = nullptr;
    if (window && theKeeper)
        theKeeper->destroy(window);
    fieldDestroy(field);
}

Slot* slotShowing(Store& store, const QWidget* window) {
    if (!window)
        return nullptr;
    for (Slot& slot : store.table)
        if (slot.field && slot.window == window)
            return &slot;
    return nullptr;
}

int applyToField(const ApplyPar& par, Slot& slot) {
    if (!par.filter || par.filter(slot.field, slot.window, par.data))
        return par.apply ? par.apply(slot.field, slot.window, par.data) : 0;
    return par.otherwise ? par.otherwise(slot.field, slot.window, par.data) : 0;
}

} // namespace

FieldWindowKeeper* installFieldWindowKeeper(FieldWindowKeeper* keeper) {
    return std::exchange(theKeeper, keeper);
}

void resetFieldEdit() {
    if (theKeeper)
        theKeeper->resetEdit();
}

void forgetFieldWindow(const QWidget* window) {
    if (!window)
        return;
    for (Store& store : stores())
        for (Slot& slot : store.table)
            if (slot.window == window)
                slot.window = nullptr;
}

void initFieldStore() {
    for (Store& store : stores()) {
        for (Slot& slot : store.table)
            slot = Slot{};
        store.inUse = false;
    }
}

unsigned makeFieldStore() {
    for (unsigned handle = 1; handle <= fieldStoreCount; ++handle) {
        Store& store = *storeOf(handle);
        if (!store.inUse) {
            store.inUse = true;
            return handle;
        }
    }
    return 0;
}

void destroyFieldStore(unsigned handle) {
    resetFieldStore(handle);
    if (Store* store = storeOf(handle))
        store->inUse = false;
}

void resetFieldStore(unsigned handle) {
    Store* store = storeOf(handle);
    if (!store)
        return;
    for (Slot& slot : store->table)
        if (slot.field)
            clearSlot(slot);
}

Field* getField(unsigned handle, const QWidget* window) {
    Store* store = usedStore(handle);
    Slot* slot = store ? slotShowing(*store, window) : nullptr;
    return slot ? slot->field : nullptr;
}

int putField(unsigned handle, QWidget* window, Field* field, int hidden) {
    Store* store = usedStore(handle);
    if (!store || !field)
        return 0;
    for (Slot& slot : store->table) {
        if (slot.field)
            continue;
        slot.field = field;
        slot.window = window;
        if (window && theKeeper) {
            theKeeper->adopt(window);
            if (!hidden)
                theKeeper->show(window);
        }
        return 1;
    }
    return 0;
}

int countField(unsigned handle) {
    Store* store = usedStore(handle);
    if (!store) {
        printInternError(kMsgInternalError, kModuleFieldStore, kCountBadHandle);
        return 0;
    }
    int count = 0;
    for (const Slot& slot : store->table)
        count += slot.field ? 1 : 0;
    return count;
}

void remField(unsigned handle, Field* field) {
    Store* store = usedStore(handle);
    if (!store || !field)
        return;
    for (Slot& slot : store->table) {
        if (slot.field == field) {
            clearSlot(slot);
            return;
        }
    }
}

void remWindow(unsigned handle, QWidget* window) {
    Store* store = usedStore(handle);
    if (Slot* slot = store ? slotShowing(*store, window) : nullptr)
        clearSlot(*slot);
}

int mapToAllField(unsigned handle, FieldCallback filter, FieldCallback apply,
                  FieldCallback otherwise, void* data) {
    Store* store = usedStore(handle);
    if (!store) {
        printInternError(kMsgInternalError, kModuleFieldStore, kMapBadHandle);
        return -1;
    }
    const ApplyPar par(filter, apply, otherwise, data);
    for (Slot& slot : store->table)
        if (slot.field && applyToField(par, slot) != 0)
            return -1;
    return 0;
}

} // namespace zorvan
