// The main window on the offscreen platform with a settings file of its own
// (forms and data directories in a temporary directory), message boxes and
// common dialogs answered from scripts, and helpers that drive it as a user
// does: double clicks on the page, clicks on fields, typing, menus.
//
// A test file's fixture derives from this one and may, in its constructor,
// choose a smaller settings file and open the window itself; what it sets in
// `theForm` there is what the window finds when it starts.
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTest>
#include <filesystem>
#include <memory>
#include <vector>

#include "fieldsto.h"
#include "fieldwin.h"
#include "formular.h"
#include "formwin.h"
#include "scripted_dialogs.h"
#include "scripted_messages.h"
#include "shown_window.h"
#include "temp_dir.h"
#include "the_form.h"

using namespace zorvan;

class MainWindowFixture : public ::testing::Test {
protected:
    // What Zorvan.ini holds when the window starts.
    enum class Settings {
        directoriesAndMeasures, // forms, data and an A4 measures file
        measuresOnly,           // the A4 measures file, the directories as installed
        none,                   // no Zorvan.ini: everything as installed
    };
    static constexpr QSize kWindowSize{900, 700};

    void SetUp() override {
        forms = dir.file("forms");
        data = dir.file("daten");
        std::filesystem::create_directories(forms);
        std::filesystem::create_directories(data);
        writeSettings();
        dir.useAsConfigHome();
        theForm.curPage = 0;
        theForm.setFname("");
        theForm.setDname("");
        if (openInSetUp)
            open({});
    }
    void TearDown() override { closeWindow(); }

    // Opens the window afresh with the command line `arguments`, at `size`,
    // and waits until it is on the screen and active.
    FormWindow& open(const std::vector<std::string>& arguments, QSize size = kWindowSize) {
        start(arguments).resize(size);
        showActive(*window);
        return *window;
    }
    // The window made afresh as the program starts, not shown yet.
    FormWindow& start(const std::vector<std::string>& arguments) {
        closeWindow();
        window = std::make_unique<FormWindow>(arguments, "/opt/zorvan/zorvan");
        return *window;
    }
    void closeWindow() {
        if (!window)
            return;
        window->close();
        window.reset();
    }

    QWidget* page() const { return window->pageArea(); }
    static QWidget* editWindow() { return fieldGetEdit(nullptr); }
    static QPlainTextEdit* control() { return fieldEditControl(); }

    // A text field at `rect` (twips) with `text`, in the current page's
    // store (or page `index`'s), shown by the next repaint; the form is not
    // marked.
    QWidget* addField(platform::Rect rect, const char* text = nullptr, FieldLook look = {}) {
        return addField(theForm.curPage, rect, text, look);
    }
    QWidget* addField(int index, platform::Rect rect, const char* text = nullptr,
                      FieldLook look = {}) {
        QWidget* fieldWindow = ::addField(index, rect, text, look, page()).window;
        page()->update();
        QApplication::processEvents();
        return fieldWindow;
    }
    static const char* textOf(QWidget* fieldWindow) {
        return asTextField(fieldOf(fieldWindow))->text;
    }
    static Field* fieldOf(QWidget* fieldWindow) {
        return static_cast<TextFieldWindow*>(fieldWindow)->field();
    }

    // A click on a field window: its editing begins.
    static void click(QWidget* fieldWindow) {
        QTest::mouseClick(fieldWindow, Qt::LeftButton);
        QApplication::processEvents();
    }
    // A double click on the page at pixel `at` of the client area.
    void doubleClick(QPoint at) {
        QTest::mouseDClick(page(), Qt::LeftButton, Qt::NoModifier, at);
        QApplication::processEvents();
    }
    static void type(const char* text) {
        QTest::keyClicks(control(), text);
        QApplication::processEvents();
    }
    // A key with modifiers pressed where the keyboard focus is.
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, key, modifiers);
        QApplication::processEvents();
    }

    // The fields of page `index` in store order.
    static std::vector<Field*> fieldsOf(int index) {
        std::vector<Field*> fields;
        mapToAllField(
            theForm.store(index), nullptr,
            [](Field* field, QWidget*, void* list) {
                static_cast<std::vector<Field*>*>(list)->push_back(field);
                return 0;
            },
            nullptr, &fields);
        return fields;
    }

    // The popup of the menu bar (or below it) whose first entry is
    // `command`, or whose title is `title`.
    QMenu* popup(int command) const { return findMenu(window->menuBar()->actions(), command, {}); }
    QMenu* popup(const QString& title) const {
        return findMenu(window->menuBar()->actions(), 0, title);
    }
    static QAction* item(QMenu* menu, int command) {
        for (QAction* action : menu->actions())
            if (!action->menu() && action->data().toInt() == command)
                return action;
        return nullptr;
    }
    // Opens `menu` as the user does, so that its items are enabled by the
    // rules; tells whether the item of `command` is enabled.
    static bool enabledWhenOpened(QMenu* menu, int command) {
        menu->popup(QPoint(20, 20));
        QApplication::processEvents();
        const bool enabled = item(menu, command)->isEnabled();
        menu->hide();
        QApplication::processEvents();
        return enabled;
    }

    TempDir dir;
    std::string forms;
    std::string data;
    platform::ScriptedMessages boxes;
    platform::ScriptedDialogs dialogs;
    std::unique_ptr<FormWindow> window;
    Settings startSettings = Settings::directoriesAndMeasures;
    bool openInSetUp = true;

private:
    void writeSettings() const {
        if (startSettings == Settings::none)
            return;
        const std::string measures = dir.writeText("a4.par", "DINA4 210 297 cm\n");
        const std::string directories = startSettings == Settings::directoriesAndMeasures
                                            ? "Formulare=" + forms + "\nDaten=" + data + "\n"
                                            : std::string();
        dir.writeText("Zorvan.ini", "[Zorvan]\n" + directories +
                                        "Ma\xdf"
                                        "e=" +
                                        measures + "\n");
    }
    static QMenu* findMenu(const QList<QAction*>& actions, int command, const QString& title) {
        for (QAction* action : actions) {
            QMenu* menu = action->menu();
            if (!menu)
                continue;
            const QList<QAction*> items = menu->actions();
            if ((!title.isEmpty() && menu->title() == title) ||
                (command && !items.isEmpty() && items.first()->data().toInt() == command))
                return menu;
            if (QMenu* inner = findMenu(items, command, title))
                return inner;
        }
        return nullptr;
    }
};
