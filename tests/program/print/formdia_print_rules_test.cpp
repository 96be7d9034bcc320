// When two printer setups count as different, and what the setup chosen in
// the print dialog does to the form's own.
#include <gtest/gtest.h>

#include <cstring>

#include "formdia_print_rules.h"

using namespace zorvan;

using namespace platform;

namespace {

// A setup as a printer gives it: portrait A4, one copy, 300 dpi, colour.
DevMode a4Setup(const char* device = "Laser") {
    // The base the tests vary. The mask leaves out paper length, paper width, scale, paper source
    // and the TrueType option, so changes to those can be tried as unmarked settings.
    DevMode setup;
    setup.setDeviceName(device);
    setup.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES | DM_PRINTQUALITY | DM_COLOR |
                     DM_DUPLEX | DM_YRESOLUTION;
    setup.dmOrientation = DMORIENT_PORTRAIT;
    setup.dmPaperSize = DMPAPER_A4;
    setup.dmCopies = 1;
    setup.dmPrintQuality = 300;
    setup.dmColor = DMCOLOR_COLOR;
    setup.dmDuplex = DMDUP_SIMPLEX;
    setup.dmYResolution = 300;
    return setup;
}

} // namespace

// The mask decides which settings are looked at, but is compared itself too: adding DM_SCALE
// counts as a difference although dmScale is unchanged. Names are compared with case, and only up
// to their terminating zero: "Laser" ends at index 5, so bytes from index 10 on don't matter.
TEST(DevModeDiffers, NamesMasksAndTheMarkedSettingsCount) {
    struct Case {
        const char* what;
        void (*change)(DevMode&);
        int differs;
    };
    const Case cases[] = {
        {"nothing", [](DevMode&) {}, 0},
        {"device name", [](DevMode& d) { d.setDeviceName("Laser2"); }, 1},
        {"device name's case", [](DevMode& d) { d.setDeviceName("laser"); }, 1},
        {"bytes behind the name's end",
         [](DevMode& d) { std::memcpy(d.dmDeviceName.data() + 10, "xyz", 3); }, 0},
        {"mask", [](DevMode& d) { d.dmFields |= DM_SCALE; }, 1},
        {"orientation", [](DevMode& d) { d.dmOrientation = DMORIENT_LANDSCAPE; }, 1},
        {"paper size", [](DevMode& d) { d.dmPaperSize = DMPAPER_LETTER; }, 1},
        {"copies 2 against 1", [](DevMode& d) { d.dmCopies = 2; }, 1},
        {"print quality", [](DevMode& d) { d.dmPrintQuality = 600; }, 1},
        {"colour", [](DevMode& d) { d.dmColor = DMCOLOR_MONOCHROME; }, 1},
        {"duplex", [](DevMode& d) { d.dmDuplex = DMDUP_VERTICAL; }, 1},
        // Settings the mask does not mark are not looked at.
        {"paper length, unmarked", [](DevMode& d) { d.dmPaperLength = 2970; }, 0},
        {"paper width, unmarked", [](DevMode& d) { d.dmPaperWidth = 2100; }, 0},
        {"scale, unmarked", [](DevMode& d) { d.dmScale = 50; }, 0},
        {"paper source, unmarked", [](DevMode& d) { d.dmDefaultSource = 4; }, 0},
        // Never compared.
        {"y resolution", [](DevMode& d) { d.dmYResolution = 600; }, 0},
        {"TrueType option", [](DevMode& d) { d.dmTTOption = 2; }, 0},
        {"driver version", [](DevMode& d) { d.dmDriverVersion = 7; }, 0},
        {"size", [](DevMode& d) { d.dmSize = 64; }, 0},
        {"driver's private size", [](DevMode& d) { d.dmDriverExtra = 100; }, 0},
        // The version counts with paper size, paper width, copies or source.
        {"version with paper size marked", [](DevMode& d) { d.dmSpecVersion = 0x0300; }, 1},
    };
    const DevMode base = a4Setup();
    for (const Case& c : cases) {
        // A fresh copy for each case keeps one change from carrying over into the next.
        DevMode changed = base;
        c.change(changed);
        EXPECT_EQ(devModeDiffers(base, changed), c.differs) << c.what;
        // The order of the two setups must not matter, so each pair is compared both ways.
        EXPECT_EQ(devModeDiffers(changed, base), c.differs) << c.what;
    }
}

