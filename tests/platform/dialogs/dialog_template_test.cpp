// Dialog templates as text: what the reader takes, what it refuses, and
// dialog units in pixels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialog_template.h"
#include "dialog_units.h"

using platform::ControlKind;
using platform::DialogRect;
using platform::parseDialogResource;

TEST(DialogTemplate, ATemplateWithEveryKindOfLine) {
    const platform::DialogParse parse =
        parseDialogResource("# a comment\n"
                            "\n"
                            "DIALOG\tSample\t18\t-4\t240\t124\n"
                            "STYLE\tCAPTION MODALFRAME\n"
                            "CLASS\tsample\n"
                            "CAPTION\tVerzeichnisse ausw\xe4hlen\n"
                            "FONT\t8\tHelv\n"
                            "\tLTEXT\t-1\t10\t6\t80\t8\tDatei f\xfcr Standard&ma\xdf"
                            "e\n"
                            "\tCTEXT\t1001\t10\t0\t190\t12\n"
                            "\tEDIT\t200\t100\t6\t130\t12\t\n"
                            "\tLISTBOX NOTIFY\t102\t245\t36\t100\t68\n"
                            "\tDROPDOWN SORT\t101\t255\t156\t80\t60\n"
                            "\tDROPDOWNLIST\t100\t305\t120\t30\t30\n"
                            "\tPUSHBUTTON\t2\t70\t102\t40\t14\tAbbruch\n"
                            "\tDEFPUSHBUTTON\t1\t10\t102\t40\t14\tOK\n"
                            "\tCHECKBOX\t18\t8\t86\t120\t12\tProgrammgruppe &einrichten\n"
                            "\tBLACKFRAME\t-1\t245\t144\t100\t48\n"
                            "\tPUSHBUTTON\t202\t315\t174\t20\t14\t<->\twith a tab\n"
                            "END\n"
                            "DIALOG\tplain\t0\t0\t10\t10\n"
                            "END");
    ASSERT_TRUE(parse.ok()) << parse.errorLine << ": " << parse.error;
    ASSERT_EQ(parse.resource.dialogs.size(), 2u);

    const platform::DialogTemplate& d = parse.resource.dialogs[0];
    EXPECT_EQ(d.name, "Sample");
    EXPECT_EQ(d.rect, (DialogRect{18, -4, 240, 124}));
    EXPECT_EQ(d.style, (platform::DialogStyle{true, false, true}));
    EXPECT_EQ(d.windowClass, "sample");
    EXPECT_EQ(d.caption, "Verzeichnisse ausw\xe4hlen");
    EXPECT_EQ(d.fontFace, "Helv");
    EXPECT_EQ(d.fontPoints, 8);

    struct Expected {
        int id;
        ControlKind kind;
        std::string text;
        DialogRect rect;
        bool sorted;
        bool notify;
    };
    const std::vector<Expected> controls = {
        {-1,
         ControlKind::leftText,
         "Datei f\xfcr Standard&ma\xdf"
         "e",
         {10, 6, 80, 8},
         false,
         false},
        {1001, ControlKind::centredText, "", {10, 0, 190, 12}, false, false},
        {200, ControlKind::edit, "", {100, 6, 130, 12}, false, false},
        {102, ControlKind::listBox, "", {245, 36, 100, 68}, false, true},
        {101, ControlKind::dropDown, "", {255, 156, 80, 60}, true, false},
        {100, ControlKind::dropDownList, "", {305, 120, 30, 30}, false, false},
        {2, ControlKind::pushButton, "Abbruch", {70, 102, 40, 14}, false, false},
        {1, ControlKind::defaultPushButton, "OK", {10, 102, 40, 14}, false, false},
        {18, ControlKind::checkBox, "Programmgruppe &einrichten", {8, 86, 120, 12}, false, false},
        {-1, ControlKind::blackFrame, "", {245, 144, 100, 48}, false, false},
        {202, ControlKind::pushButton, "<->\twith a tab", {315, 174, 20, 14}, false, false},
    };
    ASSERT_EQ(d.controls.size(), controls.size());
    for (std::size_t i = 0; i < controls.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(d.controls[i].id, controls[i].id);
        EXPECT_EQ(d.controls[i].kind, controls[i].kind);
        EXPECT_EQ(d.controls[i].text, controls[i].text);
        EXPECT_EQ(d.controls[i].rect, controls[i].rect);
        EXPECT_EQ(d.controls[i].sorted, controls[i].sorted);
        EXPECT_EQ(d.controls[i].notify, controls[i].notify);
    }
    EXPECT_EQ(d.control(1)->text, "OK");
    EXPECT_EQ(d.control(-1)->kind, ControlKind::leftText); // the first of its id
    EXPECT_EQ(d.control(3), nullptr);

    // Without FONT, STYLE and CAPTION: no font of its own, no frame, no caption.
    const platform::DialogTemplate& plain = parse.resource.dialogs[1];
    EXPECT_TRUE(plain.fontFace.empty());
    EXPECT_EQ(plain.style, platform::DialogStyle{});
    EXPECT_TRUE(plain.controls.empty());
}

TEST(DialogTemplate, NamesAreFoundRegardlessOfCase) {
    const platform::DialogParse parse = parseDialogResource(
        "DIALOG\tMETER\t0\t0\t1\t1\nEND\nDIALOG\tprintDlgBox\t0\t0\t1\t1\nEND\n");
    ASSERT_TRUE(parse.ok());
    EXPECT_EQ(parse.resource.find("Meter"), &parse.resource.dialogs[0]);
    EXPECT_EQ(parse.resource.find("PRINTDLGBOX"), &parse.resource.dialogs[1]);
    EXPECT_EQ(parse.resource.find("Mete"), nullptr);
    EXPECT_EQ(parse.resource.find(""), nullptr);
}

