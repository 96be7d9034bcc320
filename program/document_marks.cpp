#include "document_marks.h"

namespace {

enum class Mark { Form, Data };
enum class Change { Set, Clear };

struct MarkRule {
    MarkEvent event;
    Mark mark;
    Change change;
};

// Which mark each event sets or clears.
constexpr MarkRule markRules[] = {
    {MarkEvent::FormMade, Mark::Form, Change::Set},
    {MarkEvent::PrinterSetupChanged, Mark::Form, Change::Set},
    {MarkEvent::FieldChanged, Mark::Form, Change::Set},
    {MarkEvent::FormChosen, Mark::Form, Change::Clear},
    {MarkEvent::FormWritten, Mark::Form, Change::Clear},
    {MarkEvent::TextChanged, Mark::Data, Change::Set},
    {MarkEvent::DataEmptied, Mark::Data, Change::Clear},
    {MarkEvent::DataChosen, Mark::Data, Change::Clear},
    {MarkEvent::DataWritten, Mark::Data, Change::Clear},
};

// Runs a save dialog and its write until the write succeeds or the user
// cancels the dialog; true when it was written.
template <class Dialog, class Write> bool saveUntilWritten(Dialog dialog, Write write,
                                                           SaveSteps& steps) {
    while (dialog() == 1) {
        const int written = write();
        steps.setTitle();
        if (written == 0)
            return true;
    }
    return false;
}

} // namespace

void noteMark(DocumentMarks& marks, MarkEvent event) {
    for (const MarkRule& rule : markRules) {
        if (rule.event != event)
            continue;
        short& mark = rule.mark == Mark::Form ? marks.formModified : marks.dataModified;
        mark = rule.change == Change::Set ? 1 : 0;
    }
}

DocumentMarks askSave(DocumentMarks& marks, SaveSteps& steps) {
    DocumentMarks dropped;
    if (marks.formModified) {
        const bool written = saveUntilWritten([&] { return steps.saveFormDialog(); },
                                              [&] { return steps.writeForm(); }, steps);
        if (!written) {
            // The data changes go with the form's, without a question.
            dropped = marks;
            marks.dataModified = 0;
        }
        marks.formModified = 0;
    }
    if (marks.dataModified) {
        if (!saveUntilWritten([&] { return steps.saveDataDialog(); },
                              [&] { return steps.writeData(); }, steps))
            dropped.dataModified = 1;
        marks.dataModified = 0;
    }
    return dropped;
}
