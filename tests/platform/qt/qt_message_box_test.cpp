// The real boxes, driven from a timer while they run their own loop: the
// box found must carry the requested caption, icon and buttons, be modal for
// the application and own no parent.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include "qt_message_box.h"

using namespace platform;

namespace {

// The initial values are the opposite of what the tests expect, such as hasParent = true and
// NonModal, so a box that was never inspected cannot pass those checks.
struct SeenBox {
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    Qt::WindowModality modality = Qt::NonModal;
    bool hasParent = true;
    QStringList buttonTexts;
    Qt::TextFormat shownFormat = Qt::AutoText; // how the box's label reads its text
    QString shownTitle;                        // what the title bar shows
};

// Answers the next box with `press` and reports what it looked like.
void answerNextBox(SeenBox& seen, QMessageBox::StandardButton press) {
    // `seen` is filled by reference while showMessageBox blocks, so it has to outlive that call.
    // Queue this before showing the box.
    QTimer::singleShot(0, [&seen, press] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        seen.title = box->windowTitle();
        // The native window's title is read besides windowTitle(), because Qt processes the
        // caption before it reaches the title bar.
        seen.shownTitle = box->windowHandle() ? box->windowHandle()->title() : QString();
        seen.text = box->text();
        seen.icon = box->icon();
        seen.buttons = box->standardButtons();
        seen.modality = box->windowModality();
        seen.hasParent = box->parentWidget() != nullptr;
        // This is the name Qt gives the text label of its message box. If it is not found,
        // shownFormat stays AutoText and the plain text check fails.
        if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
            seen.shownFormat = label->textFormat();
        for (auto* b : box->buttons())
            seen.buttonTexts << b->text().remove('&');
        // The click comes last because it ends the box; everything has to be copied before it.
        box->button(press)->click();
    });
}

class QtBoxes : public ::testing::Test {
protected:
    QtMessageSeam seam;
};

} // namespace

TEST_F(QtBoxes, WarningWithEmptyCaption) {
    SeenBox seen;
    answerNextBox(seen, QMessageBox::Ok);
    MessageBoxRequest request{"Kann Datei 'a.dat' nicht \xf6"
                              "ffnen",
                              "", BoxIcon::Exclamation, BoxButtons::Ok, FocusAfterBox::LeaveAlone};
    EXPECT_EQ(seam.showMessageBox(request), IDOK);
    EXPECT_EQ(seen.title.trimmed(), QString()); // and not the application's name
    EXPECT_EQ(seen.text, QString::fromUtf8("Kann Datei 'a.dat' nicht \u00f6ffnen"));
    EXPECT_EQ(seen.icon, QMessageBox::Warning);
    EXPECT_EQ(seen.buttons, QMessageBox::Ok);
    EXPECT_EQ(seen.modality, Qt::ApplicationModal);
    EXPECT_FALSE(seen.hasParent);
}

TEST_F(QtBoxes, TextsShowAsTheyAreEvenWhenTheyLookLikeMarkup) {
    for (const char* name : {"a<b>c.dat", "<i>x</i>.dat", "&amp;.dat"}) {
        SCOPED_TRACE(name);
        SeenBox seen;
        answerNextBox(seen, QMessageBox::Ok);
        // Joining the pieces at run time keeps the "f" out of the \xf6 escape, for which it would
        // count as another hex digit.
        const std::string text = std::string("Kann Datei '") + name + "' nicht \xf6" + "ffnen";
        seam.showMessageBox(
            {text, "", BoxIcon::Exclamation, BoxButtons::Ok, FocusAfterBox::LeaveAlone});
        EXPECT_EQ(seen.text.toStdString(),
                  std::string("Kann Datei '") + name + "' nicht \xc3\xb6" + "ffnen");
        // text() returns the string unchanged even when the label renders it as markup, so the
        // format has to be checked separately.
        EXPECT_EQ(seen.shownFormat, Qt::PlainText);
    }
}

TEST_F(QtBoxes, CaptionsShowAsTheyAre) {
    SeenBox seen;
    answerNextBox(seen, QMessageBox::Ok);
    seam.showMessageBox({"x", "a[*]b.dat", BoxIcon::None, BoxButtons::Ok, {}});
    // Qt takes "[*]" in a window title as the place of its "modified" mark and drops it.
    // windowTitle() would hide that, so the title actually shown is compared.
    EXPECT_EQ(seen.shownTitle, "a[*]b.dat");
}

TEST_F(QtBoxes, AnswersAndGermanButtons) {
    struct Case {
        BoxButtons buttons;
        QMessageBox::StandardButton press;
        int answer;
        QString germanText;
    } cases[] = {
        {BoxButtons::YesNo, QMessageBox::Yes, IDYES, "Ja"},
        {BoxButtons::YesNo, QMessageBox::No, IDNO, "Nein"},
        {BoxButtons::RetryCancel, QMessageBox::Retry, IDRETRY, "Wiederholen"},
        {BoxButtons::RetryCancel, QMessageBox::Cancel, IDCANCEL, "Abbrechen"},
        {BoxButtons::OkCancel, QMessageBox::Ok, IDOK, "OK"},
        {BoxButtons::OkCancel, QMessageBox::Cancel, IDCANCEL, "Abbrechen"},
    };
    for (const auto& c : cases) {
        SeenBox seen;
        answerNextBox(seen, c.press);
        EXPECT_EQ(seam.showMessageBox({"?", "Frage", BoxIcon::Question, c.buttons, {}}), c.answer);
        EXPECT_EQ(seen.title, "Frage");
        // Each box has two buttons, so the expected wording only has to be among them.
        EXPECT_TRUE(seen.buttonTexts.contains(c.germanText))
            << seen.buttonTexts.join(",").toStdString();
    }
}

TEST_F(QtBoxes, FocusComesBackOnlyWhenAsked) {
    for (auto focus : {FocusAfterBox::Restore, FocusAfterBox::LeaveAlone}) {
        QWidget window;
        auto* first = new QLineEdit(&window);
        auto* second = new QLineEdit(&window);
        window.show();
        QApplication::setActiveWindow(&window);
        first->setFocus();
        // If the focus did not start on `first`, neither outcome below would prove anything.
        ASSERT_EQ(QApplication::focusWidget(), first);
        SeenBox seen;
        // This runs inside the box's loop: it moves the focus first and only then queues the
        // answer, so the move happens before the box closes.
        QTimer::singleShot(0, [&] {
            second->setFocus(); // something moves the focus while the box is up
            answerNextBox(seen, QMessageBox::Cancel);
        });
        seam.showMessageBox({"x", "", BoxIcon::None, BoxButtons::RetryCancel, focus});
        // The window's own focus child is compared, which does not depend on the window being
        // active again after the box.
        EXPECT_EQ(window.focusWidget(), focus == FocusAfterBox::Restore ? first : second);
    }
}

TEST_F(QtBoxes, AWindowDestroyedMeanwhileIsNotTouched) {
    // The window is on the heap so that the timer can delete it, and the edit with it, while the
    // box is up.
    auto* window = new QWidget;
    auto* edit = new QLineEdit(window);
    window->show();
    QApplication::setActiveWindow(window);
    edit->setFocus();
    SeenBox seen;
    QTimer::singleShot(0, [&] {
        delete window;
        answerNextBox(seen, QMessageBox::Ok);
    });
    // Restore asks for the focus to go back to an edit that no longer exists; the call must still
    // return the answer.
    EXPECT_EQ(seam.showMessageBox({"x", "", BoxIcon::None, BoxButtons::Ok, FocusAfterBox::Restore}),
              IDOK);
}
