// theForm as the tests take it: ten empty A4 pages on a field pool and a
// text store of the test's own, and text fields added to its pages.
#pragma once

#include <gtest/gtest.h>

#include <QWidget>

#include "fieldsto.h"
#include "fieldwin.h"
#include "formular.h"
#include "text_fields.h"

using namespace zorvan;

// theForm for one test: the field pool and the text store are taken when it
// is made and given back when it goes, and the form is empty both times, on
// its first page without a form or data file.
class TheForm {
public:
    TheForm() {
        EXPECT_EQ(fieldInitMem(), 0);
        EXPECT_EQ(textFieldInitMem(), 0);
        theForm.clear();
        theForm.curPage = 0;
        theForm.fname.clear();
        theForm.dname.clear();
    }
    ~TheForm() {
        theForm.clear();
        textFieldDeleteMem();
        fieldDeleteMem();
    }
    TheForm(const TheForm&) = delete;
    TheForm& operator=(const TheForm&) = delete;
};

// A field added to a page: the record, and its window (null without a page
// area).
struct AddedField {
    TextField* field = nullptr;
    QWidget* window = nullptr;
};

// A text field at `rect` (twips) with `text` (none when null) in the store of
// page `page`. With a `pageArea` it gets its field window there, hidden until
// the page is painted.
inline AddedField addField(int page, platform::Rect rect, const char* text = nullptr,
                           FieldLook look = {}, QWidget* pageArea = nullptr) {
    AddedField added;
    added.field = makeTextField(rect, nullptr, look);
    EXPECT_NE(added.field, nullptr);
    if (added.field == nullptr)
        return added;
    if (text) {
        EXPECT_EQ(textFieldSetText(added.field, text), 0);
    }
    if (pageArea)
        added.window = createFieldWindow(pageArea, added.field);
    EXPECT_EQ(putField(theForm.store(page), added.window, added.field, 1), 1);
    return added;
}
