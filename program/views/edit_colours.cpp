#include "edit_colours.h"

#include "field.h"
#include "fieldwin.h"
#include "module_names.h"
#include "string_ids.h"
#include "util.h"

namespace zorvan {

namespace {

// Place of the main window's check of the edit window's field.
constexpr int kEditWithoutTextField = 1434;

} // namespace

TextField* fieldForEditColours(QWidget* editWindow) {
    TextField* field = asTextField(textFieldGetPointer(editWindow));
    if (!field)
        printInternError(kMsgInternalError, kModuleFormWindow, kEditWithoutTextField);
    return field;
}

} // namespace zorvan
