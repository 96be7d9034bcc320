// The main window ("ZV_FORM"): one page of the form at true size, the page
// image behind, the field windows on top, the menu bar and accelerators, the
// scroll bars, the grid, paging and the title.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <string>
#include <vector>

#include "document_marks.h"
#include "gdi_types.h"
#include "logfont.h"
#include "menu_state.h"
#include "view_layout.h"
#include "view_zoom.h"

class QMenu;
class QScrollBar;

namespace zorvan {

struct DataSet;
struct Field;
class FormEvent;
class TableBar;
class PageArea;

// The main window's state record.
struct FormEnv {
    QPointer<QWidget> edit;       // the current field's window: edit window or field window
    Field* field = nullptr;       // the current field
    platform::LogFont logFont;    // default font of new fields, points, height negative
    platform::ColorRef color = 0; // default colour of new fields
    ViewState view;               // visible size and scroll ranges, twips
    short grid = 0;               // the grid is drawn
};
extern FormEnv theFormEnv;

// No current field: the form was replaced.
void resetFocus();

// The main window. Its DocumentMarks are the form's and the data's modified
// marks.
class FormWindow : public QMainWindow, public DocumentMarks {
    Q_OBJECT
public:
    static const char* ClassName() { return "ZV_FORM"; }

    // Creates the window and does the start-up work: settings, measures
    // file, field memory, view, and the form and data named by `arguments`.
    explicit FormWindow(const std::vector<std::string>& arguments, const std::string& programFile);
    ~FormWindow() override;

    // WM_COMMAND: carries out menu command `command`.
    void command(int command);
    // Whether the menu item of `command` is enabled now.
    bool commandEnabled(int command) const;

    // The client area the page is shown in; the field windows' parent.
    QWidget* pageArea() const;
    QScrollBar* horizontalBar() const { return hBar; }
    QScrollBar* verticalBar() const { return vBar; }
    const WindowMetrics& windowMetrics() const { return metrics; }

    void resetView();
    void layoutClient(); // WM_SIZE of the client area

    // The save prompt before the form or the data would be replaced or the
    // window closes (see askSave in document_marks.h).
    SaveOutcome askSave();

    // The bar that steps through a table's rows (made when first needed).
    TableBar* tableBar();

    // The zoom (formwin_zoom.cpp): the user's choice, and the page area's
    // mapping at its effective zoom.
    zoom::Choice zoomChoice() const { return zoomChoice_; }
    platform::TwipsMapping viewMapping() const;
    void setZoom(const zoom::Choice& choice);

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class PageArea;
    void buildMenus();
    void followMenuHelp(QMenu* menu);
    bool isOwnMenu(const QObject* object) const;
    void scrollView(QScrollBar* bar, ScrollCode code, int extent, int line, int page);
    void paging(int back);
    void enableMenu(QMenu* menu);
    MenuState menuState() const;
    void focusCurrentField();
    void storeEditedText();
    void notThereYet(); // a command without its work
    bool handleFormEvent(QEvent* event);
    void paintPage(QPainter& painter);
    platform::DevicePoint scrollPosition() const;

    // The file commands (formwin_commands.cpp). A new or changed form
    // comes from the compose-form `dialog`, which returns 1 when the user
    // confirmed it; `fresh` makes a new form (after the save prompt).
    void composeForm(int fresh, const std::function<int()>& dialog);
    void openForm();
    void saveForm();
    void saveFormAs();
    void newData();
    void openData();
    void saveData();
    void saveDataAs();
    int writeEditedData();
    // Marks the save prompt dropped come back: nothing was replaced.
    void restoreMarks(const DocumentMarks& dropped);

    // The table command (formwin_table.cpp): opens a table and shows its
    // first data set; the bar steps on. The bar closes when the form goes.
    void openTable();
    void showTableRow(const DataSet& set);
    void closeTable();
    // Command 6; true when the window closed after the print job.
    bool printCommand();
    // Runs `print`, a command with the print dialog, and marks the form when
    // that dialog changed the form's printer setup; gives print's result.
    bool markingSetupChanges(const std::function<bool()>& print);

    // Laying out fields and the field commands (formwin_fields.cpp).
    void createFieldAt(QPoint at);
    void beginMove(const FormEvent& event);
    void followDrag(QPoint mouse);
    void endDrag();
    void fieldRectFromWindow(QWidget* editWindow, Field* field);
    void becomeCurrent(QWidget* editWindow, Field* field);
    void editCommand(int command);
    void deleteField();
    void fontCommand();
    void jumpToField(int direction);
    // "Felder &erkennen" (formwin_detect.cpp).
    void detectFieldsCommand();

    // The zoom commands, Ctrl with the mouse wheel, and the zoom's setting.
    void zoomCommand(int command);
    bool zoomByWheel(QObject* watched, QEvent* event);
    void readZoomSetting();
    // Field windows and fonts of every page at the page area's mapping.
    void refitFieldWindows();
    // Once the events of the paint are handled, the pictures of the shown
    // page's neighbours are made at the view's resolution.
    void prepareNeighbourPictures();

    PageArea* page = nullptr;
    QWidget* client = nullptr;
    QScrollBar* hBar = nullptr;
    QScrollBar* vBar = nullptr;
    WindowMetrics metrics;
    QMenu* fileMenu = nullptr;
    QMenu* editMenu = nullptr;
    QMenu* formsMenu = nullptr;
    QMenu* dataMenu = nullptr;
    QMenu* gridMenu = nullptr;
    std::vector<QMenu*> menus; // every popup of the menu bar
    std::vector<QKeySequence> acceleratorKeys;
    QPoint moveOrigin;            // the last mouse position of a drag, page area pixels
    bool closeAfterPrint = false; // a close came while a print job ran
    TableBar* table = nullptr;
    zoom::Choice zoomChoice_;
    bool neighboursQueued = false; // prepareNeighbourPictures is to come
    int wheelGathered = 0;         // wheel steps towards the next notch, of Ctrl with the wheel
};

} // namespace zorvan
