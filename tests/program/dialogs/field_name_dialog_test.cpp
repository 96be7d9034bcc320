// The field-name dialog on the real widgets of its template: a name given,
// cleared, and names it refuses with the reason under the name; and the
// window's picture under a real screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "dialog_builder.h"
#include "field_name_dialog.h"
#include "field_name_store.h"
#include "fieldsto.h"
#include "fieldwin.h"
#include "formular.h"
#include "qt_text.h"

using namespace zorvan;

namespace {

// The button defaults to OK, so an entry such as {"12"} types the text and confirms it, while
// {"Name", kFieldNameCancel} types it and cancels.
struct Answer {
    QString typed;
    int button = kFieldNameOk;
};

// What the dialog showed: its caption and, after each OK that it refused,
// the reason under the name.
struct Seen {
    QString caption;
    // The name in the edit when the dialog opened, read before the first answer overwrites it.
    QString initial;
    // Grows with each refused answer and is not emptied by answer(), while caption and initial are
    // overwritten on each run.
    std::vector<QString> reasons;
};

// Types each answer into the open dialog and presses its button, one after
// the other while the dialog stays open.
void answer(std::vector<Answer> answers, Seen& seen) {
    // Must be queued before the dialog is called: the call blocks, and the timer fires from the
    // event loop that the open dialog runs. The answers are copied into the lambda, but seen is a
    // reference and has to outlive the dialog.
    QTimer::singleShot(0, [answers, &seen]() mutable {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto* controls = dialog->findChild<platform::DialogControls*>();
        ASSERT_NE(controls, nullptr);
        seen.caption = dialog->windowTitle();
        seen.initial = controls->control<QLineEdit>(kFieldNameEdit)->text();
        for (const Answer& a : answers) {
            controls->control<QLineEdit>(kFieldNameEdit)->setText(a.typed);
            controls->control<QPushButton>(a.button)->click();
            // A dialog that has closed took the answer, so the rest of the list is dropped and no
            // reason is recorded.
            if (!dialog->isVisible())
                return;
            seen.reasons.push_back(controls->control<QLabel>(kFieldNameProblem)->text());
        }
        // When the last answer was refused too, the dialog is still open; closing it lets the
        // blocked call return to the test.
        dialog->reject();
    });
}

class FieldNameDialog : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(fieldInitMem(), 0);
        ASSERT_EQ(textFieldInitMem(), 0);
        for (int i = 0; i < 2; ++i) {
            Field* field = mkField(textFieldType);
            platform::LogFont font;
            font.lfHeight = -10;
            font.setFaceName("Arial");
            // The two fields lie below each other: the first spans 1000 to 1300 vertically, the
            // second 1600 to 1900. Added in this order, they are the S1F1 and S1F2 that the tests
            // expect.
            textFieldBuild(field,
                           {1000, static_cast<std::int16_t>(1000 + 600 * i), 5000,
                            static_cast<std::int16_t>(1300 + 600 * i)},
                           font, 0);
            putField(theForm.store(0), nullptr, field, 1);
            fields.push_back(field);
        }
    }
    void TearDown() override {
        resetFieldStore(theForm.store(0));
        // Resetting the store has to drop the names of its fields as well, otherwise a name would
        // leak into the next test and clash there.
        EXPECT_EQ(namedFieldCount(), 0u);
    }
    std::vector<Field*> fields;
    QWidget owner;
};

TEST_F(FieldNameDialog, GivesChangesAndClearsTheName) {
    Seen seen;
    // The blanks around the name are trimmed, and the ß arrives in the store as the single
    // Windows-1252 byte DF.
    answer({{QString::fromUtf8("  Straße  ")}}, seen);
    EXPECT_EQ(fieldNameDialog(&owner, fields[1]), 1);
    EXPECT_EQ(seen.caption, QString("Feldname: S1F2"));
    EXPECT_EQ(seen.initial, QString());
    // The literal is split because a hex escape takes in each hex digit that follows: the e would
    // otherwise become part of it.
    EXPECT_EQ(fieldNameOf(fields[1]), "Stra\xDF"
                                      "e");

    answer({{QString::fromUtf8("Straße")}}, seen);
    EXPECT_EQ(fieldNameDialog(&owner, fields[1]), 0); // the same name: no change
    EXPECT_EQ(seen.initial, QString::fromUtf8("Straße"));

    // An empty text is a valid answer that removes the name, and it counts as a change.
    answer({{QString()}}, seen);
    EXPECT_EQ(fieldNameDialog(&owner, fields[1]), 1);
    EXPECT_EQ(fieldNameOf(fields[1]), "");

    answer({{"Name", kFieldNameCancel}}, seen);
    EXPECT_EQ(fieldNameDialog(&owner, fields[1]), 0);
    EXPECT_EQ(fieldNameOf(fields[1]), "");
}

TEST_F(FieldNameDialog, RefusedNamesKeepTheDialogOpenWithTheReason) {
    // Gives the other field the name that the first answer, NAME, runs into although the case
    // differs.
    setFieldNameOf(fields[0], "Name");
    Seen seen;
    // Six answers in one run of the dialog: a clash, two that look like field numbers, a character
    // outside Windows-1252, quotation marks, and a name that is accepted. That makes five reasons.
    answer({{"NAME"},
            {"S1F1"},
            {"12"},
            {QString::fromUtf8("Name → Vorname")},
            {"\"Name\""},
            {"Vorname"}},
           seen);
    EXPECT_EQ(fieldNameDialog(&owner, fields[1]), 1);
    ASSERT_EQ(seen.reasons.size(), 5u);
    EXPECT_EQ(seen.reasons[0], QString("Ein anderes Feld des Formulars hat diesen Namen schon."));
    EXPECT_TRUE(seen.reasons[1].startsWith("Der Name sieht aus wie eine Feldnummer"));
    EXPECT_TRUE(seen.reasons[2].startsWith("Der Name sieht aus wie eine Feldnummer"));
    EXPECT_TRUE(seen.reasons[3].contains("Windows-1252"));
    EXPECT_TRUE(
        seen.reasons[4].contains(QString::fromUtf8("Anführungszeichen"))); // and Windows-1252 too
    EXPECT_EQ(fieldNameOf(fields[1]), "Vorname");
    // Its own name again is no clash.
    answer({{"vorname"}}, seen);
    // A change of case alone still counts as a change, so the result is 1 here, not the 0 of an
    // identical name.
    EXPECT_EQ(fieldNameDialog(&owner, fields[1]), 1);
    EXPECT_EQ(fieldNameOf(fields[1]), "vorname");
}

TEST_F(FieldNameDialog, TheFieldWindowsTooltipShowsTheName) {
    QWidget* first = createFieldWindow(&owner, fields[0]);
    QWidget* second = createFieldWindow(&owner, fields[1]);
    // The name is set after both windows were created, so the tooltip has to follow later changes.
    setFieldNameOf(fields[1], "Stra\xDF"
                              "e");
    EXPECT_EQ(static_cast<TextFieldWindow*>(first)->toolTipText(), QString("S1F1"));
    EXPECT_EQ(static_cast<TextFieldWindow*>(second)->toolTipText(),
              QString::fromUtf8("S1F2 – Straße"));
    setFieldNameOf(fields[1], "");
    // Deleting a child widget takes it off its parent, so the owner does not delete it again. The
    // fields still exist at this point; TearDown resets their store afterwards.
    delete first;
    delete second;
}

} // namespace
