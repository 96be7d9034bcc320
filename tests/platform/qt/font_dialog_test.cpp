// The font dialog: what it offers (scalable fonts, the styles a family has,
// sizes, the sixteen colours), the font description a choice becomes, byte
// for byte, and the real dialog driven from the keyboard.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "dialog_seam.h"
#include "font_choice.h"
#include "qt_dialog_seam.h"
#include "qt_font_dialog.h"

using namespace platform;

namespace {

// The 50 bytes of a font description from its parts, little-endian.
std::array<std::uint8_t, logFontBytes> logFontBytesOf(std::int16_t height, std::int16_t weight,
                                                      std::array<std::uint8_t, 8> bytes,
                                                      const char* face) {
    // The braces zero the array, so the face field is padded without further writing. Words fill
    // bytes 0 to 9, the eight single bytes 10 to 17, and the face starts at 18.
    std::array<std::uint8_t, logFontBytes> out{};
    const std::int16_t words[5] = {height, 0, 0, 0, weight};
    for (int i = 0; i < 5; ++i) {
        out[2 * i] = static_cast<std::uint8_t>(words[i] & 0xFF);
        // Masking after the shift keeps negative heights right: -16 is 0xFFF0 and is stored as F0
        // FF, while 700 is 0x02BC and is stored as BC 02.
        out[2 * i + 1] = static_cast<std::uint8_t>((words[i] >> 8) & 0xFF);
    }
    std::copy(bytes.begin(), bytes.end(), out.begin() + 10);
    // The loop stops before the terminator, which the zeroed array supplies, so a face may have at
    // most 31 characters.
    for (int i = 0; face[i]; ++i)
        out[18 + i] = static_cast<std::uint8_t>(face[i]);
    return out;
}

// Call this before running the dialog: the timer fires once an event loop turns, and that is the
// dialog's own loop while the test waits in the call. `drive` is copied, but whatever it captures
// by reference must live until the dialog closes, and `drive` has to close it or the call does not
// return.
void onNextFontDialog(std::function<void(FontDialog&)> drive) {
    QTimer::singleShot(0, [drive] {
        auto* dialog = dynamic_cast<FontDialog*>(QApplication::activeModalWidget());
        // A failed ASSERT leaves just this lambda, so `drive` is not run on a null dialog.
        ASSERT_NE(dialog, nullptr);
        // Keyboard focus and access keys work only in the active window, and the tests rely on
        // both.
        QApplication::setActiveWindow(dialog);
        drive(*dialog);
    });
}

// An empty name takes the first child of the type, whatever it is called. ASSERT cannot be used in
// a function that returns a value, so a missing child is recorded as a failure and null is
// returned.
template <class T> T* part(QWidget& dialog, const char* name) {
    auto* widget = *name ? dialog.findChild<T*>(QString::fromLatin1(name)) : dialog.findChild<T*>();
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

// With nothing selected this gives an empty string, so a comparison fails with a message instead
// of dereferencing null.
QString currentText(QListWidget* list) {
    return list->currentItem() ? list->currentItem()->text() : QString();
}

// Arial 12 point, regular, blue, on a screen of 96 pixels per inch.
ChooseFontRecord arialRecord(QWidget* owner) {
    ChooseFontRecord record;
    record.owner = owner;
    record.device = {96, 96};
    record.logFont.setFaceName("Arial");
    // 12 points x 96 / 72 = 16 pixels; the minus sign marks a character height rather than a cell
    // height.
    record.logFont.lfHeight = -16;
    record.logFont.lfWeight = 400;
    record.color = rgb(0, 0, 255);
    record.flags = CF_SCREENFONTS | CF_SHOWHELP | CF_INITTOLOGFONTSTRUCT | CF_EFFECTS | CF_TTONLY;
    return record;
}

} // namespace

TEST(FontChoice, ScalableFamiliesOnceEachSortedAndNameable) {
    const QStringList families = scalableFamilies();
    EXPECT_TRUE(families.contains("Liberation Sans"));
    EXPECT_TRUE(families.contains("Liberation Serif"));
    EXPECT_TRUE(families.contains("Liberation Mono"));
    for (const QString& family : families) {
        EXPECT_FALSE(family.contains('[')) << family.toStdString(); // no foundry
        EXPECT_EQ(families.count(family), 1) << family.toStdString();
        // The face field holds 32 bytes including the terminator, so a longer family name could
        // not be stored in a description.
        EXPECT_LE(family.toLatin1().size(), 31);
    }
    QStringList sorted = families;
    std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    EXPECT_EQ(families, sorted);
}

TEST(FontChoice, StylesAndPitchAndFamilyAsTheFontSays) {
    using S = FontStyle;
    // Comparing vectors checks the order as well. The keyboard test depends on it: the End key
    // must land on bold italic.
    EXPECT_EQ(fontStylesOf("Liberation Sans"),
              (std::vector<S>{S::Regular, S::Italic, S::Bold, S::BoldItalic}));
    EXPECT_EQ(fontStyleName(S::BoldItalic), "Fett Kursiv");
    EXPECT_EQ(fontStyleName(S::Regular), "Standard");
    // Liberation fonts stand in for Arial (0x22), Times New Roman (0x12)
    // and Courier New (0x31) and say so in their PANOSE numbers.
    EXPECT_EQ(pitchAndFamilyOf("Liberation Sans"), 0x22);
    EXPECT_EQ(pitchAndFamilyOf("Liberation Serif"), 0x12);
    EXPECT_EQ(pitchAndFamilyOf("Liberation Mono"), 0x31);
}

TEST(FontChoice, SizesBetweenPointsAndPixelsRoundAsMulDiv) {
    struct Case {
        int points, dpi, height;
    } cases[] = {{12, 96, -16},  {11, 96, -15}, {9, 96, -12}, {8, 96, -11},
                 {12, 120, -20}, {10, 72, -10}, {72, 96, -96}};
    // Each pair is checked both ways. 11 points at 96 per inch are 14.67 pixels, rounded to 15,
    // and 15 pixels are 11.25 points, rounded back to 11. Truncating would give 14 and then 10.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.points) + " pt at " + std::to_string(c.dpi));
        EXPECT_EQ(heightOfPoints(c.points, c.dpi), c.height);
        EXPECT_EQ(pointsOfHeight(c.height, c.dpi), c.points);
    }
    EXPECT_EQ(maxFontPoints(96), 341); // 341 x 96 still fits 16 bits
    EXPECT_EQ(standardFontSizes(341).front(), 8);
    EXPECT_EQ(standardFontSizes(341).back(), 72);
    // The list is cut at the given maximum: a limit of 341 leaves the usual end of 72, a limit of
    // 20 ends it at 20.
    EXPECT_EQ(standardFontSizes(20).back(), 20);
}

