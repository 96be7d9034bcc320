// Dialogs built from templates: fonts, frames and places, mnemonics and tab
// order, default button, Esc and closing as command 2, sorted lists.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "dialog_builder.h"

namespace {

platform::DialogTemplate parsed(const char* text) {
    const platform::DialogParse parse = platform::parseDialogResource(text);
    EXPECT_TRUE(parse.ok()) << parse.errorLine << ": " << parse.error;
    return parse.ok() ? parse.resource.dialogs.front() : platform::DialogTemplate{};
}

// Labels before their controls, a static without mnemonic in between,
// a frame, and the two buttons 1 and 2.
const char* const kSample = "DIALOG\tSample\t10\t20\t200\t100\n"
                            "STYLE\tCAPTION SYSMENU MODALFRAME\n"
                            "CAPTION\tBeispiel\n"
                            "FONT\t8\tHelv\n"
                            "\tLTEXT\t-1\t5\t5\t40\t8\t&Name\n"
                            "\tLTEXT\t5\t5\t15\t40\t8\tohne\n"
                            "\tEDIT\t10\t50\t5\t80\t12\n"
                            "\tLTEXT\t-1\t5\t25\t40\t8\t&Liste\n"
                            "\tLISTBOX SORT\t11\t50\t25\t80\t40\n"
                            "\tCHECKBOX\t12\t5\t70\t80\t12\t&Pr\xfc"
                            "fen\n"
                            "\tDROPDOWN SORT\t13\t140\t5\t50\t60\tA4\n"
                            "\tDROPDOWNLIST\t14\t140\t25\t50\t60\n"
                            "\tDEFPUSHBUTTON\t1\t100\t80\t40\t14\tOK\n"
                            "\tPUSHBUTTON\t2\t150\t80\t40\t14\tAbbruch\n"
                            "\tBLACKFRAME\t-1\t45\t0\t90\t70\n"
                            "END\n";

struct Built {
    explicit Built(const char* text = kSample, QWidget* owner = nullptr)
        : dialog(owner), controls(new platform::DialogControls(parsed(text), &dialog)),
          commands(controls, &platform::DialogControls::command) {}
    QDialog dialog;
    platform::DialogControls* controls;
    QSignalSpy commands;

    int lastCommand() const { return commands.isEmpty() ? 0 : commands.last().at(0).toInt(); }
    void showActive() {
        dialog.show();
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    }
};

} // namespace

TEST(DialogFont, TheFacesOfThePlatformOnThisDesktop) {
    platform::DialogTemplate t;
    EXPECT_EQ(platform::dialogFont(t), QApplication::font()); // no font of its own
    t.fontFace = "Helv";
    t.fontPoints = 8;
    EXPECT_EQ(platform::dialogFont(t).family(), "Liberation Sans");
    EXPECT_EQ(platform::dialogFont(t).pointSize(), 8);
    t.fontFace = "SYSTEM";
    t.fontPoints = 10;
    EXPECT_EQ(platform::dialogFont(t).family(), QApplication::font().family());
    EXPECT_EQ(platform::dialogFont(t).pointSize(), 10);
    t.fontFace = "Liberation Serif";
    t.fontPoints = 12;
    EXPECT_EQ(platform::dialogFont(t).family(), "Liberation Serif");
    EXPECT_EQ(platform::dialogFont(t).pointSize(), 12);
    // The base units are the font's average character width and its height.
    const QFontMetrics metrics(platform::dialogFont(t));
    EXPECT_EQ(platform::dialogBaseUnits(platform::dialogFont(t)).averageWidth,
              metrics.averageCharWidth());
    EXPECT_EQ(platform::dialogBaseUnits(platform::dialogFont(t)).height, metrics.height());
}

