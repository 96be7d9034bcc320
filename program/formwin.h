// The main window ("ZV_FORM"): one page of the form at true size, the page
// image behind, the field windows on top, the menu bar and accelerators, the
// scroll bars, the grid, paging and the title.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <string>
#include <vector>

#include "gdi_types.h"
#include "logfont.h"
#include "view_layout.h"

struct Field;
class QMenu;
class QScrollBar;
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

class FormWindow : public QMainWindow {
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

    short formModified = 0;
    short dataModified = 0;

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class PageArea;
    void buildMenus();
    void scrollView(QScrollBar* bar, ScrollCode code, int extent, int line, int page);
    void paging(int back);
    void enableMenu(QMenu* menu);
    void focusCurrentField();
    void storeEditedText();
    bool handleFormEvent(QEvent* event);
    void paintPage(QPainter& painter);

    PageArea* page = nullptr;
    QWidget* client = nullptr;
    QScrollBar* hBar = nullptr;
    QScrollBar* vBar = nullptr;
    WindowMetrics metrics;
    QMenu* editMenu = nullptr;
    QMenu* formsMenu = nullptr;
    QMenu* gridMenu = nullptr;
    std::vector<QKeySequence> acceleratorKeys;
    bool closeAfterPrint = false; // a close came while a print job ran
};
