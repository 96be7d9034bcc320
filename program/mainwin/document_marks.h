// The two marks that tell whether the form or the data typed into it
// changed since they were last read, made or saved, and the save prompt
// that runs before either would be lost.
#pragma once

namespace zorvan {

struct DocumentMarks {
    short formModified = 0; // pages, fields, their places, sizes and fonts, printer setup
    short dataModified = 0; // the texts typed into the fields
};

// Everything that sets or clears a mark. Nothing else touches them.
enum class MarkEvent {
    FormMade,            // a new or changed form was confirmed (commands 1, 7)
    PrinterSetupChanged, // the print dialog changed the form's printer setup
    FieldChanged,        // a field was created, moved, resized or deleted, or its font changed
    FormChosen,          // a form file was chosen to be read (command 2)
    FormWritten,         // the form file was written (commands 3, 4)
    TextChanged,         // the edit window's text changed
    DataEmptied,         // every field's text was emptied (command 11)
    DataChosen,          // a data file was chosen to be read (command 12)
    DataWritten,         // the data file was written (commands 13, 14)
};

void noteMark(DocumentMarks& marks, MarkEvent event);

// What the save prompt does with the form and the data. The dialogs return
// 1 when the user confirmed them; the writes return 0 on success and show
// their own message on failure.
class SaveSteps {
public:
    virtual ~SaveSteps() = default;
    virtual int saveFormDialog() = 0;
    virtual int writeForm() = 0;
    virtual int saveDataDialog() = 0;
    virtual int writeData() = 0;
    virtual void setTitle() = 0;
};

// What the save prompt left: whether the caller may go on and replace or
// close, and the marks it dropped (set before, and cleared without a write),
// for a caller that then replaces nothing after all.
struct SaveOutcome {
    bool goOn = true;
    DocumentMarks dropped;
};

// The save prompt before the form or the data are replaced or the program
// ends. A changed form gets the form save dialog; cancelling it drops the
// form's changes alone. Changed data then get the data save dialog, whatever
// the user did with the form's; cancelling that drops them. There is no
// yes/no question: the save dialog itself asks. A write that fails (its
// message shown) keeps its mark and ends the prompt: the caller must not go
// on, so that nothing is lost that the user meant to keep.
SaveOutcome askSave(DocumentMarks& marks, SaveSteps& steps);

} // namespace zorvan
