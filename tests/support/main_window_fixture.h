// The main window on the offscreen platform with a settings file of its own
// (forms and data directories in a temporary directory), message boxes and
// common dialogs answered from scripts, and helpers that drive it as a user
// does: double clicks on the page, clicks on fields, typing, menus.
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

class MainWindowFixture : public ::testing::Test {
protected:
    void SetUp() override {
        forms = dir.file("forms");
        data = dir.file("daten");
        std::filesystem::create_directories(forms);
        std::filesystem::create_directories(data);
        const std::string measures = dir.writeText("a4.par", "DINA4 210 297 cm\n");
        dir.writeText("Zorvan.ini", "[Zorvan]\nFormulare=" + forms + "\nDaten=" + data +
                                        "\nMa\xdf"
                                        "e=" +
                                        measures + "\n");
        dir.useAsConfigHome();
        theForm.curPage = 0;
        theForm.setFname("");
        theForm.setDname("");
        open({});
    }
    void TearDown() override { closeWindow(); }

    FormWindow& open(const std::vector<std::string>& arguments, QSize size = QSize(900, 700)) {
        closeWindow();
        window = std::make_unique<FormWindow>(arguments, "/opt/zorvan/zorvan");
        window->resize(size);
        showActive(*window);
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
    // store, shown by the next repaint; the form is not marked.
    QWidget* addField(platform::Rect rect, const char* text = nullptr, FieldLook look = {}) {
        QWidget* fieldWindow = ::addField(theForm.curPage, rect, text, look, page()).window;
        page()->update();
        QApplication::processEvents();
        return fieldWindow;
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

private:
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
