// The help context's rules without windows: the lookup in the two tables,
// the internal errors of a missing context, and the popup menus' contexts.
#include <gtest/gtest.h>

#include <set>

#include "help_topics.h"
#include "scripted_messages.h"

using platform::BoxIcon;

namespace {

class HelpContext : public ::testing::Test {
protected:
    void SetUp() override { helpEnterMenu(0); }

    platform::ScriptedMessages boxes;
};

struct Lookup {
    unsigned short context;
    std::uint32_t topic;
};

} // namespace

TEST_F(HelpContext, MenuEntriesAndPopupsGiveTheirTopics) {
    const Lookup cases[] = {
        {6, 26},                 // F1 on "Dr&ucken ..."
        {kContextDataPopup, 19}, // F1 on the popup "&Daten"
        {400, 2},                // "&Inhalt" and the accelerator F1
        {32, 43},                // both grid entries share one topic
        {33, 43},                //
        {kContextFilePopup, 6},  //
        {kContextHelpPopup, 44}, //
        {30, 0},                 // a command without a row: nothing
        {1014, 0},               // a dialog's context is no menu entry
    };
    for (const Lookup& c : cases) {
        helpEnterMenu(c.context);
        EXPECT_EQ(menuHelpTopic(), c.topic) << "context " << c.context;
    }
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(HelpContext, DialogsGiveTheirTopics) {
    const Lookup cases[] = {
        {2, 17},    // the form open dialog
        {1, 15},    // compose-form dialog, new form
        {7, 18},    // compose-form dialog, changing the form
        {106, 51},  // printer setup, opened from the print dialog (6)
        {1010, 54}, // the directories dialog's choosers
        {1013, 57}, //
        {1014, 0},  // the measures file's chooser has no topic
        {400, 0},   // a menu command is no dialog
    };
    for (const Lookup& c : cases) {
        helpEnterMenu(c.context);
        EXPECT_EQ(dialogHelpTopic(), c.topic) << "context " << c.context;
    }
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(HelpContext, NoContextIsAnInternalErrorOfItsOwnPlace) {
    EXPECT_EQ(menuHelpTopic(), 0u);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.last().text, "interner Fehler in Modul HELP an Zeile 127");
    EXPECT_EQ(boxes.last().icon, BoxIcon::Stop);

    // The dialog's check comes first; the lookup's is not shown as well.
    boxes.clear();
    EXPECT_EQ(dialogHelpTopic(), 0u);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.last().text, "interner Fehler in Modul HELP an Zeile 102");
}

TEST_F(HelpContext, APopupIsKnownByItsFirstEntry) {
    struct Popup {
        int firstEntry;
        unsigned short context;
    };
    const Popup cases[] = {
        {1, kContextFormsPopup},
        {11, kContextDataPopup},
        {21, kContextEditPopup},
        {400, kContextHelpPopup},
        {kPopupEntry, kContextFilePopup},
        {32, 0}, // the grid popup
        {0, 0},  // a separator first
    };
    for (const Popup& c : cases)
        EXPECT_EQ(popupHelpContext(c.firstEntry), c.context) << "first entry " << c.firstEntry;
}

TEST_F(HelpContext, TablesEndWithTheirEndRowAndNameEachContextOnce) {
    for (const HelpRow* table : {menuHelpTable, dialogHelpTable}) {
        std::set<unsigned short> contexts;
        const HelpRow* row = table;
        for (; row->context != 0; ++row) {
            EXPECT_TRUE(contexts.insert(row->context).second) << "context " << row->context;
            EXPECT_NE(row->topic, 0u);
        }
        EXPECT_EQ(row->topic, 0u);
    }
}