TEST(FontChoice, AChoiceBecomesTheDescriptionTheDialogGave) {
    FontChoice choice;
    choice.face = "Liberation Sans";
    choice.style = FontStyle::BoldItalic;
    choice.points = 12;
    choice.underline = true;
    choice.pitchAndFamily = 0x22;
    EXPECT_EQ(logFontToBytes(logFontOf(choice, 96)),
              logFontBytesOf(-16, 700, {1, 1, 0, 0, 3, 2, 1, 0x22}, "Liberation Sans"));
    // The same choice is reused with underline off and strike-out on, so each effect is seen to
    // set its own byte: the second for underline, the third for strike-out.
    choice.style = FontStyle::Regular;
    choice.underline = false;
    choice.strikeOut = true;
    EXPECT_EQ(logFontToBytes(logFontOf(choice, 96)),
              logFontBytesOf(-16, 400, {0, 0, 1, 0, 3, 2, 1, 0x22}, "Liberation Sans"));
}

TEST(FontDialogs, StartsFromTheFontAndColourAndGivesTheChoice) {
    QWidget owner;
    ChooseFontRecord record = arialRecord(&owner);
    std::vector<QWidget*> helpFor;
    // The handler refers to the local `helpFor`, so the previous one has to be put back before
    // this test returns.
    const DialogHelpHandler previous =
        installDialogHelpHandler([&](QWidget* asked) { helpFor.push_back(asked); });
    onNextFontDialog([&](FontDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Schriftart");
        auto* families = part<QListWidget>(dialog, "familyList");
        auto* styles = part<QListWidget>(dialog, "styleList");
        auto* size = part<QLineEdit>(dialog, "sizeEdit");
        auto* colors = part<QComboBox>(dialog, "colorBox");
        // Arial is not installed: it is listed as it is, its twin draws it.
        EXPECT_EQ(currentText(families), "Arial");
        EXPECT_EQ(currentText(styles), "Standard");
        EXPECT_EQ(size->text(), "12");
        EXPECT_EQ(currentText(part<QListWidget>(dialog, "sizeList")), "12");
        EXPECT_EQ(colors->currentText(), "Blau");
        // Blue is one of the sixteen, so the box has no additional entry for a custom colour.
        EXPECT_EQ(colors->count(), 16);
        EXPECT_EQ(colors->itemText(1), "Dunkelrot");
        EXPECT_EQ(colors->itemText(15), QString::fromUtf8("Weiß"));
        EXPECT_EQ(part<QLabel>(dialog, "sample")->text(), "AaBbYyZz");
        part<QPushButton>(dialog, "helpButton")->click();

        // By keyboard: the family by its name, the style, the size, the
        // effects and the colour.
        QTest::keyClick(&dialog, Qt::Key_A, Qt::AltModifier);
        EXPECT_EQ(QApplication::focusWidget(), families);
        // The list searches as the letters arrive. "Liberation S" still fits Liberation Sans too;
        // the next letter, "e", decides.
        QTest::keyClicks(families, "Liberation Serif");
        EXPECT_EQ(currentText(families), "Liberation Serif");
        QTest::keyClick(&dialog, Qt::Key_S, Qt::AltModifier);
        EXPECT_EQ(QApplication::focusWidget(), styles);
        QTest::keyClick(styles, Qt::Key_End);
        EXPECT_EQ(currentText(styles), "Fett Kursiv");
        QTest::keyClick(&dialog, Qt::Key_G, Qt::AltModifier);
        EXPECT_EQ(QApplication::focusWidget(), size);
        // Without the selection the digits would be added to the "12" already there.
        size->selectAll();
        QTest::keyClicks(size, "14");
        QTest::keyClick(&dialog, Qt::Key_U, Qt::AltModifier);
        auto* underline = part<QCheckBox>(dialog, "underlineBox");
        // Waits at most 50 x 20 ms, one second, so a box that is never checked fails the test
        // instead of hanging it.
        for (int wait = 0; wait < 50 && !underline->isChecked(); ++wait)
            QTest::qWait(20); // an access key clicks the box as an animation
        EXPECT_TRUE(underline->isChecked());
        QTest::keyClick(&dialog, Qt::Key_F, Qt::AltModifier);
        EXPECT_EQ(QApplication::focusWidget(), colors);
        QTest::keyClick(colors, Qt::Key_Home);
        EXPECT_EQ(colors->currentText(), "Schwarz");
        // One step below the first entry is "Dunkelrot", which is the rgb(128, 0, 0) expected in
        // the record at the end.
        QTest::keyClick(colors, Qt::Key_Down);
        EXPECT_EQ(part<QLabel>(dialog, "sample")->font().family(), "Liberation Serif");
        // Return goes to whichever widget has the focus, as a real key press would, and must still
        // accept the dialog.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    EXPECT_EQ(runFontDialog(record), 1);
    // The handler is called once and is given the record's owner, not the dialog.
    EXPECT_EQ(helpFor, std::vector<QWidget*>{&owner});
    installDialogHelpHandler(previous);
    // 14 points at 96 pixels per inch are 18.67 pixels: 19.
    EXPECT_EQ(logFontToBytes(record.logFont),
              logFontBytesOf(-19, 700, {1, 1, 0, 0, 3, 2, 1, 0x12}, "Liberation Serif"));
    EXPECT_EQ(record.color, rgb(128, 0, 0));
}

TEST(FontDialogs, CancelKeepsFontAndColour) {
    QWidget owner;
    ChooseFontRecord record = arialRecord(&owner);
    record.color = rgb(0, 200, 0); // not one of the sixteen
    const ChooseFontRecord before = record;
    onNextFontDialog([&](FontDialog& dialog) {
        auto* colors = part<QComboBox>(dialog, "colorBox");
        EXPECT_EQ(colors->currentText(), "Benutzerdefiniert");
        // A change is made before cancelling, so the comparison below would notice if it reached
        // the record.
        part<QCheckBox>(dialog, "strikeOutBox")->click();
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    // This test goes through the seam instead of calling runFontDialog, which covers the seam's
    // own route to the dialog.
    QtDialogSeam seam;
    EXPECT_EQ(seam.chooseFont(record), 0);
    EXPECT_EQ(record.logFont, before.logFont);
    EXPECT_EQ(record.color, before.color);
}

TEST(FontDialogs, OkWithoutChangesKeepsTheFaceAndAColourOfItsOwn) {
    QWidget owner;
    ChooseFontRecord record = arialRecord(&owner);
    record.color = rgb(0, 200, 0);
    onNextFontDialog([&](FontDialog& dialog) {
        // The empty name finds the button box by its type alone.
        part<QDialogButtonBox>(dialog, "")->button(QDialogButtonBox::Ok)->click();
    });
    EXPECT_EQ(runFontDialog(record), 1);
    // The face stays "Arial"; the other members are those the dialog gives
    // every TrueType font, the family's taken from the font that draws it.
    EXPECT_EQ(logFontToBytes(record.logFont),
              logFontBytesOf(-16, 400, {0, 0, 0, 0, 3, 2, 1, 0x22}, "Arial"));
    // A colour outside the sixteen must survive OK, not be replaced by an entry of the list.
    EXPECT_EQ(record.color, rgb(0, 200, 0));
}
