// The form program's dialog templates, each built offscreen and checked
// control by control against its table: kind, text and place in pixels.
#include <QApplication>
#include <gtest/gtest.h>

#include "dialog_check.h"
#include "dialog_resource.h"

using namespace zorvan;

namespace {

// Looks a template up by name. A missing one is recorded as a failure and replaced by an empty
// template, so the caller goes on to failed comparisons instead of a null reference.
const platform::DialogTemplate& named(const char* name) {
    const platform::DialogTemplate* found = programDialog(name);
    EXPECT_NE(found, nullptr) << name;
    // Static, because a reference to it is returned and has to stay valid after the call.
    static const platform::DialogTemplate none;
    return found != nullptr ? *found : none;
}

// For templates expected in the application's own font. It is asked for at run time, since the
// family differs between systems.
QString desktopFamily() {
    return QApplication::font().family();
}

} // namespace

TEST(ProgramDialogs, TheResourceHoldsEveryTemplate) {
    std::vector<std::string> names;
    for (const auto& dialog : programDialogs().dialogs)
        names.push_back(dialog.name);
    // Comparing the whole vector fixes the order as well as the names, so adding, removing or
    // moving a template means changing this list.
    EXPECT_EQ(names,
              (std::vector<std::string>{"METER", "printDlgBox", "BitmapLoad", "Verzeichnisse",
                                        "DirSearch", "Kalibrieren", "Feldname"}));
    for (const auto& dialog : programDialogs().dialogs) {
        SCOPED_TRACE(dialog.name);
        EXPECT_EQ(dialog.style, (platform::DialogStyle{true, true, true}));
    }
}

TEST(ProgramDialogs, Meter) {
    // The resource spells the name "METER", so this lookup also shows that case does not matter.
    const platform::DialogTemplate& meter = named("Meter");
    // The first two numbers, the position, are checked only here. The size, 206 by 33, is passed
    // again below for the built dialog.
    EXPECT_EQ(meter.rect, (platform::DialogRect{17, 104, 206, 33}));
    QDialog dialog;
    // Each row gives id, kind, text, left, top, width and height. After the rows come the dialog's
    // size and the font family and point size it must have.
    expectBuiltAsTable(dialog, meter,
                       {
                           {1001, "CTEXT", "", 10, 0, 190, 12},
                           {2, "PUSHBUTTON", "Abbruch", 80, 18, 40, 12},
                       },
                       206, 33, desktopFamily(), 10);
    // The title is put on the dialog by the build step, so it can be checked only after it.
    EXPECT_EQ(dialog.windowTitle(), "METER");
}

TEST(ProgramDialogs, PrintCancelBox) {
    const platform::DialogTemplate& box = named("printDlgBox");
    EXPECT_EQ(box.rect, (platform::DialogRect{9, 17, 312, 36}));
    QDialog dialog;
    // The OK button carries id 2, which belongs to "Abbruch" or "Abbrechen" in the other
    // templates, and there is no control with id 1. Code that handles this box therefore sees the
    // same id as for a cancel button. The expected point size is the application's own, not a
    // fixed one as for the meter.
    expectBuiltAsTable(dialog, box,
                       {
                           {2, "DEFPUSHBUTTON", "OK", 109, 21, 50, 14},
                           {-1, "LTEXT", "Druck abbrechen?", 9, 6, 160, 8},
                       },
                       312, 36, desktopFamily(), QApplication::font().pointSize());
    EXPECT_EQ(dialog.windowTitle(), "");
}

