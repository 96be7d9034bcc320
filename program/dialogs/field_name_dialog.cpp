/*
 * Runs a modal dialog that edits one field's name and reports whether the name changed. The
 * field's current name is put into the edit line when the window is built, and the template's
 * controls send their commands back to the window. OK trims the text, checks it against the naming
 * rules and the form's other names, and only then stores it; a failed check shows its reason and
 * leaves the dialog open. Cancel closes without storing anything. The help context is switched for
 * the time the dialog runs.
 */
#include "field_name_dialog.h"

#include <QDialog>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>

#include "dialog_builder.h"
#include "dialog_resource.h"
#include "field_name_rules.h"
#include "field_name_store.h"
#include "field_number.h"
#include "form_names.h"
#include "formular.h"
#include "help.h"
#include "qt_text.h"
#include "string_ids.h"
#include "stringtable.h"
#include "text_format.h"

namespace zorvan {

namespace {

constexpr std::size_t kTextChars = 255;

std::string tableText(unsigned id, std::initializer_list<platform::FormatArg> args = {}) {
    return platform::formatText(loadString(id, kTextChars), args, kTextChars);
}

// Yields 0 both for a good name and for an empty one, and take() reads 0 as nothing to report, so
// a problem added without a case here would pass as good.
unsigned problemText(NameProblem problem) {
    switch (problem) {
    case NameProblem::tooLong:
        return kMsgFieldNameTooLong;
    case NameProblem::badCharacter:
        return kMsgFieldNameBadCharacter;
    case NameProblem::lookalike:
        return kMsgFieldNameLookalike;
    case NameProblem::empty:
    case NameProblem::none:
        break;
    }
    return 0;
}

class FieldNameWindow final : public QDialog {
public:
    FieldNameWindow(QWidget* owner, const Field* field) : QDialog(owner), field_(field) {
        if (const platform::DialogTemplate* dialog = programDialog("Feldname")) {
            controls_ = new platform::DialogControls(*dialog, this);
            connect(controls_, &platform::DialogControls::command, this,
                    [this](int id) { command(id); });
        }
        setWindowTitle(
            platform::toWindowTitle(tableText(kMsgFieldNameTitle, {fieldNumberOf(field)})));
        if (QLineEdit* edit = nameEdit()) {
            edit->setMaxLength(static_cast<int>(kMaxFieldNameChars));
            edit->setText(platform::toQString(fieldNameOf(field)));
            edit->selectAll();
        }
        auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
        connect(f1, &QShortcut::activated, this, [this] { helpOnDialog(parentWidget()); });
    }

    bool changed() const { return changed_; }

private:
    QLineEdit* nameEdit() const {
        return controls_ ? controls_->control<QLineEdit>(kFieldNameEdit) : nullptr;
    }

    void command(int id) {
        if (id == kFieldNameCancel)
            reject();
        else if (id == kFieldNameOk)
            take();
    }

    void show(unsigned message) {
        if (controls_)
            if (auto* label = controls_->control<QLabel>(kFieldNameProblem))
                label->setText(platform::toQString(tableText(message)));
    }

    // The name typed, taken when it is good; the dialog stays open otherwise.
    void take() {
        // Text that cannot be converted gives no value and is reported as a bad character; nothing
        // is stored.
        const std::optional<std::string> typed =
            platform::fromQString(nameEdit() ? nameEdit()->text() : QString());
        if (!typed) {
            show(kMsgFieldNameBadCharacter);
            return;
        }
        const std::string name(trimmedFieldName(*typed));
        // An empty name skips both checks, because clearing the field's name is allowed.
        if (!name.empty()) {
            if (const unsigned problem = problemText(checkFieldName(name))) {
                show(problem);
                return;
            }
            if (formFieldNamed(theForm, name, field_)) {
                show(kMsgFieldNameTaken);
                return;
            }
        }
        // Compared before storing, since afterwards the two would be equal. With "Ort" stored, OK
        // on "Ort" closes the dialog and leaves this false.
        changed_ = name != fieldNameOf(field_);
        setFieldNameOf(field_, name);
        accept();
    }

    const Field* field_;
    platform::DialogControls* controls_ = nullptr;
    bool changed_ = false;
};

} // namespace

int fieldNameDialog(QWidget* owner, const Field* field) {
    if (field == nullptr)
        return 0;
    // Read before the dialog's own context replaces it, so that it can be put back once exec()
    // returns, after OK and cancel alike.
    const unsigned short context = helpState().helpContext;
    helpEnterMenu(kContextFieldNameDialog);
    FieldNameWindow window(owner, field);
    window.exec();
    helpEnterMenu(context);
    return window.changed() ? 1 : 0;
}

} // namespace zorvan