// Here only one bit is marked at a time, so a difference can come only from the setting tied to
// that bit. This would show a bit paired with the wrong field, which the full mask in the test
// above could hide.
TEST(DevModeDiffers, EachMaskBitComparesItsOwnSetting) {
    struct Case {
        std::uint32_t bit;
        // A pointer to member lets one loop write a different setting for each row.
        std::int16_t DevMode::*field;
        bool versioned;
    };
    const Case cases[] = {
        {DM_ORIENTATION, &DevMode::dmOrientation, false},
        {DM_PAPERSIZE, &DevMode::dmPaperSize, true},
        {DM_PAPERLENGTH, &DevMode::dmPaperLength, false},
        {DM_PAPERWIDTH, &DevMode::dmPaperWidth, true},
        {DM_SCALE, &DevMode::dmScale, false},
        {DM_COPIES, &DevMode::dmCopies, true},
        {DM_DEFAULTSOURCE, &DevMode::dmDefaultSource, true},
        {DM_PRINTQUALITY, &DevMode::dmPrintQuality, false},
        {DM_COLOR, &DevMode::dmColor, false},
        {DM_DUPLEX, &DevMode::dmDuplex, false},
        {DM_YRESOLUTION, &DevMode::dmYResolution, false},
        {DM_TTOPTION, &DevMode::dmTTOption, false},
    };
    for (const Case& c : cases) {
        DevMode a;
        a.setDeviceName("Laser");
        a.dmFields = c.bit;
        DevMode b = a;
        b.*c.field = 5;
        // Only the table's settings are compared; dmYResolution and
        // dmTTOption never are, even when marked.
        const bool compared = c.bit != DM_YRESOLUTION && c.bit != DM_TTOPTION;
        EXPECT_EQ(devModeDiffers(a, b), compared ? 1 : 0) << std::hex << c.bit;
        // The changed setting is taken back first, so that the version is the only difference
        // left. It counts for four bits: paper size, paper width, copies and paper source, but not
        // for paper length.
        b = a;
        b.dmSpecVersion = 0x0200;
        EXPECT_EQ(devModeDiffers(a, b), c.versioned ? 1 : 0) << std::hex << c.bit;
    }
}

// Two questions are answered apart. ownSetup tells whether the chosen setup differs from the
// default printer's; changed tells whether it differs from what the form used before. Going back
// from landscape to the default therefore clears ownSetup but sets changed.
TEST(ChosenSetup, TheFormKeepsASetupOnlyWhenItDiffersFromTheDefault) {
    const DevMode defaults = a4Setup();
    DevMode landscape = defaults;
    landscape.dmOrientation = DMORIENT_LANDSCAPE;
    DevMode letter = landscape;
    letter.dmPaperSize = DMPAPER_LETTER;
    // dmYResolution is not among the compared settings, so this setup counts as equal to the
    // default even though 1200 stands against 300.
    DevMode yOnly = defaults;
    yOnly.dmYResolution = 1200;

    struct Case {
        const char* what;
        // The values are, in order, ownSetup, changed and devMode. A form without a setup of its
        // own is compared with the default printer's, not with its blank devMode; otherwise the
        // first case would come out as changed.
        FormPrinterSetup before;
        DevMode chosen;
        bool ownSetup;
        bool changed;
    };
    const Case cases[] = {
        {"new form, default printer as it is", {false, false, DevMode{}}, defaults, false, false},
        {"new form, only dmYResolution differs", {false, false, DevMode{}}, yOnly, false, false},
        {"new form, landscape", {false, false, DevMode{}}, landscape, true, true},
        {"own setup, back to the default's settings",
         {true, false, landscape},
         defaults,
         false,
         true},
        {"own setup, nothing changed", {true, false, landscape}, landscape, true, false},
        {"own setup, changed again", {true, false, landscape}, letter, true, true},
        // Once set, the mark stays.
        {"marked form, default printer as it is", {false, true, DevMode{}}, defaults, false, true},
        {"marked form, nothing changed", {true, true, landscape}, landscape, true, true},
    };
    for (const Case& c : cases) {
        // takeChosenSetup alters the form in place, so it works on a copy of the table's entry.
        FormPrinterSetup form = c.before;
        takeChosenSetup(form, c.chosen, defaults);
        EXPECT_EQ(form.ownSetup, c.ownSetup) << c.what;
        EXPECT_EQ(form.changed, c.changed) << c.what;
        EXPECT_EQ(form.devMode, c.chosen) << c.what; // the setup is taken in every case
    }
}

// The zero bytes have an empty device name and an empty mask, so a setup with a name and marked
// settings differs from them. The form then keeps it as its own even though the user changed
// nothing in it.
TEST(ChosenSetup, WithoutAnyPrinterEveryChosenSetupIsTheFormsOwn) {
    // No default printer: its setup is 68 zero bytes.
    const DevMode none = DevMode::fromBytes(std::array<std::uint8_t, kDevModeSize>{});
    DevMode pdf = a4Setup("Druck in PDF-Datei");
    FormPrinterSetup form;
    takeChosenSetup(form, pdf, none);
    EXPECT_TRUE(form.ownSetup);
    // The new form had no setup of its own, so the comparison is again with the empty default, and
    // the form is marked as changed too.
    EXPECT_TRUE(form.changed);
}
