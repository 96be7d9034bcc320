#include "document_marks.h"

namespace zorvan {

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

enum class Saved { Written, Cancelled, Failed };

// One save dialog and, when the user confirms it, its write and the title.
template <class Dialog, class Write> Saved offerSave(Dialog dialog, Write write, SaveSteps& steps) {
    if (dialog() != 1)
        return Saved::Cancelled;
    const int written = write();
    steps.setTitle();
    return written == 0 ? Saved::Written : Saved::Failed;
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

SaveOutcome askSave(DocumentMarks& marks, SaveSteps& steps) {
    SaveOutcome outcome;
    if (marks.formModified) {
        const Saved saved = offerSave([&] { return steps.saveFormDialog(); },
                                      [&] { return steps.writeForm(); }, steps);
        if (saved == Saved::Failed) {
            outcome.goOn = false;
            return outcome;
        }
        // Cancelling the form's dialog drops the form's changes alone: the
        // data typed into it are still offered below, so that no typing is
        // lost with a form the user chose not to save.
        if (saved == Saved::Cancelled)
            outcome.dropped.formModified = 1;
        marks.formModified = 0;
    }
    if (marks.dataModified) {
        const Saved saved = offerSave([&] { return steps.saveDataDialog(); },
                                      [&] { return steps.writeData(); }, steps);
        if (saved == Saved::Failed) {
            outcome.goOn = false;
            return outcome;
        }
        if (saved == Saved::Cancelled)
            outcome.dropped.dataModified = 1;
        marks.dataModified = 0;
    }
    return outcome;
}

} // namespace zorvan
