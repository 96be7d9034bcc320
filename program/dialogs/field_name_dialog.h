// The field-name dialog, template "Feldname": the name of the current
// field, typed or cleared. A name against the rules (docs/field-names.md) or
// one that another field of the form has keeps the dialog open with the
// reason shown under the name.
#pragma once

class QWidget;

namespace zorvan {

struct Field;

// The items of the template.
enum FieldNameItem : int {
    kFieldNameOk = 1,
    kFieldNameCancel = 2,
    kFieldNameEdit = 101,
    kFieldNameProblem = 102,
};

// Help context while the dialog is open.
constexpr unsigned short kContextFieldNameDialog = 116;

// Runs the dialog for `field` of the form, owned by `owner`. 1 when the
// field's name changed, 0 otherwise.
int fieldNameDialog(QWidget* owner, const Field* field);

} // namespace zorvan
