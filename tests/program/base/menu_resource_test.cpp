/*
 * Checks the menu bar and the accelerator table that mainMenuResource() hands out against literal
 * expected tables. The menu test looks at the tree in two ways: kinds() gives the order of the
 * entries on one level, collect() flattens the whole tree into command numbers and texts. Changing
 * a menu text, a command number, a key or the order of entries therefore needs the same change
 * here.
 */
#include <gtest/gtest.h>

#include <map>

#include "menu_resource.h"

using namespace zorvan;

namespace {

// Every command item of a popup tree, by command number.
void collect(const std::vector<MenuItem>& items, std::map<int, std::string>& out) {
    // Descends into each item whatever its kind, so commands in nested popups are found too.
    // Popups and separators add nothing to the map themselves, and a number met twice keeps the
    // text met last.
    for (const auto& item : items) {
        if (item.kind == MenuItem::Kind::Command)
            out[item.command] = item.text;
        collect(item.items, out);
    }
}

// Gives one character per entry of a single level and does not descend into popups, so an index
// into the string is also the position in the menu.
std::string kinds(const std::vector<MenuItem>& items) {
    std::string s;
    for (const auto& item : items)
        s += item.kind == MenuItem::Kind::Separator ? '-'
             : item.kind == MenuItem::Kind::Popup   ? 'P'
                                                    : 'c';
    return s;
}

} // namespace

TEST(MenuResource, TheMenuBarOfTheMainWindow) {
    const auto& bar = mainMenuResource().bar;
    ASSERT_EQ(bar.size(), 4u);
    EXPECT_EQ(bar[0].text, "&Datei");
    EXPECT_EQ(bar[1].text, "&Bearbeiten");
    EXPECT_EQ(bar[2].text, "&Ansicht");
    EXPECT_EQ(bar[3].text, "&Hilfe");
    EXPECT_EQ(kinds(bar[0].items), "PP-ccccc-c");
    EXPECT_EQ(kinds(bar[1].items), "c-cccc-cccc-cc-P");
    EXPECT_EQ(kinds(bar[2].items), "ccccc-cc");
    EXPECT_EQ(kinds(bar[3].items), "c-cc-c");
    // The grid popup sits at position 15 of the edit menu, separators counted.
    EXPECT_EQ(bar[1].items[15].text, "&Gitter");

    std::map<int, std::string> items;
    collect(bar, items);
    // Some literals are cut in two behind a hex escape because the escape would otherwise swallow
    // a following c or e as another hex digit.
    const std::map<int, std::string> expected = {
        {1, "&Neu ..."},
        {7, "\xc4n&dern ..."},
        {2, "\xd6&"
            "ffnen ..."},
        {3, "&Speichern"},
        {4, "Speichern &unter..."},
        {11, "&Neu ..."},
        {12, "\xd6&"
             "ffnen ..."},
        {13, "&Speichern"},
        {14, "Speichern &unter..."},
        {18, "Daten aus &Tabelle ..."},
        {6, "Dr&ucken ..."},
        {15, "Drucker &kalibrieren ..."},
        {16, "Probe&druck ..."},
        {17, "Als PDF &exportieren ..."},
        {18, "Daten aus &Tabelle ..."},
        {10, "&Verzeichnisse ..."},
        {5, "&Beenden"},
        {21, "&R\xfc"
             "ckg\xe4ngig\tStrg-Z"},
        {22, "&Ausschneiden\tStrg-X"},
        {23, "&Kopieren\tStrg-C"},
        {24, "&Einf\xfcgen\tStrg-V"},
        {25, "&L\xf6schen\tEntf"},
        {27, "&Feld l\xf6schen\tStrg-Entf"},
        {8, "Schrift&art ..."},
        {9, "Feld&name ..."},
        {43, "Felder &erkennen"},
        {28, "&n\xe4"
             "chste Seite\tStrg-BILD-UNTEN"},
        {29, "&vorherige Seite\tStrg-BILD-OBEN"},
        {32, "&ein"},
        {33, "&aus"},
        {34, "50 %"},
        {35, "75 %"},
        {36, "&100 % (wahre Gr\xf6\xdf"
             "e)"},
        {37, "150 %"},
        {38, "200 %"},
        {39, "Ganze &Seite"},
        {40, "Seiten&breite"},
        {400, "&Inhalt"},
        {403, "&Suchen"},
        {402, "&Hilfe benutzen"},
        {404, "In&fo"},
    };
    EXPECT_EQ(items, expected);
}

TEST(MenuResource, TheAcceleratorTable) {
    // A multimap, as one command may have several keys: 21 has Ctrl+Z and Alt+Backspace. Comparing
    // multimaps also compares the order of entries with equal numbers, so the keys of one command
    // must stand here in the order of the resource's table.
    std::multimap<int, std::string> keys;
    for (const auto& a : mainMenuResource().accelerators)
        keys.emplace(a.command, a.key);
    const std::multimap<int, std::string> expected = {
        {30, "PgDown"},    {31, "PgUp"},       {28, "Ctrl+PgDown"},   {29, "Ctrl+PgUp"},
        {500, "Ctrl+Up"},  {501, "Ctrl+Down"}, {502, "Ctrl+Left"},    {503, "Ctrl+Right"},
        {400, "F1"},       {21, "Ctrl+Z"},     {21, "Alt+Backspace"}, {22, "Ctrl+X"},
        {22, "Shift+Del"}, {23, "Ctrl+C"},     {23, "Ctrl+Ins"},      {24, "Ctrl+V"},
        {24, "Shift+Ins"}, {25, "Del"},        {27, "Ctrl+Del"},      {41, "Ctrl++"},
        {42, "Ctrl+-"},    {36, "Ctrl+0"},
    };
    EXPECT_EQ(keys, expected);
}