TEST(ProgramDialogs, ComposeForm) {
    QDialog dialog;
    // Labels without an id of their own share -1, so they cannot be told apart by id. An ampersand
    // marks the access key and stays in the text. Labels stand directly before the field they
    // name, because a label's access key moves on to the next control. Some texts are split after
    // \xdf because the following "e" would be read as part of the escape.
    expectBuiltAsTable(dialog, named("BitmapLoad"),
                       {
                           {1090, "LTEXT", "Datei&name:", 5, 12, 115, 9},
                           {1152, "EDIT", "", 5, 22, 115, 12},
                           {1120, "LISTBOX", "", 5, 36, 115, 68},
                           {-1, "LTEXT", "&Verzeichnisse:", 125, 12, 115, 9},
                           {1088, "LTEXT", "", 125, 24, 115, 10},
                           {1121, "LISTBOX", "", 125, 36, 115, 68},
                           {1089, "LTEXT", "Datei&format:", 5, 110, 115, 9},
                           {1136, "DROPDOWNLIST", "", 5, 120, 115, 36},
                           {1091, "LTEXT", "&Laufwerke:", 125, 110, 115, 9},
                           {1137, "DROPDOWNLIST", "", 125, 120, 115, 68},
                           {-1, "LTEXT",
                            "Standard&gr\xf6\xdf"
                            "en",
                            255, 144, 80, 8},
                           {101, "DROPDOWN", "", 255, 156, 80, 60},
                           {-1, "LTEXT", "&Weite", 245, 108, 20, 8},
                           {120, "EDIT", "", 245, 120, 30, 14},
                           {-1, "LTEXT", "H&\xf6he", 275, 108, 17, 8},
                           {121, "EDIT", "", 275, 120, 30, 14},
                           {-1, "LTEXT", "&Einheit", 305, 108, 30, 8},
                           {100, "DROPDOWNLIST", "", 305, 120, 30, 30},
                           {200, "PUSHBUTTON", "+", 255, 174, 20, 14},
                           {201, "PUSHBUTTON", "-", 285, 174, 20, 14},
                           {202, "PUSHBUTTON", "<->", 315, 174, 20, 14},
                           {-1, "LTEXT", "Sei&ten:", 245, 12, 30, 8},
                           {102, "LISTBOX", "", 245, 36, 100, 68},
                           {206, "CHECKBOX", "&Felder erkennen", 135, 137, 80, 10},
                           {205, "PUSHBUTTON", "Bild l\xf6schen", 135, 150, 80, 14},
                           {204, "PUSHBUTTON", "Bild einf\xfcgen", 135, 174, 80, 14},
                           {-1, "BLACKFRAME", "", 245, 144, 100, 48},
                           {1, "DEFPUSHBUTTON", "OK", 10, 138, 50, 14},
                           {2, "PUSHBUTTON", "Abbrechen", 10, 162, 50, 14},
                           {1038, "PUSHBUTTON", "&Hilfe", 10, 180, 50, 14},
                       },
                       346, 200, "Liberation Sans", 8);
    const platform::DialogTemplate& compose = named("BitmapLoad");
    // Sorting and notification are not part of the table rows, so they are checked on the template
    // itself. The two drop-downs differ: 101, which can be typed into, is sorted, while 100 keeps
    // the order in which its entries are added.
    EXPECT_TRUE(compose.control(101)->sorted);
    EXPECT_TRUE(compose.control(102)->notify);
    EXPECT_FALSE(compose.control(100)->sorted);
}

TEST(ProgramDialogs, Directories) {
    const platform::DialogTemplate& directories = named("Verzeichnisse");
    EXPECT_EQ(directories.rect, (platform::DialogRect{18, 64, 240, 124}));
    QDialog dialog;
    // The ids do not follow the order on screen: forms have 200, data 202, pictures 201 and the
    // file for standard sizes 204. Whoever reads or fills these fields has to go by id, not by
    // position. Help is 400 here, whereas BitmapLoad and DirSearch use 1038 for it.
    expectBuiltAsTable(dialog, directories,
                       {
                           {-1, "LTEXT", "&Formulare", 10, 6, 80, 8},
                           {200, "EDIT", "", 100, 6, 130, 12},
                           {-1, "LTEXT", "&Daten", 10, 30, 80, 8},
                           {202, "EDIT", "", 100, 30, 130, 12},
                           {-1, "LTEXT", "&Bilder", 10, 54, 80, 8},
                           {201, "EDIT", "", 100, 54, 130, 12},
                           {-1, "LTEXT",
                            "Datei f\xfcr Standard&ma\xdf"
                            "e",
                            10, 78, 80, 8},
                           {204, "EDIT", "", 100, 78, 130, 12},
                           {1, "DEFPUSHBUTTON", "OK", 10, 102, 40, 14},
                           {2, "PUSHBUTTON", "Abbruch", 70, 102, 40, 14},
                           {400, "PUSHBUTTON", "&Hilfe", 130, 102, 40, 14},
                           {401, "PUSHBUTTON", "&Suchen", 190, 102, 40, 14},
                       },
                       240, 124, "Liberation Sans", 8);
    // The expected title is written with a Unicode escape, so the umlaut has to arrive converted,
    // not as a raw byte.
    EXPECT_EQ(dialog.windowTitle(), "Verzeichnisse ausw\u00e4hlen");
}

TEST(ProgramDialogs, DirectorySearch) {
    const platform::DialogTemplate& search = named("DirSearch");
    EXPECT_EQ(search.rect, (platform::DialogRect{16, 16, 207, 136}));
    QDialog dialog;
    // The directory label 1088, directory list 1121, drive label 1091 and drive list 1137 have the
    // same ids, kinds and sizes as in BitmapLoad; only their places differ. Changing one of these
    // ids in a single template would break that match.
    expectBuiltAsTable(dialog, search,
                       {
                           {-1, "LTEXT", "&Verzeichnisse:", 10, 6, 115, 9},
                           {1088, "LTEXT", "", 10, 18, 115, 10},
                           {1121, "LISTBOX", "", 10, 30, 115, 68},
                           {1091, "LTEXT", "&Laufwerke:", 10, 104, 115, 9},
                           {1137, "DROPDOWNLIST", "", 10, 114, 115, 68},
                           {1, "DEFPUSHBUTTON", "OK", 150, 6, 50, 14},
                           {2, "PUSHBUTTON", "Abbrechen", 150, 30, 50, 14},
                           {1038, "PUSHBUTTON", "&Hilfe", 150, 60, 50, 14},
                       },
                       207, 136, "Liberation Sans", 8);
}
