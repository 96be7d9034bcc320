// Field windows and the shared edit window inside the main window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <cstring>

#include "main_window_fixture.h"
#include "menu_commands.h"

using namespace zorvan;

namespace {

// The window as it starts with no settings file: everything as installed.
class FieldWindows : public MainWindowFixture {
protected:
    FieldWindows() { startSettings = Settings::none; }
};

// Types `text` key by key, as a keyboard with every character would.
void typeKeyByKey(QWidget* widget, const QString& text) {
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(widget, &release);
    }
}

} // namespace

TEST_F(FieldWindows, ClickingAFieldPutsTheEditWindowAroundIt) {
    QWidget* first = addField({1440, 1440, 5760, 2160}, "Meier\r\nHans",
                              {"Times New Roman", 14, platform::rgb(0, 0, 200)});
    ASSERT_TRUE(first->isVisible());
    // One inch in from the page's corner, less the border: pixel 95.
    EXPECT_EQ(first->pos(),
              QPoint(96 - frameSizes().theWidthOfBorder, 96 - frameSizes().theHeightOfBorder));
    EXPECT_EQ(first->size(), QSize(288 + 2 * frameSizes().theWidthOfBorder,
                                   48 + 2 * frameSizes().theHeightOfBorder));

    QTest::mouseClick(first, Qt::LeftButton);
    QApplication::processEvents();
    QPlainTextEdit* control = fieldEditControl();
    ASSERT_NE(control, nullptr);
    QWidget* edit = fieldGetEdit(nullptr);
    EXPECT_TRUE(edit->isVisible());
    EXPECT_FALSE(first->isVisible());
    EXPECT_EQ(edit->geometry(),
              QRect(96 - frameSizes().theWidthOfFrame, 96 - frameSizes().theHeightOfFrame,
                    288 + 2 * frameSizes().theWidthOfFrame,
                    48 + 2 * frameSizes().theHeightOfFrame));
    EXPECT_EQ(control->toPlainText(), "Meier\nHans");
    EXPECT_EQ(control->palette().color(QPalette::Text), QColor(0, 0, 200));
    EXPECT_EQ(control->font().family(), "Times New Roman");
    EXPECT_EQ(control->font().pixelSize(), 19); // 14 points at 96 dpi
    EXPECT_EQ(theFormEnv.edit, edit);
    EXPECT_EQ(window->dataModified, 0); // taking the text up is no change
}

