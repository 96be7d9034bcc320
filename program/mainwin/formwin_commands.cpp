// The main window's file commands: opening and saving forms and data, and
// the save prompt before either is replaced.
#include <functional>
#include <utility>
#include <vector>

#include "fieldwin.h"
#include "formdia_files.h"
#include "formdia_print.h"
#include "formular.h"
#include "formular_print.h"
#include "formular_view.h"
#include "formular_windows.h"
#include "formwin.h"
#include "help.h"
#include "print_job.h"

namespace zorvan {

namespace {

// The save prompt's dialogs and writes on the form of the main window.
class WindowSaveSteps final : public SaveSteps {
public:
    WindowSaveSteps(FormWindow& window, int (FormWindow::*writeData)())
        : window(window), data(writeData) {}
    int saveFormDialog() override { return saveDialog(theForm, &window); }
    int writeForm() override { return write(theForm); }
    int saveDataDialog() override { return saveDDialog(theForm, &window); }
    int writeData() override { return (window.*data)(); }
    void setTitle() override { setCaption(theForm, &window, 0); }

private:
    FormWindow& window;
    int (FormWindow::*data)();
};

// Marks dropped by the save prompt come back when nothing was replaced
// after all: what the user still sees is still unsaved.
void restore(DocumentMarks& marks, const DocumentMarks& dropped) {
    marks.formModified = static_cast<short>(marks.formModified | dropped.formModified);
    marks.dataModified = static_cast<short>(marks.dataModified | dropped.dataModified);
}

} // namespace

SaveOutcome FormWindow::askSave() {
    WindowSaveSteps steps(*this, &FormWindow::writeEditedData);
    return zorvan::askSave(*this, steps);
}

void FormWindow::restoreMarks(const DocumentMarks& dropped) {
    restore(*this, dropped);
}

int FormWindow::writeEditedData() {
    storeEditedText();
    return theForm.writeData();
}

void FormWindow::composeForm(int fresh, const std::function<int()>& dialog) {
    // Changing the present form keeps it: no save prompt.
    SaveOutcome saved;
    if (fresh) {
        saved = askSave();
        if (!saved.goOn)
            return;
    }
    if (dialog() != 1) {
        restore(*this, saved.dropped);
        return;
    }
    closeTable();
    resetFocus();
    resetView();
    noteMark(*this, MarkEvent::FormMade);
}

void FormWindow::openForm() {
    const SaveOutcome saved = askSave();
    if (!saved.goOn)
        return;
    if (openDialog(theForm, this) != 1) {
        restore(*this, saved.dropped);
        return;
    }
    // The fields go with the form: the edit window lets go of its field
    // before it is destroyed.
    textFieldEditDetach();
    closeTable();
    if (read(theForm, pageArea()) != 0)
        reset(theForm);
    resetFocus();
    resetView();
    noteMark(*this, MarkEvent::FormChosen);
}

void FormWindow::saveForm() {
    if (theForm.getName().empty())
        return; // the item is grayed
    // A failed write keeps the mark: the changes are still not saved.
    if (write(theForm) == 0)
        noteMark(*this, MarkEvent::FormWritten);
}

void FormWindow::saveFormAs() {
    const std::string previous = theForm.getName();
    if (saveDialog(theForm, this) != 1)
        return;
    // A file that was never written does not become the form's: the title
    // and the next "Speichern" keep the name the form had.
    if (write(theForm) != 0) {
        theForm.setFname(previous);
        return;
    }
    setCaption(theForm, this, 0);
    noteMark(*this, MarkEvent::FormWritten);
}

void FormWindow::newData() {
    if (!askSave().goOn)
        return;
    // Typing the prompt dropped leaves the edit window too.
    textFieldEditReload();
    resetData(theForm);
    textFieldEditReload();
    resetView();
    noteMark(*this, MarkEvent::DataEmptied);
}

void FormWindow::openData() {
    const SaveOutcome saved = askSave();
    if (!saved.goOn)
        return;
    const std::string before = theForm.getDName();
    if (openDDialog(theForm, this) != 1) {
        restore(*this, saved.dropped);
        return;
    }
    // What was typed and not saved leaves the edit window, once the data
    // are taken.
    const int read = theForm.readData(textFieldEditReload);
    if (read == Formular::dataDeclined) {
        // The data stay as they were, with their file and their marks.
        theForm.setDname(before);
        restore(*this, saved.dropped);
        return;
    }
    if (read != 0)
        resetData(theForm);
    textFieldEditReload();
    resetView();
    noteMark(*this, MarkEvent::DataChosen);
}

void FormWindow::saveData() {
    if (theForm.getDName().empty()) {
        saveDataAs();
        return;
    }
    if (writeEditedData() == 0)
        noteMark(*this, MarkEvent::DataWritten);
}

void FormWindow::saveDataAs() {
    const std::string previous = theForm.getDName();
    if (saveDDialog(theForm, this) != 1)
        return;
    if (writeEditedData() != 0) {
        theForm.setDname(previous);
        return;
    }
    setCaption(theForm, this, 0);
    noteMark(*this, MarkEvent::DataWritten);
}

bool FormWindow::markingSetupChanges(const std::function<bool()>& print) {
    // The form's flag that the print dialog changed its setup stays set once
    // set; the form is marked when this print's dialog changed the setup, so
    // that printing a saved form again with its setup as it is leaves the
    // form unmarked.
    const auto earlier = static_cast<std::uint8_t>(theForm.flags & Formular::printerSetupChanged);
    theForm.flags = static_cast<std::uint8_t>(theForm.flags & ~Formular::printerSetupChanged);
    const bool done = print();
    if (theForm.flags & Formular::printerSetupChanged)
        noteMark(*this, MarkEvent::PrinterSetupChanged);
    theForm.flags = static_cast<std::uint8_t>(theForm.flags | earlier);
    return done;
}

bool FormWindow::printCommand() {
    helpEnterMenu(kContextPrintDialog);
    storeEditedText();
    markingSetupChanges([this] {
        std::vector<std::uint8_t> devNames;
        int copies = 0;
        int from = 0;
        int to = 0;
        if (printDialog(theForm, this, devNames, copies, from, to) == 1)
            print(theForm, this, std::move(devNames), copies, from, to);
        return true;
    });
    if (std::exchange(closeAfterPrint, false)) {
        close(); // the job has ended: the close that came meanwhile
        return true;
    }
    return false;
}

} // namespace zorvan