TEST(DialogTemplate, FaultsAreRefusedWithTheirLine) {
    struct Case {
        const char* text;
        int line;
    };
    const std::vector<Case> cases = {
        {"LTEXT\t-1\t0\t0\t1\t1\n", 1},                                  // control outside a dialog
        {"END\n", 1},                                                    // END outside a dialog
        {"DIALOG\ta\t0\t0\t1\t1\n\tEDIT\t1\t0\t0\t1\t1\n", 1},           // no END
        {"DIALOG\ta\t0\t0\t1\t1\nDIALOG\tb\t0\t0\t1\t1\nEND\n", 2},      // nested
        {"DIALOG\ta\t0\t0\t1\t1\nEND\nDIALOG\tA\t0\t0\t1\t1\nEND\n", 3}, // repeated name
        {"DIALOG\t\t0\t0\t1\t1\nEND\n", 1},                              // no name
        {"DIALOG\ta\t0\t0\t1\nEND\n", 1},                                // too few numbers
        {"DIALOG\ta\t0\t0\t1\t-1\nEND\n", 1},                            // negative size
        {"DIALOG\ta\t0\t40000\t1\t1\nEND\n", 1},                         // beyond 16 bits
        {"DIALOG\ta\t0\t0\t1\t1x\nEND\n", 1},                            // not a number
        {"DIALOG\ta\t0\t0\t1\t+1\nEND\n", 1},                            // no plus sign
        {"DIALOG\ta\t0\t0\t1\t\nEND\n", 1},                              // empty number
        {"DIALOG\ta\t0\t0\t1\t1\nSTYLE\tCAPTION POPUP\nEND\n", 2},       // unknown style
        {"DIALOG\ta\t0\t0\t1\t1\nFONT\t0\tHelv\nEND\n", 2},              // no size
        {"DIALOG\ta\t0\t0\t1\t1\nFONT\t8\t\nEND\n", 2},                  // no face
        {"DIALOG\ta\t0\t0\t1\t1\nFONT\t8\nEND\n", 2},                    // no face at all
        {"DIALOG\ta\t0\t0\t1\t1\n\tBUTTON\t1\t0\t0\t1\t1\nEND\n", 2},    // unknown kind
        {"DIALOG\ta\t0\t0\t1\t1\n\tEDIT SORT\t1\t0\t0\t1\t1\nEND\n", 2}, // sorted edit
        {"DIALOG\ta\t0\t0\t1\t1\n\tDROPDOWN NOTIFY\t1\t0\t0\t1\t1\nEND\n", 2},
        {"DIALOG\ta\t0\t0\t1\t1\n\tEDIT\t-2\t0\t0\t1\t1\nEND\n", 2},    // id below -1
        {"DIALOG\ta\t0\t0\t1\t1\n\tEDIT\t65536\t0\t0\t1\t1\nEND\n", 2}, // id beyond 16 bits
        {"DIALOG\ta\t0\t0\t1\t1\n\tEDIT\t1\t0\t0\t1\nEND\n", 2},        // no height
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const platform::DialogParse parse = parseDialogResource(c.text);
        EXPECT_FALSE(parse.ok());
        EXPECT_EQ(parse.errorLine, c.line);
        EXPECT_FALSE(parse.error.empty());
        EXPECT_TRUE(parse.resource.dialogs.empty());
    }
}

TEST(DialogTemplate, AtMost255ControlsPerDialog) {
    std::string text = "DIALOG\ta\t0\t0\t1\t1\n";
    for (int i = 0; i < 255; ++i)
        text += "\tEDIT\t1\t0\t0\t1\t1\n";
    EXPECT_TRUE(parseDialogResource(text + "END\n").ok());
    const platform::DialogParse parse = parseDialogResource(text + "\tEDIT\t1\t0\t0\t1\t1\nEND\n");
    EXPECT_FALSE(parse.ok());
    EXPECT_EQ(parse.errorLine, 257);
}

TEST(DialogUnits, QuarterCharacterWidthsAndEighthCharacterHeights) {
    // The system font of a VGA screen (7 x 16) and Helv 8 on it (6 x 13).
    const platform::DialogBaseUnits system{7, 16};
    const platform::DialogBaseUnits helv{6, 13};
    // METER: 206 x 33 at 17,104; 206 x 7 / 4 = 360.5, cut to 360.
    EXPECT_EQ(platform::dialogRectToPixels({17, 104, 206, 33}, system),
              (platform::PixelRect{29, 208, 360, 66}));
    // BitmapLoad's list of pages at 245,36, 100 x 68.
    EXPECT_EQ(platform::dialogRectToPixels({245, 36, 100, 68}, helv),
              (platform::PixelRect{367, 58, 150, 110}));
    // Each value on its own: the right edge is not x + cx converted.
    EXPECT_EQ(platform::dialogXToPixels(1, helv), 1);
    EXPECT_EQ(platform::dialogXToPixels(3, helv), 4);
    EXPECT_EQ(platform::dialogXToPixels(1 + 3, helv), 6);
    // Negative places are cut towards zero; 16-bit values never overflow.
    EXPECT_EQ(platform::dialogXToPixels(-3, helv), -4);
    EXPECT_EQ(platform::dialogYToPixels(-1, helv), -1);
    EXPECT_EQ(platform::dialogYToPixels(32767, {0, 255}), 1044448);
    EXPECT_EQ(platform::dialogXToPixels(-32768, {255, 0}), -2088960);
}
