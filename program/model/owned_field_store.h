// A field store held for as long as its owner lives: the form's pages each
// own one, and whatever the form's page count, every store it took is given
// back when the form goes.
#pragma once

#include "fieldsto.h"

namespace zorvan {

class OwnedFieldStore {
public:
    OwnedFieldStore() : handle_(makeFieldStore()) {}
    ~OwnedFieldStore() {
        if (handle_ != 0)
            destroyFieldStore(handle_);
    }
    OwnedFieldStore(const OwnedFieldStore&) = delete;
    OwnedFieldStore& operator=(const OwnedFieldStore&) = delete;

    // 0 when all stores were in use as it was made.
    unsigned handle() const { return handle_; }

    // An empty store: this one emptied, or a new one when there was none.
    void renew() {
        if (handle_ == 0)
            handle_ = makeFieldStore();
        else
            resetFieldStore(handle_);
    }

private:
    unsigned handle_;
};

} // namespace zorvan
