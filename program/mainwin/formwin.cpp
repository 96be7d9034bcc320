#include "formwin.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QWindowStateChangeEvent>
#include <functional>
#include <utility>

#include "about.h"
#include "dirdlg.h"
#include "field.h"
#include "field_name_dialog.h"
#include "fieldsto.h"
#include "fieldwin.h"
#include "form_events.h"
#include "formdia.h"
#include "formdia_print.h"
#include "formpar.h"
#include "formular.h"
#include "formular_compose.h"
#include "formular_print.h"
#include "formular_view.h"
#include "formular_windows.h"
#include "help.h"
#include "help_topics.h"
#include "menu_commands.h"
#include "menu_resource.h"
#include "page_detect.h"
#include "pdf_form_fields.h"
#include "print_commands.h"
#include "print_job.h"
#include "program_icon.h"
#include "qt_text.h"
#include "settings.h"
#include "string_ids.h"
#include "stringtable.h"
#include "twips_painter.h"
#include "util.h"

namespace zorvan {

FormEnv theFormEnv;

using platform::DevicePoint;
using platform::DeviceRect;

// The page area: the part of the client area that shows the page, parent of
// the field windows and of the edit window. Its events are the main
// window's.
class PageArea final : public QWidget {
public:
    PageArea(FormWindow* owner, QWidget* parent) : QWidget(parent), owner(owner) {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        owner->paintPage(painter);
    }
    bool event(QEvent* event) override {
        return owner->handleFormEvent(event) || QWidget::event(event);
    }

private:
    FormWindow* owner;
};

namespace {

// The client area: the page area and the two scroll bars, laid out by the
// main window's rules whenever it changes size.
class ClientArea final : public QWidget {
public:
    explicit ClientArea(FormWindow* owner) : QWidget(owner), owner(owner) {}

protected:
    void resizeEvent(QResizeEvent*) override { owner->layoutClient(); }

private:
    FormWindow* owner;
};

platform::ColorRef colorRefOf(const QColor& c) {
    return platform::rgb(static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
                         static_cast<std::uint8_t>(c.blue()));
}

// The command of a popup's first item; 0 for a separator or a nested popup.
int firstCommandOf(const MenuItem& popup) {
    return popup.items.empty() ? 0 : popup.items.front().command;
}

} // namespace

FormWindow::FormWindow(const std::vector<std::string>& arguments, const std::string& programFile) {
    setObjectName(QString::fromLatin1(ClassName()));
    setWindowTitle(platform::toQString(loadString(kMsgMainWindowCaption)));
    setWindowIcon(programIcon());

    client = new ClientArea(this);
    page = new PageArea(this, client);
    hBar = new QScrollBar(Qt::Horizontal, client);
    vBar = new QScrollBar(Qt::Vertical, client);
    // The view follows the thumb only when it is released.
    hBar->setTracking(false);
    vBar->setTracking(false);
    connect(hBar, &QScrollBar::valueChanged, page, qOverload<>(&QWidget::update));
    connect(vBar, &QScrollBar::valueChanged, page, qOverload<>(&QWidget::update));
    setCentralWidget(client);
    buildMenus();

    // Start-up work, in this order.
    initDialog(this);
    FieldDefaults defaults;
    readSettings(programFile, colorRefOf(QApplication::palette().color(QPalette::WindowText)),
                 defaults);
    theFormEnv.logFont = defaults.logFont;
    theFormEnv.color = defaults.color;
    foundFieldStyle() = {defaults.logFont, defaults.color};
    // The measures file gives the named paper formats; the user may have the
    // path forgotten when the file is damaged.
    std::vector<char> measures(settings().theMeasuresFile.begin(),
                               settings().theMeasuresFile.end());
    measures.push_back('\0');
    NamedParameter::init(measures.data(), nullptr, 0);
    settings().theMeasuresFile = measures.data();
    if (paperFormats().actual)
        for (int i = 0; i < Formular::maxPages; ++i)
            theForm.page(i).paper = *paperFormats().actual;
    fieldInitMem();
    textFieldInitMem();

    metrics.vScrollWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    metrics.hScrollHeight = metrics.vScrollWidth;
    theFormEnv.view = ViewState{};
    resetFocus();
    theFormEnv.grid = 0;

    const CommandLineNames names = parseCommandLine(arguments);
    theForm.setFname(names.form);
    theForm.setDname(names.data);
    // The window must have its size before fields are placed; the platform's
    // default size is most of the screen.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        resize(screen->availableSize() * 3 / 4);
    else
        resize(800, 600);
    if (!theForm.getName().empty()) {
        if (read(theForm, page) != 0) {
            theForm.setFname("");
            theForm.setDname("");
        } else if (!theForm.getDName().empty() && theForm.readData() != 0) {
            theForm.setDname("");
        }
    }

    readZoomSetting();
    setCaption(theForm, this, 0);
    formModified = 0;
    dataModified = 0;

    qApp->installEventFilter(this);
}

FormWindow::~FormWindow() {
    qApp->removeEventFilter(this);
    // The page area sends its events here: it goes while this window is
    // still whole.
    delete client;
    client = nullptr;
    page = nullptr;
}

QWidget* FormWindow::pageArea() const {
    return page;
}

void FormWindow::buildMenus() {
    const MenuResource& resource = mainMenuResource();
    // Builds one popup and keeps the handles of those enabled on demand,
    // known by their first command.
    std::function<void(QMenu*, const MenuItem&)> fill = [&](QMenu* menu, const MenuItem& popup) {
        menus.push_back(menu);
        followMenuHelp(menu);
        switch (firstCommandOf(popup)) {
        case kCmdFormNew:
            formsMenu = menu;
            break;
        case kCmdUndo:
            editMenu = menu;
            break;
        case kCmdDataNew:
            dataMenu = menu;
            break;
        case kCmdGridOn:
            gridMenu = menu;
            break;
        default:
            // "&Datei" begins with the popup "&Formulare".
            if (!popup.items.empty() && popup.items.front().kind == MenuItem::Kind::Popup)
                fileMenu = menu;
            break;
        }
        for (const MenuItem& item : popup.items) {
            switch (item.kind) {
            case MenuItem::Kind::Separator:
                menu->addSeparator();
                break;
            case MenuItem::Kind::Popup:
                fill(menu->addMenu(platform::toQString(item.text)), item);
                break;
            case MenuItem::Kind::Command: {
                QAction* action = menu->addAction(platform::toQString(item.text));
                action->setData(item.command);
                const int id = item.command;
                connect(action, &QAction::triggered, this, [this, id] { command(id); });
                break;
            }
            }
        }
    };
    for (const MenuItem& popup : resource.bar) {
        QMenu* menu = menuBar()->addMenu(platform::toQString(popup.text));
        fill(menu, popup);
        // The menu closes: no menu entry is looked at any more.
        connect(menu, &QMenu::aboutToHide, this, [] { helpEnterMenu(0); });
    }
    // The bar hears of its own popups' titles, and then again of every entry
    // looked at in the popups it opened, after the popup itself set that
    // entry's context: only its own titles are its to set.
    connect(menuBar(), &QMenuBar::hovered, this, [this](QAction* action) {
        if (menuBar()->actions().contains(action))
            helpEnterMenuByHandle(action->menu());
    });
    for (QMenu* menu : {fileMenu, editMenu, formsMenu, dataMenu, gridMenu})
        if (menu)
            connect(menu, &QMenu::aboutToShow, this, [this, menu] { enableMenu(menu); });

    // The accelerators reach the main window even while a field's edit
    // window has the focus; an accelerator of a grayed item does nothing.
    for (const Accelerator& accelerator : resource.accelerators) {
        auto* action = new QAction(this);
        const QKeySequence key(QString::fromLatin1(accelerator.key.c_str()));
        action->setShortcut(key);
        action->setShortcutContext(Qt::WindowShortcut);
        const int id = accelerator.command;
        connect(action, &QAction::triggered, this, [this, id] {
            if (commandEnabled(id))
                command(id);
        });
        addAction(action);
        acceleratorKeys.push_back(key);
    }
}

bool FormWindow::commandEnabled(int command) const {
    // The print extras know when they can work.
    if (const std::optional<bool> enabled = printCommandEnabled(command))
        return *enabled;
    return menuItemEnabled(command, menuState());
}

MenuState FormWindow::menuState() const {
    MenuState state;
    QWidget* edit = theFormEnv.edit;
    state.currentWindow = edit != nullptr;
    // Only the edit window is an edit control; a field window can neither
    // undo nor select.
    if (QPlainTextEdit* control = fieldEditControl(); control && edit == fieldGetEdit(nullptr)) {
        state.canUndo = control->document()->isUndoAvailable();
        state.selection = control->textCursor().hasSelection();
    }
    const QMimeData* clipboard = QApplication::clipboard()->mimeData();
    state.clipboardText = clipboard && clipboard->hasText();
    state.formNamed = !theForm.getName().empty();
    state.grid = theFormEnv.grid != 0;
    state.pagePicture = theForm.currentPage()() != nullptr;
    return state;
}

void FormWindow::enableMenu(QMenu* menu) {
    for (QAction* action : menu->actions())
        if (action->data().isValid())
            action->setEnabled(commandEnabled(action->data().toInt()));
}

void FormWindow::command(int command) {
    helpEnterMenu(static_cast<unsigned short>(command));
    switch (command) {
    case kCmdFormOpen:
        openForm();
        break;
    case kCmdFormSave:
        saveForm();
        break;
    case kCmdFormSaveAs:
        saveFormAs();
        break;
    case kCmdDataNew:
        newData();
        break;
    case kCmdDataOpen:
        openData();
        break;
    case kCmdDataSave:
        saveData();
        break;
    case kCmdDataSaveAs:
        saveDataAs();
        break;
    case kCmdDataTable:
        openTable();
        break;
    case kCmdExit:
        close();
        return;
    case kCmdUndo:
    case kCmdCut:
    case kCmdCopy:
    case kCmdPaste:
    case kCmdDelete:
        editCommand(command);
        break;
    case kCmdDeleteField:
        deleteField();
        break;
    case kCmdPrint:
        if (printCommand())
            return; // the window closed after the print job
        break;
    case kCmdDirectories:
        if (dirDialog(this) == 1)
            writeSettings({theFormEnv.logFont, theFormEnv.color});
        break;
    case kCmdFont:
        fontCommand();
        break;
    case kCmdDetectFields:
        detectFieldsCommand();
        break;
    case kCmdFieldName:
        if (fieldNameDialog(this, theFormEnv.field) == 1)
            noteMark(*this, MarkEvent::FieldChanged);
        break;
    case kCmdNextPage:
        paging(0);
        break;
    case kCmdPreviousPage:
        paging(1);
        break;
    case kCmdScrollDown:
        scrollView(vBar, ScrollCode::PageDown, theForm.getHeight(-1), Formular::getLine(),
                   theFormEnv.view.visibleHeight);
        break;
    case kCmdScrollUp:
        scrollView(vBar, ScrollCode::PageUp, theForm.getHeight(-1), Formular::getLine(),
                   theFormEnv.view.visibleHeight);
        break;
    case kCmdGridOn:
    case kCmdGridOff:
        theFormEnv.grid = command == kCmdGridOn ? 1 : 0;
        page->update();
        break;
    case kCmdZoom50:
    case kCmdZoom75:
    case kCmdZoom100:
    case kCmdZoom150:
    case kCmdZoom200:
    case kCmdZoomWholePage:
    case kCmdZoomPageWidth:
    case kCmdZoomIn:
    case kCmdZoomOut:
        zoomCommand(command);
        break;
    case kCmdFieldAbove:
    case kCmdFieldBelow:
    case kCmdFieldLeft:
    case kCmdFieldRight:
        jumpToField(command);
        break;
    case kCmdHelpContents:
        helpOnMenu(this);
        break;
    case kCmdHelpSearch:
        helpSearchFunc(this);
        break;
    case kCmdHelpOnHelp:
        helpOnHelpFunc(this);
        break;
    case kCmdAbout:
        mkAboutBox(this);
        break;
    case kCmdFormNew:
    case kCmdFormChange: {
        const int fresh = command == kCmdFormNew ? 1 : 0;
        composeForm(fresh, [&] {
            const int result = newDialog(theForm, this, fresh);
            // Pages taken from a PDF form bring its fields, and their values
            // are data to be saved.
            if (result == 1 && addNotedPdfFormFields(pageArea()) > 0)
                noteMark(*this, MarkEvent::TextChanged);
            // Fields found on the new pictures are made once the form's
            // fields are in place (a new form's went with the dialog).
            if (result == 1 && addNotedDetections(theForm, pageArea()) > 0)
                noteMark(*this, MarkEvent::FieldChanged);
            return result;
        });
        break;
    }
    default:
        // Calibrating a printer, the proof print and the PDF export.
        storeEditedText();
        if (!markingSetupChanges([this, command] { return runPrintCommand(this, command); })) {
            notThereYet();
            break;
        }
        if (std::exchange(closeAfterPrint, false)) {
            close();
            return;
        }
        break;
    }
    focusCurrentField();
}

void FormWindow::notThereYet() {
    OkMsgBox("", loadString(kMsgMenuItemMissing).c_str());
}

void FormWindow::storeEditedText() {
    // The text being typed belongs to the data: store it before they are
    // written. The edit window stays where it is.
    QWidget* edit = fieldGetEdit(nullptr);
    if (Field* field = textFieldGetPointer(edit); field && (field->flags & CoreField::editing))
        textFieldStoreEdit(field, edit);
}

void FormWindow::focusCurrentField() {
    QWidget* edit = theFormEnv.edit;
    if (!edit)
        return;
    // A dialog or a meter that took the focus has gone: its owner becomes
    // the active window again, as on the system this was made for.
    if (!QApplication::activeWindow() && isVisible()) {
        activateWindow();
        QApplication::setActiveWindow(this); // at once, not when the window system answers
    }
    if (edit->isVisible()) {
        edit->setFocus();
        return;
    }
    // Editing ended when the focus went; the repaint that the platform this
    // was made for did while the dialog was open shows the field's window
    // again.
    page->repaint();
    if (QWidget* fieldWindow = textFieldGetWnd(edit); fieldWindow && fieldWindow->isVisible())
        fieldWindow->setFocus();
    else
        theFormEnv.edit = nullptr;
}

void FormWindow::paging(int back) {
    if (back ? theForm.curPage == 0 : theForm.curPage >= Formular::maxPages - 1)
        return;
    theFormEnv.edit = nullptr;
    nextPage(theForm, back);
    // A palette display would realise the new page's palette here; the
    // displays here show every colour directly.
    resetView();
}

void FormWindow::scrollView(QScrollBar* bar, ScrollCode code, int extent, int line, int pageStep) {
    const auto target =
        scrollTarget(code, bar->value(), bar->sliderPosition(), extent, line, pageStep);
    if (target)
        bar->setValue(*target); // the bar keeps it inside its range
    page->update();
}

void FormWindow::resetView() {
    // Another page or form may have another size to fit.
    if (zoomChoice_.kind != zoom::Kind::level)
        setZoom(zoomChoice_);
    hBar->setValue(0);
    vBar->setValue(0);
    layoutClient();
    setCaption(theForm, this, 0);
    page->update();
}

void FormWindow::layoutClient() {
    if (!client || !page)
        return;
    ViewState& view = theFormEnv.view;
    const PixelSize clientSize{client->width() - (view.vRange ? metrics.vScrollWidth : 0),
                               client->height() - (view.hRange ? metrics.hScrollHeight : 0)};
    metrics.extraWidth = width() - client->width();
    metrics.extraHeight = height() - client->height();
    const LayoutResult result =
        layoutView(clientSize, view, theForm.getWidth(-1), theForm.getHeight(-1), metrics,
                   platform::twipsMappingOf(*page));
    if (result.shrinkTo && !(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) {
        // The window takes the page's size once the present resize is over;
        // its client area is then laid out again. Until then the present
        // size is shown as it is.
        const QSize target(result.shrinkTo->width, result.shrinkTo->height);
        QMetaObject::invokeMethod(
            this,
            [this, target] {
                if (size() != target)
                    resize(target);
            },
            Qt::QueuedConnection);
    }
    view = result.view;
    const int barWidth = view.vRange ? metrics.vScrollWidth : 0;
    const int barHeight = view.hRange ? metrics.hScrollHeight : 0;
    page->setGeometry(0, 0, client->width() - barWidth, client->height() - barHeight);
    vBar->setGeometry(client->width() - metrics.vScrollWidth, 0, metrics.vScrollWidth,
                      client->height() - barHeight);
    hBar->setGeometry(0, client->height() - metrics.hScrollHeight, client->width() - barWidth,
                      metrics.hScrollHeight);
    vBar->setRange(0, view.vRange);
    hBar->setRange(0, view.hRange);
    vBar->setSingleStep(Formular::getLine());
    hBar->setSingleStep(Formular::getCol());
    vBar->setPageStep(std::max<int>(1, view.visibleHeight));
    hBar->setPageStep(std::max<int>(1, view.visibleWidth));
    vBar->setVisible(view.vRange != 0);
    hBar->setVisible(view.hRange != 0);
    page->update();
    setCaption(theForm, this, 0);
}

void FormWindow::paintPage(QPainter& painter) {
    const platform::TwipsMapping mapping = platform::twipsMappingOf(*page);
    painter.fillRect(page->rect(), Qt::white);
    platform::setMapMode(painter, mapping);
    const ViewState& view = theFormEnv.view;
    const DevicePoint origin{hBar->value(), vBar->value()};
    draw(theForm, painter, mapping, DeviceRect{0, 0, view.visibleWidth, view.visibleHeight},
         origin);
    prepareNeighbourPictures();
    if (!theFormEnv.grid)
        return;
    // The grid, drawn with the default pen and the numbers on an opaque
    // white ground. Positions go through the twips mapping's own rounding,
    // as every other placement on the page does.
    painter.resetTransform();
    painter.setViewTransformEnabled(false);
    painter.setPen(QPen(Qt::black, 0));
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.setBackground(Qt::white);
    const int step = theForm.getStep();
    const int ascent = painter.fontMetrics().ascent();
    const auto device = [&](int x, int y) { return platform::LPtoDP(mapping, DevicePoint{x, y}); };
    for (const GridLine& line :
         gridLines(step, origin.x, view.visibleWidth, theForm.getWidth(-1))) {
        const DevicePoint top = device(line.at, 1);
        const DevicePoint bottom = device(line.at, view.visibleHeight);
        painter.drawText(QPoint(top.x, top.y + ascent), QString::number(line.label));
        painter.drawLine(top.x, top.y, bottom.x, bottom.y);
    }
    for (const GridLine& line :
         gridLines(step, origin.y, view.visibleHeight, theForm.getHeight(-1))) {
        const DevicePoint left = device(1, line.at);
        const DevicePoint right = device(view.visibleWidth, line.at);
        painter.drawText(QPoint(left.x, left.y + ascent), QString::number(line.label));
        painter.drawLine(left.x, left.y, right.x, right.y);
    }
}

bool FormWindow::handleFormEvent(QEvent* event) {
    switch (static_cast<int>(event->type())) {
    case WM_COMMAND_NOTIFY: {
        const auto* notify = static_cast<FormEvent*>(event);
        if (notify->code == EN_CHANGE)
            noteMark(*this, MarkEvent::TextChanged);
        else if (notify->code == FN_FORGETEDIT)
            theFormEnv.edit = nullptr;
        return true;
    }
    case FM_EDITFOCUS: {
        const auto* focus = static_cast<FormEvent*>(event);
        becomeCurrent(focus->window, focus->field);
        return true;
    }
    case FM_FIELDSIZED: {
        const auto* sized = static_cast<FormEvent*>(event);
        fieldRectFromWindow(sized->window, sized->field);
        return true;
    }
    case FM_BEGINMOVE:
        beginMove(*static_cast<FormEvent*>(event));
        return true;
    case QEvent::MouseButtonDblClick: {
        const auto* click = static_cast<QMouseEvent*>(event);
        if (click->button() != Qt::LeftButton)
            return false;
        createFieldAt(click->position().toPoint());
        return true;
    }
    case QEvent::MouseMove:
        followDrag(static_cast<QMouseEvent*>(event)->position().toPoint());
        return false;
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton)
            endDrag();
        return false;
    default:
        return false;
    }
}

DevicePoint FormWindow::scrollPosition() const {
    return {hBar->value(), vBar->value()};
}

void FormWindow::followMenuHelp(QMenu* menu) {
    // The entry the user looks at is the help context: a command's number,
    // or for a popup the number of its kind.
    connect(menu, &QMenu::hovered, this, [](QAction* action) {
        if (action->menu())
            helpEnterMenuByHandle(action->menu());
        else
            helpEnterMenu(static_cast<unsigned short>(action->data().toInt()));
    });
}

bool FormWindow::isOwnMenu(const QObject* object) const {
    if (object == menuBar())
        return true;
    for (const QMenu* menu : menus)
        if (object == menu)
            return true;
    return false;
}

bool FormWindow::eventFilter(QObject* watched, QEvent* event) {
    // F1 in an open menu (or the menu bar being walked with the keyboard)
    // shows the help of the entry looked at; accelerators do not work there.
    const bool f1 =
        (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1;
    if (f1 && isOwnMenu(watched)) {
        if (event->type() == QEvent::KeyPress)
            helpOnMenu(this);
        event->accept();
        return true;
    }
    if (zoomByWheel(watched, event))
        return true;
    // The edit control claims keys like Ctrl+Z or Delete for itself; the
    // accelerators come first, and their commands hand the keys on to it.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->window() == this) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const QKeySequence pressed(key->keyCombination());
            for (const QKeySequence& accelerator : acceleratorKeys)
                if (accelerator.matches(pressed) == QKeySequence::ExactMatch) {
                    event->ignore();
                    return true;
                }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void FormWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::WindowStateChange)
        setCaption(theForm, this, isMinimized() ? 1 : 0);
    QMainWindow::changeEvent(event);
}

void FormWindow::closeEvent(QCloseEvent* event) {
    // The print job lets the application's events through, a close among
    // them; it prints from the fields and texts that closing frees. The
    // close cancels the job as "Abbruch" does and is carried out when the
    // job has ended.
    if (printJobRunning()) {
        cancelPrintJob();
        closeAfterPrint = true;
        event->ignore();
        return;
    }
    textFieldEditExit();
    // A save that failed (its message shown) keeps the window and what it
    // holds: the user may save elsewhere and close again.
    if (!askSave().goOn) {
        resetFocus();
        event->ignore();
        return;
    }
    for (int i = 0; i < theForm.pageCount; ++i)
        resetFieldStore(theForm.store(i));
    fieldDeleteMem();
    textFieldDeleteMem();
    resetFocus();
    helpQuit();
    event->accept();
}

} // namespace zorvan
