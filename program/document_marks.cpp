/*
 * Keeps one mark for unsaved changes to the form and one for the data, and settles them by asking
 * the user. noteMark sets or clears a mark by a table of events; askSave takes the set marks in
 * turn, form first, clears those saved or given up, and reports what was given up and whether a
 * write failed.
 */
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
        if (steps.saveFormDialog() == 1) {
            const int written = steps.writeForm();
            steps.setTitle();
            if (written != 0) {
                // A failed write returns before the form's mark is cleared below and before the
                // data question is asked.
                outcome.goOn = false;
                return outcome;
            }
        } else {
            // The data changes go with the form's, without a question.
            outcome.dropped = marks;
            // The copy into dropped has to come first: with both marks at 1 it keeps 1 and 1, and
            // the 0 set here then skips the data dialog below.
            marks.dataModified = 0;
        }
        marks.formModified = 0;
    }
    if (marks.dataModified) {
        if (steps.saveDataDialog() == 1) {
            const int written = steps.writeData();
            steps.setTitle();
            if (written != 0) {
                outcome.goOn = false;
                return outcome;
            }
        } else {
            outcome.dropped.dataModified = 1;
        }
        marks.dataModified = 0;
    }
    return outcome;
}