TEST(DialogBuilder, AWindowGetsFrameCaptionFixedSizeAndItsPlace) {
    QWidget owner;
    owner.move(100, 50);
    Built built(kSample, &owner);
    const Qt::WindowFlags flags = built.dialog.windowFlags();
    EXPECT_TRUE(flags & Qt::WindowTitleHint);
    EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(flags & Qt::MSWindowsFixedSizeDialogHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(built.dialog.windowTitle(), "Beispiel");
    EXPECT_EQ(built.dialog.font().family(), "Liberation Sans");
    const platform::DialogBaseUnits units = built.controls->baseUnits();
    EXPECT_EQ(built.dialog.size(), QSize(200 * units.averageWidth / 4, 100 * units.height / 8));
    EXPECT_EQ(built.dialog.minimumSize(), built.dialog.maximumSize());
    EXPECT_EQ(built.dialog.pos(), owner.mapToGlobal(QPoint(0, 0)) +
                                      QPoint(10 * units.averageWidth / 4, 20 * units.height / 8));

    // Inside another widget the template only fills it.
    QWidget host;
    auto* part = new QWidget(&host);
    new platform::DialogControls(parsed("DIALOG\tpart\t10\t10\t40\t16\nSTYLE\tCAPTION\nEND\n"),
                                 part);
    EXPECT_FALSE(part->isWindow());
    EXPECT_EQ(part->pos(), QPoint(0, 0));
}

TEST(DialogBuilder, DropDownsAreAsHighAsTheirBoxAndDropTheRest) {
    Built built;
    auto* sizes = built.controls->control<QComboBox>(13);
    ASSERT_NE(sizes, nullptr);
    EXPECT_TRUE(sizes->isEditable());
    EXPECT_EQ(sizes->currentText(), "A4");
    const QRect declared = built.controls->pixelRect({140, 5, 50, 60});
    EXPECT_EQ(sizes->geometry(),
              QRect(declared.topLeft(), QSize(declared.width(), sizes->sizeHint().height())));
    const int lines = (declared.height() - sizes->height()) / QFontMetrics(sizes->font()).height();
    EXPECT_EQ(sizes->maxVisibleItems(), std::max(1, lines));
    EXPECT_FALSE(built.controls->control<QComboBox>(14)->isEditable());
}

TEST(DialogBuilder, MnemonicsOfStaticsLeadToTheNextTabStop) {
    Built built;
    const QList<QLabel*> labels = built.dialog.findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 3);
    EXPECT_EQ(labels[0]->buddy(), built.controls->control(10)); // past the static "ohne"
    EXPECT_EQ(labels[1]->buddy(), nullptr);
    EXPECT_EQ(labels[2]->buddy(), built.controls->control(11));

    built.showActive();
    QTest::keyClick(&built.dialog, Qt::Key_L, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), built.controls->control(11));
    QTest::keyClick(&built.dialog, Qt::Key_N, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), built.controls->control(10));
}