TEST_F(FieldWindows, ClickingAnotherFieldStoresTheTextBack) {
    QWidget* first = addField({1440, 1440, 5760, 2880}, "alt");
    QWidget* second = addField({1440, 4320, 5760, 5040}, "weg damit");
    QTest::mouseClick(first, Qt::LeftButton);
    QPlainTextEdit* control = fieldEditControl();
    ASSERT_NE(control, nullptr);
    control->selectAll();
    typeKeyByKey(control, QString::fromUtf8("Stra\u00dfe"));
    QTest::keyClick(control, Qt::Key_Return);
    QTest::keyClicks(control, "12");
    QApplication::processEvents();
    EXPECT_EQ(window->dataModified, 1);

    QTest::mouseClick(second, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_STREQ(textOf(first), "Stra\xdf"
                                "e\r\n12");
    EXPECT_TRUE(first->isVisible()); // shown again by the repaint
    EXPECT_FALSE(second->isVisible());
    EXPECT_EQ(static_cast<TextFieldWindow*>(first)->field()->flags & CoreField::editing, 0);

    // Emptying the edit window leaves the field with no text at all.
    EXPECT_EQ(control->toPlainText(), "weg damit");
    control->clear();
    QTest::mouseClick(first, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(textOf(second), nullptr);
}

TEST_F(FieldWindows, ClosingTheWindowKeepsWhatWasTyped) {
    QWidget* field = addField({1440, 1440, 5760, 2880}, "alt");
    Field* record = static_cast<TextFieldWindow*>(field)->field();
    QTest::mouseClick(field, Qt::LeftButton);
    QPlainTextEdit* control = fieldEditControl();
    ASSERT_NE(control, nullptr);
    control->selectAll();
    QTest::keyClicks(control, "neu");
    textFieldEditExit();
    EXPECT_STREQ(asTextField(record)->text, "neu");
    EXPECT_EQ(fieldEditControl(), nullptr);
}

TEST_F(FieldWindows, TypingStaysInsideTheFieldAndTheCodePage) {
    // One line of 12-point text high.
    QWidget* field = addField({1440, 1440, 4320, 1440 + 300}, nullptr);
    QTest::mouseClick(field, Qt::LeftButton);
    QPlainTextEdit* control = fieldEditControl();
    ASSERT_NE(control, nullptr);
    QTest::keyClicks(control, "ab");
    QTest::keyClick(control, Qt::Key_Return); // the height is full: refused
    QTest::keyClick(control, Qt::Key_Tab);
    typeKeyByKey(control, QString::fromUtf8("\u0141\u20ac")); // L with stroke refused, euro kept
    EXPECT_EQ(control->toPlainText(), QString::fromUtf8("ab\t\u20ac"));

    QApplication::clipboard()->setText(QString::fromUtf8("\u0141\u00f3d\u017a"));
    control->paste();
    EXPECT_EQ(control->toPlainText(), QString::fromUtf8("ab\t\u20ac"));
}

TEST_F(FieldWindows, EditCommandsReachTheEditWindow) {
    QWidget* field = addField({1440, 1440, 7200, 2880}, "Hallo");
    QTest::mouseClick(field, Qt::LeftButton);
    QApplication::processEvents();
    QPlainTextEdit* control = fieldEditControl();
    ASSERT_NE(control, nullptr);
    control->selectAll();
    EXPECT_TRUE(window->commandEnabled(kCmdCopy));
    window->command(kCmdCopy);
    EXPECT_EQ(QApplication::clipboard()->text(), "Hallo");
    window->command(kCmdDelete); // delete the selection
    EXPECT_EQ(control->toPlainText(), "");
    window->command(kCmdUndo);
    EXPECT_EQ(control->toPlainText(), "Hallo");
    // The accelerators, typed into the edit window, go through the commands.
    control->selectAll();
    QTest::keyClick(control, Qt::Key_Delete);
    EXPECT_EQ(control->toPlainText(), "");
    QTest::keyClick(control, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(control->toPlainText(), "Hallo");
    // The command leaves the focus in the field being edited.
    EXPECT_TRUE(hasFocusWithin(fieldGetEdit(nullptr)));
}

TEST_F(FieldWindows, AFieldScrolledOutOfViewIsHidden) {
    window->resize(400, 300);
    QApplication::processEvents();
    QWidget* field = addField({1440, 1440, 2880, 1800}, "x");
    ASSERT_TRUE(field->isVisible());
    window->verticalBar()->setValue(2000); // the field ends at 1800 twips
    QApplication::processEvents();
    EXPECT_FALSE(field->isVisible());
    window->verticalBar()->setValue(1799); // one twip of it in view
    QApplication::processEvents();
    EXPECT_TRUE(field->isVisible());
}

namespace {

// Hands `text` over as an input method commits it (a dead key, a compose
// sequence, ibus or fcitx).
void commit(QWidget* control, const QString& text) {
    QInputMethodEvent event;
    event.setCommitString(text);
    QCoreApplication::sendEvent(control, &event);
}

} // namespace

TEST_F(FieldWindows, AnInputMethodsTextIsCheckedLikeTypedText) {
    // One line of 12-point text high, one inch wide.
    QWidget* field = addField({1440, 1440, 2880, 1440 + 300}, "alt");
    QWidget* other = addField({1440, 4320, 5760, 5040}, nullptr);
    QTest::mouseClick(field, Qt::LeftButton);
    QPlainTextEdit* control = fieldEditControl();
    ASSERT_NE(control, nullptr);
    control->moveCursor(QTextCursor::End);
    commit(control, QString::fromUtf8("\u011d"));       // ^ g: no such letter in Windows-1252
    commit(control, QString::fromUtf8("\u00e9"));       // ' e
    commit(control, QStringLiteral("WWWWWWWWWWWWWWW")); // would need a second line
    EXPECT_EQ(control->toPlainText(), QString::fromUtf8("alt\u00e9"));
    QTest::mouseClick(other, Qt::LeftButton);
    EXPECT_STREQ(textOf(field), "alt\xe9");
}

TEST_F(FieldWindows, ATextTheCodePageCannotHoldNeverEmptiesTheField) {
    QWidget* field = addField({1440, 1440, 5760, 2880}, "alt");
    QWidget* other = addField({1440, 4320, 5760, 5040}, nullptr);
    QTest::mouseClick(field, Qt::LeftButton);
    QPlainTextEdit* control = fieldEditControl();
    ASSERT_NE(control, nullptr);
    control->insertPlainText(QString::fromUtf8("\u011d")); // around every check
    QTest::mouseClick(other, Qt::LeftButton);
    EXPECT_STREQ(textOf(field), "alt");
}

TEST_F(FieldWindows, ATextComesBackByteForByte) {
    struct Case {
        const char* text;
        QString typed; // at the end; none: the text is left as it was
        const char* stored;
    };
    const Case cases[] = {
        {"a\xa0"
         "b",
         {},
         "a\xa0"
         "b"},
        {"a\xa0"
         "b",
         "c",
         "a\xa0"
         "bc"},
        {"x", QString::fromUtf8("\u00a0"), "x\xa0"},
        {"eins\nzwei\rdrei", {}, "eins\nzwei\rdrei"}, // line ends as a data file brought them
        {"\t\x81\x8d\x8f\x90\x9d", {}, "\t\x81\x8d\x8f\x90\x9d"},
    };
    QWidget* other = addField({6000, 720, 8000, 1320}, nullptr);
    std::int16_t top = 720;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        QWidget* field = addField({720, top, 5040, static_cast<std::int16_t>(top + 600)}, c.text);
        top = static_cast<std::int16_t>(top + 720);
        QTest::mouseClick(field, Qt::LeftButton);
        QPlainTextEdit* control = fieldEditControl();
        ASSERT_NE(control, nullptr);
        control->moveCursor(QTextCursor::End);
        typeKeyByKey(control, c.typed);
        QTest::mouseClick(other, Qt::LeftButton);
        QApplication::processEvents(); // the repaint shows the field windows again
        EXPECT_STREQ(textOf(field), c.stored);
    }
}

TEST_F(FieldWindows, ARightClickOpensNoMenuAndLeavesNoFieldHidden) {
    QWidget* first = addField({1440, 1440, 5760, 2160}, "A");
    QWidget* second = addField({1440, 4320, 5760, 5040}, "B");
    Field* record = static_cast<TextFieldWindow*>(first)->field();
    // The release comes to the window under the button, or (once moving
    // captures the mouse) to another one.
    for (bool releasedElsewhere : {false, true}) {
        SCOPED_TRACE(releasedElsewhere);
        QTest::mouseClick(first, Qt::LeftButton);
        QApplication::processEvents();
        QPlainTextEdit* control = fieldEditControl();
        ASSERT_NE(control, nullptr);
        // A menu would run its own loop: note it and close it.
        bool menuShown = false;
        QTimer::singleShot(0, [&menuShown] {
            if (QWidget* popup = QApplication::activePopupWidget()) {
                menuShown = true;
                popup->close();
            }
        });
        QTest::mousePress(control->viewport(), Qt::RightButton, {}, QPoint(5, 5));
        // The window system asks for a context menu after the press.
        QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(5, 5),
                               control->viewport()->mapToGlobal(QPoint(5, 5)));
        QCoreApplication::sendEvent(control->viewport(), &menu);
        EXPECT_NE(record->flags & CoreField::dragging, 0);
        if (releasedElsewhere) {
            QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5),
                                QPointF(5, 5), Qt::RightButton, Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(window->pageArea(), &release);
        } else {
            QTest::mouseRelease(control->viewport(), Qt::RightButton, {}, QPoint(5, 5));
        }
        QApplication::processEvents();
        EXPECT_FALSE(menuShown);
        EXPECT_EQ(record->flags & CoreField::dragging, 0);

        QTest::mouseClick(second, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_TRUE(first->isVisible());
        EXPECT_STREQ(textOf(first), "A");
    }
}
