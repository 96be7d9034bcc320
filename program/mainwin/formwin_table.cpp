// The main window's table command: a table's rows (CSV) put into the
// fields one data set at a time, stepped through with the bar at the
// window's foot, with the data save prompt before a row replaces what was
// typed.
#include <QWidget>
#include <fstream>
#include <iterator>

#include "ansi_text.h"
#include "fieldwin.h"
#include "formdia.h"
#include "formular.h"
#include "formular_view.h"
#include "formwin.h"
#include "string_ids.h"
#include "table_bar.h"
#include "table_fill.h"
#include "util.h"

namespace zorvan {

namespace {

// The rows listed in the box; the rest is left to the box's end.
constexpr std::size_t kListedErrors = 8;

std::string baseName(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

TableBar* FormWindow::tableBar() {
    if (!table) {
        table = new TableBar(this);
        addToolBar(Qt::BottomToolBarArea, table);
        table->hide();
        table->mayReplace = [this] {
            storeEditedText();
            return askSave().goOn;
        };
        table->showSet = [this](const DataSet& set) { showTableRow(set); };
    }
    return table;
}

void FormWindow::openTable() {
    storeEditedText();
    const SaveOutcome saved = askSave();
    if (!saved.goOn)
        return;
    std::string path;
    if (tableSelect(this, theForm.getDName(), path) != 1) {
        restoreMarks(saved.dropped);
        return;
    }
    std::ifstream file(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)),
                            std::istreambuf_iterator<char>());
    if (!file.is_open() || file.bad()) {
        printError(kMsgTableUnreadable, platform::hostNameForText(path));
        restoreMarks(saved.dropped);
        return;
    }
    const TableData data = formTableData(bytes, formFieldRefs());
    const std::string name = platform::hostNameForText(baseName(path));
    if (data.refused) {
        printError(kMsgTableError, name, tableErrorText(data.errors.front()));
        restoreMarks(saved.dropped);
        return;
    }
    if (!data.errors.empty()) {
        std::string list;
        for (std::size_t i = 0; i < data.errors.size() && i < kListedErrors; ++i)
            list += (i ? "\n" : "") + tableErrorText(data.errors[i]);
        if (data.errors.size() > kListedErrors)
            list += "\n...";
        printError(kMsgTableRowsSkipped, name, list);
    }
    if (!tableBar()->start(name, data.sets)) {
        printError(kMsgTableNoUsableRow, name);
        restoreMarks(saved.dropped);
    }
}

void FormWindow::showTableRow(const DataSet& set) {
    // The fields are looked up again for every row: fields may have been
    // made or deleted since the table was opened.
    const FormFieldRefs refs = formFieldRefs();
    textFieldEditReload();
    fillDataSet(refs, set);
    textFieldEditReload();
    // The row's texts are no data file: saving them asks for a name.
    theForm.setDname("");
    setCaption(theForm, this, 0);
    pageArea()->update();
    noteMark(*this, MarkEvent::DataChosen);
}

void FormWindow::closeTable() {
    if (table)
        table->finish();
}

} // namespace zorvan