TEST(DialogBuilder, TabGoesThroughTheControlsInTemplateOrder) {
    Built built;
    built.showActive();
    built.controls->control(10)->setFocus();
    std::vector<QWidget*> order;
    for (int i = 0; i < 7; ++i) {
        order.push_back(QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    const std::vector<QWidget*> expected = {
        built.controls->control(10), built.controls->control(11), built.controls->control(12),
        built.controls->control(13), built.controls->control(14), built.controls->control(1),
        built.controls->control(2)};
    ASSERT_EQ(order.size(), expected.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        SCOPED_TRACE(i);
        // An editable drop-down has the focus in its edit part.
        QWidget* at = order[i];
        if (at != nullptr && at->parentWidget() == expected[i])
            at = expected[i];
        EXPECT_EQ(at, expected[i]);
    }
}

TEST(DialogBuilder, ButtonsEnterEscAndClosingAreCommands) {
    Built built;
    built.showActive();
    auto* ok = built.controls->control<QPushButton>(1);
    EXPECT_TRUE(ok->isDefault());
    EXPECT_FALSE(built.controls->control<QPushButton>(2)->isDefault());

    built.controls->control<QCheckBox>(12)->click();
    EXPECT_EQ(built.lastCommand(), 12);
    EXPECT_TRUE(built.controls->control<QCheckBox>(12)->isChecked());

    // Enter in the edit field presses the default button.
    built.controls->control(10)->setFocus();
    QTest::keyClick(built.controls->control(10), Qt::Key_Return);
    EXPECT_EQ(built.lastCommand(), 1);

    // Esc and closing are command 2; the dialog stays until its owner ends it.
    const qsizetype before = built.commands.size();
    QTest::keyClick(built.controls->control(10), Qt::Key_Escape);
    EXPECT_EQ(built.lastCommand(), 2);
    EXPECT_FALSE(built.dialog.close());
    EXPECT_EQ(built.lastCommand(), 2);
    EXPECT_EQ(built.commands.size(), before + 2);
    EXPECT_TRUE(built.dialog.isVisible());

    // Without its close button the window ignores closing.
    built.dialog.setWindowFlag(Qt::WindowCloseButtonHint, false);
    built.dialog.show();
    EXPECT_FALSE(built.dialog.close());
    EXPECT_EQ(built.commands.size(), before + 2);
    EXPECT_TRUE(built.dialog.isVisible());
}

TEST(DialogBuilder, WithoutAControl2EscIsTheDialogsOwn) {
    Built built("DIALOG\tx\t0\t0\t50\t20\n\tDEFPUSHBUTTON\t1\t5\t5\t40\t14\tOK\nEND\n");
    built.showActive();
    QTest::keyClick(&built.dialog, Qt::Key_Escape);
    EXPECT_TRUE(built.commands.isEmpty());
    EXPECT_FALSE(built.dialog.isVisible());
    EXPECT_EQ(built.dialog.result(), QDialog::Rejected);
}

TEST(DialogBuilder, TheFrameLetsClicksThroughToTheControlsInside) {
    Built built;
    const QPoint inEdit = built.controls->control(10)->geometry().center();
    EXPECT_EQ(built.dialog.childAt(inEdit), built.controls->control(10));
}

TEST(DialogBuilder, SortedListsTakeNewEntriesInOrder) {
    Built built;
    EXPECT_EQ(built.controls->addString(11, "DINA5"), 0);
    EXPECT_EQ(built.controls->addString(11, "Brief"), 0);
    EXPECT_EQ(built.controls->addString(11, "dina4"), 1); // regardless of case
    EXPECT_EQ(built.controls->addString(11, "Zoll \xe4"), 3);
    EXPECT_EQ(built.controls->control<QListWidget>(11)->item(3)->text(), "Zoll \u00e4");

    EXPECT_EQ(built.controls->addString(13, "Legal"), 0);
    EXPECT_EQ(built.controls->addString(13, "A5"), 0);
    EXPECT_EQ(built.controls->control<QComboBox>(13)->itemText(1), "Legal");

    // Not sorted: at the end.
    EXPECT_EQ(built.controls->addString(14, "zoll"), 0);
    EXPECT_EQ(built.controls->addString(14, "cm"), 1);

    EXPECT_EQ(built.controls->addString(10, "kein Liste"), -1);
    EXPECT_EQ(built.controls->addString(99, "kein Control"), -1);
}

TEST(DialogControls, WhatTheUserDoesIsNotifiedAndWhatTheProgramDoesIsNot) {
    Built built;
    built.showActive();
    platform::DialogControls& controls = *built.controls;
    QSignalSpy notes(&controls, &platform::DialogControls::notification);
    const auto codes = [&notes] {
        std::vector<std::pair<int, int>> result;
        for (const QList<QVariant>& note : notes)
            result.emplace_back(note.at(0).toInt(), note.at(1).toInt());
        notes.clear();
        return result;
    };
    using Notes = std::vector<std::pair<int, int>>;

    // The program's list and edit messages.
    EXPECT_EQ(controls.addString(11, "Zeta"), 0);
    EXPECT_EQ(controls.addString(11, "alpha"), 0);
    EXPECT_EQ(controls.insertString(11, 1, "mitte"), 1);
    EXPECT_EQ(controls.insertString(11, 9, "zu weit"), -1);
    EXPECT_EQ(controls.setCurSel(11, 2), 2);
    EXPECT_EQ(controls.curSel(11), 2);
    EXPECT_EQ(controls.itemText(11, 2), "Zeta");
    EXPECT_EQ(controls.findStringExact(11, "ZETA"), 2);
    EXPECT_EQ(controls.findStringExact(11, "Zet"), -1);
    EXPECT_EQ(controls.deleteString(11, 0), 2);
    EXPECT_EQ(controls.count(11), 2);
    EXPECT_EQ(controls.addString(14, "cm"), 0); // an empty drop-down selects nothing
    EXPECT_EQ(controls.curSel(14), -1);
    controls.addString(13, "A5");
    controls.addString(13, "A4");
    EXPECT_EQ(controls.setCurSel(13, 1), 1);
    EXPECT_EQ(controls.text(13), "A5"); // the edit part shows the entry
    controls.setText(13, "Frei");
    EXPECT_EQ(controls.text(13), "Frei");
    EXPECT_EQ(controls.setCurSel(13, -1), -1);
    EXPECT_EQ(controls.text(13), "");
    controls.setText(10, "Gr\xf6\xdf"
                         "e");
    EXPECT_EQ(controls.text(10), "Gr\xf6\xdf"
                                 "e");
    controls.setCurSel(11, -1);
    EXPECT_EQ(controls.curSel(11), -1);
    EXPECT_EQ(codes(), Notes{});

    // The user's.
    // The edit field has the focus first, as the dialog's first tab stop.
    auto* edit = controls.control<QLineEdit>(10);
    ASSERT_TRUE(edit->hasFocus());
    QTest::keyClicks(edit, "x");
    QTest::keyClick(edit, Qt::Key_Tab); // to the list
    QTest::mouseClick(edit, Qt::LeftButton);
    EXPECT_EQ(codes(), (Notes{{10, platform::EN_CHANGE},
                              {10, platform::EN_KILLFOCUS},
                              {10, platform::EN_SETFOCUS}}));
    edit->setText(QString::fromUtf8("Ж"));
    EXPECT_FALSE(controls.text(10)); // no Windows-1252 text
    auto* list = controls.control<QListWidget>(11);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(1)).center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {},
                       list->visualItemRect(list->item(1)).center());
    EXPECT_EQ(codes(), (Notes{{10, platform::EN_KILLFOCUS},
                              {11, platform::LBN_SELCHANGE},
                              {11, platform::LBN_DBLCLK}}));
    auto* sizes = controls.control<QComboBox>(13);
    QTest::keyClicks(sizes->lineEdit(), "Brief");
    EXPECT_EQ(codes().front(), (std::pair<int, int>{13, platform::CBN_EDITCHANGE}));
    auto* units = controls.control<QComboBox>(14);
    controls.addString(14, "zoll");
    units->setFocus();
    QTest::keyClick(units, Qt::Key_Down);
    EXPECT_EQ(codes(), (Notes{{14, platform::CBN_SELCHANGE}}));
    EXPECT_EQ(controls.curSel(14), 0);
}
