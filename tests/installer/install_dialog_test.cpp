// The installer's dialog template, built offscreen and checked control by
// control against its layout.
#include <QApplication>
#include <gtest/gtest.h>

#include "dialog_check.h"
#include "install_resource.h"

// Two layers are compared: the template's own fields, read directly, and then a real dialog built
// from it, which expectBuiltAsTable measures against the rows below.
TEST(InstallDialog, OneRowPerGroupThenTheProgramGroupAndTheButtons) {
    const platform::DialogTemplate* install = installDialog();
    ASSERT_NE(install, nullptr);
    EXPECT_EQ(install->windowClass, "installator");
    EXPECT_EQ(install->style, (platform::DialogStyle{true, true, true}));
    QDialog dialog;
    // A row gives id, class, text, x, y, width and height. The rows sit 18 units apart (labels at
    // 12, 30, 48, 66). Labels share the id -1, so they cannot be looked up by id. The right edge
    // is 288, as in 204 + 84 and 238 + 50, which leaves 8 of the 296 units as margin.
    expectBuiltAsTable(dialog, *install,
                       {
                           {-1, "LTEXT", "&Programmverzeichnis", 8, 12, 76, 8},
                           {10, "EDIT", "", 88, 10, 110, 12},
                           {11, "CHECKBOX", "Installieren", 204, 10, 84, 12},
                           {-1, "LTEXT", "&Bildverzeichnis", 8, 30, 76, 8},
                           {12, "EDIT", "", 88, 28, 110, 12},
                           {13, "CHECKBOX", "installieren", 204, 28, 84, 12},
                           {-1, "LTEXT", "&Formularverzeichnis", 8, 48, 76, 8},
                           {14, "EDIT", "", 88, 46, 110, 12},
                           {15, "CHECKBOX", "installieren", 204, 46, 84, 12},
                           {-1, "LTEXT", "&Datenverzeichnis", 8, 66, 76, 8},
                           {16, "EDIT", "", 88, 64, 110, 12},
                           {17, "CHECKBOX", "installieren", 204, 64, 84, 12},
                           {18, "CHECKBOX", "Programmgruppe &einrichten", 8, 86, 120, 12},
                           {1, "DEFPUSHBUTTON", "Start", 180, 106, 50, 14},
                           {2, "PUSHBUTTON", "Abbruch", 238, 106, 50, 14},
                       },
                       296, 128, "Liberation Sans", 8);
    EXPECT_EQ(dialog.windowTitle(), "Zorvan Installation");
    // Each label's mnemonic leads to its directory.
    const QList<QLabel*> labels = dialog.findChildren<QLabel*>();
    const QList<QLineEdit*> edits = dialog.findChildren<QLineEdit*>();
    // The counts are asserted before indexing. The pairing by i relies on findChildren() listing
    // children in the order in which they were added.
    ASSERT_EQ(labels.size(), 4);
    ASSERT_EQ(edits.size(), 4);
    for (qsizetype i = 0; i < 4; ++i)
        EXPECT_EQ(labels[i]->buddy(), edits[i]);
}
